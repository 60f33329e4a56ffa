"""Binge Hammer: hammers drop on the bots from above and throw everyone near them; the arena has open
edges, with a kerb only along the far side."""
import course as c
import _arenas as a

ROUNDS = [2, 3]

HALF_X = 12.0
HALF_Z = 8.0


def build():
    s = c.Stage("BingeHammer", "Binge Hammer", 90, True)
    s.add(c.box("Arena", [0, -0.5, 0], [2 * HALF_X, 1, 2 * HALF_Z], "Materials/FloorPeach"))
    for i, z in enumerate([-4.0, 0.0, 4.0]):
        s.add(c.decor("Band %d" % (i + 1), [0, 0.01, z], [2 * HALF_X, 0.02, 1.2], "Materials/FloorBlue"))
    kerbs = s.add(c.Node("Kerbs"))
    a.ring_of_kerbs(kerbs, HALF_X, HALF_Z, height=0.9, material="Materials/Teal", sides=("N",))
    s.checkpoints.add(c.checkpoint("Start", [0, 0.6, 0], [2 * HALF_X - 4, 1, 2 * HALF_Z - 4]))
    s.add(c.prefab("Obstacles/HammerSummoner", "Hammer Summoner", [0, 10, 0]))
    for i, (x, z) in enumerate([(-HALF_X - 1.5, -HALF_Z - 1.5), (HALF_X + 1.5, -HALF_Z - 1.5),
                                (-HALF_X - 1.5, HALF_Z + 1.5), (HALF_X + 1.5, HALF_Z + 1.5)]):
        s.add(a.pillar("Post %d" % (i + 1), [x, z], 3.0, -14.0, 1.2, "Materials/Orange"))
    a.elimination(s, -8.0, 400.0)
    a.pit(s, 200, -14.0)
    return s
