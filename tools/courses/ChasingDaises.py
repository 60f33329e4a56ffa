"""Chasing Daises: one daisy wanders a fenced meadow; every touch of it counts. The field starts
together at the gate of a long hedged lane whose boggy stretches slow everyone down, so the daisy is
far out of reach at the start, and whoever gets across the bog first gets to it first."""
import course as c
import _arenas as a

ROUNDS = [1, 2, 3]

LANE_HALF = 8.0
LANE_Z0, LANE_Z1 = 3.0, 66.0
MEADOW_HALF_X = 24.0
MEADOW_Z1 = 102.0
# The bog: bands of sticky patches right across the lane, each BOG_ROWS patches deep.
BOG_BANDS = [9.0, 25.0, 41.0]
BOG_ROWS = 3
PATCH = 4.0  # a slime patch is 4 by 4


def fence(parent, name, half_x, z0, z1, sides, material="Materials/Cream"):
    """Kerbs round a stretch of floor, and posts along its sides."""
    half_z = (z1 - z0) / 2
    node = parent.add(c.Node(name, pos=[0, 0, (z0 + z1) / 2]))
    a.ring_of_kerbs(node, half_x, half_z, height=1.2, thickness=0.5, material=material, sides=sides,
                    walkable=True)
    return node


def build():
    s = c.Stage("ChasingDaises", "Chasing Daises", 90, False)
    # The lane from the gate to the meadow, and the meadow itself.
    s.add(c.box("Gate", [0, -0.5, (LANE_Z0 - 4.0) / 2], [2 * LANE_HALF, 1, LANE_Z0 + 4.0], "Materials/FloorLemon"))
    s.add(c.box("Lane", [0, -0.5, (LANE_Z0 + LANE_Z1) / 2], [2 * LANE_HALF, 1, LANE_Z1 - LANE_Z0], "Materials/Grass"))
    s.add(c.box("Meadow", [0, -0.5, (LANE_Z1 + MEADOW_Z1) / 2], [2 * MEADOW_HALF_X, 1, MEADOW_Z1 - LANE_Z1],
                "Materials/Grass"))
    fences = s.add(c.Node("Fence"))
    fence(fences, "GateFence", LANE_HALF, -4.0, LANE_Z0, ("S", "E", "W"))
    fence(fences, "LaneFence", LANE_HALF, LANE_Z0, LANE_Z1, ("E", "W"), material="Materials/Green")
    fence(fences, "MeadowFence", MEADOW_HALF_X, LANE_Z1, MEADOW_Z1, ("N", "E", "W"))
    # The meadow's south side, on both sides of the lane's mouth.
    side = MEADOW_HALF_X - LANE_HALF
    for name, sx in (("MeadowSouthW", -1), ("MeadowSouthE", 1)):
        fences.add(a.kerb(name, [sx * (LANE_HALF + side / 2), 0.6, LANE_Z1 - 0.25], [side + 0.5, 1.2, 0.5],
                          "Materials/Cream", walkable=True))
    for i in range(9):
        x = -MEADOW_HALF_X + i * MEADOW_HALF_X / 4
        fences.add(c.decor("Post N%d" % i, [x, 0.8, MEADOW_Z1 + 0.25], [0.5, 1.6, 0.7], "Materials/Brown"))

    # A daisy arch over the meadow's mouth shows from the gate where the chase is.
    arch = s.add(c.Node("Arch", pos=[0, 0, LANE_Z1]))
    for name, sx in (("ArchLeft", -1), ("ArchRight", 1)):
        arch.add(c.decor(name, [sx * (LANE_HALF - 0.4), 2.5, 0], [0.7, 5.0, 0.7], "Materials/White"))
    arch.add(c.decor("ArchTop", [0, 5.2, 0], [2 * LANE_HALF, 0.8, 0.8], "Materials/White"))
    arch.add(c.decor("ArchHeart", [0, 6.4, -0.1], [2.6, 0.4, 2.6], "Materials/Yellow", kind="cylinder",
                     rot=[90, 0, 0]))
    for k in range(8):
        arch.add(c.decor("ArchPetal%d" % (k + 1), [0, 6.4, 0.05], [1.4, 4.6, 0.3], "Materials/White",
                         kind="sphere", rot=[0, 0, 22.5 * k]))

    bog = s.add(c.Node("Bog"))
    columns = int(2 * LANE_HALF // PATCH)
    for b, z0 in enumerate(BOG_BANDS):
        for row in range(BOG_ROWS):
            for col in range(columns):
                x = -LANE_HALF + PATCH / 2 + col * PATCH
                bog.add(c.prefab("Obstacles/Slime", "Mud %d-%d-%d" % (b + 1, row + 1, col + 1),
                                 [x, 0, z0 + PATCH / 2 + row * PATCH]))
    bumpers = s.add(c.Node("Bumpers"))
    spots = [(-4.0, 23.0), (4.0, 23.0), (0.0, 38.0), (-5.0, 55.0), (5.0, 57.0), (0.0, 61.0),
             (-12.0, 74.0), (12.0, 74.0), (0.0, 88.0), (-17.0, 94.0), (17.0, 94.0)]
    for i, (x, z) in enumerate(spots):
        bumpers.add(c.prefab("Obstacles/Bumper", "Bumper %d" % (i + 1), [x, 0, z]))

    # The whole field lines up across the gate, the player in its middle at the origin.
    s.checkpoints.add(c.checkpoint("Start", [0, 0.6, 0], [2 * LANE_HALF - 3, 1, 3]))
    s.add(a.chase_trigger("DaisyHunt", [0, 1.5, 0], [2 * LANE_HALF, 3, 5]))

    # The daisy keeps to the far part of the meadow.
    s.add(c.Node("DaisyArea", pos=[0, 0, 87.0], scale=[2 * MEADOW_HALF_X - 6, 1, 22]))
    s.add(c.prefab("Obstacles/Daisy", "Daisy", [0, 0, 90.0], set={"DaisyObject": {"moveTransform": "DaisyArea"}}))

    s.add(c.death("Death", [0, -8, 45.0], [160, 2, 220]))
    a.pit(s, 200, -14.0, "Materials/Green")
    return s
