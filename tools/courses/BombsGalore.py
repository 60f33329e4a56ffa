"""Bomb's Galore: bombs drop at the bots' feet on a wide platform with open edges. Rows of funnels
across it catch the running field in small groups, each out of the next one's blast, so that a bomb
takes a group rather than the crowd. Bombs fall only where bots stand and the bots run away from the
start, so a boom on a post beyond the near edge swings in over the start every turn and carries
whoever stays there over the edge."""
import course as c
import _arenas as a
import _c2

ROUNDS = [2, 3]

HALF_X = 23.0
NORTH = 19.0
SOUTH = -1.5
REACH = 3.0
TIPS = _c2.staggered(3, 5, 8.0, 6.0, 6.0)


def build():
    s = c.Stage("BombsGalore", "Bomb's Galore", 150, True)
    depth = NORTH - SOUTH
    mid = (NORTH + SOUTH) / 2
    s.add(c.box("Platform", [0, -0.5, mid], [2 * HALF_X, 1, depth], "Materials/FloorViolet"))
    for i, x in enumerate([-12.0, 0.0, 12.0]):
        s.add(c.decor("Stripe %d" % (i + 1), [x, 0.01, mid], [2.0, 0.02, depth], "Materials/FloorLemon"))
    _c2.funnel_field(s.add(c.Node("Funnels")), TIPS, REACH, "Materials/Orange")
    _c2.boom(s, SOUTH)
    s.checkpoints.add(c.checkpoint("Start", [0, 0.6, 1.5], [18, 1, 5]))
    s.add(c.prefab("Obstacles/BombSummoner", "Bomb Summoner", [0, 8, 0]))
    for i, (x, z) in enumerate([(-HALF_X - 1.5, SOUTH - 1.5), (HALF_X + 1.5, SOUTH - 1.5),
                                (-HALF_X - 1.5, NORTH + 1.5), (HALF_X + 1.5, NORTH + 1.5)]):
        s.add(a.pillar("Post %d" % (i + 1), [x, z], 3.0, -14.0, 1.2, "Materials/Red"))
    a.elimination(s, -8.0, 400.0)
    a.pit(s, 200, -14.0)
    return s
