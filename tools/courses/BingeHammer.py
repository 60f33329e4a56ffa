"""Binge Hammer: hammers drop on the bots from above and throw everyone they hit. Funnels across
the arena catch the running field in small groups; hammers fall only where bots stand, so a boom
beyond the near edge swings in over the start every turn and carries whoever stays there over the
edge."""
import course as c
import _arenas as a
import _c2

ROUNDS = [2, 3]

HALF_X = 20.0
NORTH = 19.0
SOUTH = -1.5
REACH = 3.0
TIPS = _c2.staggered(3, 5, 8.0, 6.0, 6.0)


def build():
    s = c.Stage("BingeHammer", "Binge Hammer", 150, True)
    depth = NORTH - SOUTH
    mid = (NORTH + SOUTH) / 2
    s.add(c.box("Arena", [0, -0.5, mid], [2 * HALF_X, 1, depth], "Materials/FloorPeach"))
    for i, z in enumerate([6.0, 12.0, 18.0]):
        s.add(c.decor("Band %d" % (i + 1), [0, 0.01, z], [2 * HALF_X, 0.02, 1.2], "Materials/FloorBlue"))
    _c2.funnel_field(s.add(c.Node("Funnels")), TIPS, REACH, "Materials/Teal")
    _c2.boom(s, SOUTH)
    s.checkpoints.add(c.checkpoint("Start", [0, 0.6, 1.0], [8, 1, 3]))
    s.add(c.prefab("Obstacles/HammerSummoner", "Hammer Summoner", [0, 10, 0]))
    for i, (x, z) in enumerate([(-HALF_X - 1.5, SOUTH - 1.5), (HALF_X + 1.5, SOUTH - 1.5),
                                (-HALF_X - 1.5, NORTH + 1.5), (HALF_X + 1.5, NORTH + 1.5)]):
        s.add(a.pillar("Post %d" % (i + 1), [x, z], 3.0, -14.0, 1.2, "Materials/Orange"))
    a.elimination(s, -8.0, 400.0)
    a.pit(s, 200, -14.0)
    return s
