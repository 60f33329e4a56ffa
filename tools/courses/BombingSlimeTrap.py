"""Bombing Slime Trap: bombs fall while sticky patches slow everyone down. Funnels catch the running
bots in small groups, out of each other's blasts; slime lies in the lanes between them, so that a
contestant who runs from a bomb crosses it at the slow speed. A boom beyond the near edge swings in
over the start every turn and carries whoever stays there over the edge."""
import course as c
import _arenas as a
import _c2

ROUNDS = [2, 3]

HALF_X = 22.0
NORTH = 20.0
SOUTH = -1.5
REACH = 3.0
TIPS = _c2.staggered(3, 5, 8.0, 6.5, 6.0)
# Patches 7 x 7 (the slime template scaled by 1.75) in the lanes of the second row and past the last.
SLIME = [(-12.0, 9.0), (12.0, 9.0), (0.0, 14.5), (-16.0, 16.0), (16.0, 16.0)]


def build():
    s = c.Stage("BombingSlimeTrap", "Bombing Slime Trap", 150, True)
    depth = NORTH - SOUTH
    mid = (NORTH + SOUTH) / 2
    s.add(c.box("Platform", [0, -0.5, mid], [2 * HALF_X, 1, depth], "Materials/FloorMint"))
    slime = s.add(c.Node("Slime"))
    for i, (x, z) in enumerate(SLIME):
        slime.add(c.prefab("Obstacles/Slime", "Patch %d" % (i + 1), [x, 0, z], scale=[1.75, 1, 1.75]))
    _c2.funnel_field(s.add(c.Node("Funnels")), TIPS, REACH, "Materials/Purple")
    _c2.boom(s, SOUTH)
    s.checkpoints.add(c.checkpoint("Start", [0, 0.6, 1.5], [18, 1, 5]))
    s.add(c.prefab("Obstacles/BombSummoner", "Bomb Summoner", [0, 8, 0]))
    for i, (x, z) in enumerate([(-HALF_X - 1.5, SOUTH - 1.5), (HALF_X + 1.5, SOUTH - 1.5),
                                (-HALF_X - 1.5, NORTH + 1.5), (HALF_X + 1.5, NORTH + 1.5)]):
        s.add(a.pillar("Post %d" % (i + 1), [x, z], 3.0, -14.0, 1.2, "Materials/Yellow"))
    a.elimination(s, -8.0, 400.0)
    a.pit(s, 200, -14.0)
    return s
