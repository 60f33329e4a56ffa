"""Chasing Daises: one daisy wanders a fenced meadow with hedges; every touch of it counts."""
import course as c
import _arenas as a

ROUNDS = [1, 2, 3]

HALF_X = 15.0
HALF_Z = 15.0


def build():
    s = c.Stage("ChasingDaises", "Chasing Daises", 90, False)
    s.add(c.box("Meadow", [0, -0.5, 0], [2 * HALF_X, 1, 2 * HALF_Z], "Materials/Grass"))
    fence = s.add(c.Node("Fence"))
    a.ring_of_kerbs(fence, HALF_X, HALF_Z, height=1.2, thickness=0.5, material="Materials/Cream", walkable=True)
    for i in range(9):
        for side, (x, z) in (("N", (-HALF_X + i * HALF_X / 4, HALF_Z + 0.25)), ("S", (-HALF_X + i * HALF_X / 4, -HALF_Z - 0.25))):
            fence.add(c.decor("Post %s%d" % (side, i), [x, 0.8, z], [0.5, 1.6, 0.7], "Materials/Brown"))

    # Hedges the daisy and the chasers have to go round.
    hedges = s.add(c.Node("Hedges"))
    for i, (x, z, w, d) in enumerate([(-7, 3, 5, 1.4), (7, 3, 5, 1.4), (0, 8.5, 1.4, 5), (-8, -4, 1.4, 4),
                                      (8, -4, 1.4, 4)]):
        hedges.add(c.box("Hedge %d" % (i + 1), [x, 0.75, z], [w, 1.5, d], "Materials/Green"))
    bumpers = s.add(c.Node("Bumpers"))
    for i, (x, z) in enumerate([(0, 0), (-11, 10), (11, 10)]):
        bumpers.add(c.prefab("Obstacles/Bumper", "Bumper %d" % (i + 1), [x, 0, z]))

    s.checkpoints.add(c.checkpoint("Start", [0, 0.6, -12.0], [16, 1, 3]))
    s.add(a.chase_trigger("DaisyHunt", [0, 1.5, -12.0], [20, 3, 5]))

    s.add(c.Node("DaisyArea", pos=[0, 0, 6.0], scale=[22, 1, 16]))
    s.add(c.prefab("Obstacles/Daisy", "Daisy", [6.0, 0, 6.0], set={"DaisyObject": {"moveTransform": "DaisyArea"}}))

    s.add(c.death("Death", [0, -8, 0], [120, 2, 120]))
    a.pit(s, 120, -14.0, "Materials/Green")
    return s
