"""Door Jump: break through a wall of doors, then jump the gaps. Push pads on the approach to the
widest gap throw whoever steps on them across; everyone else jumps at the edge."""
import course as c
import _groupa as g

ROUNDS = [1, 2]
HALF = 10.0


def build():
    s = c.Stage("DoorJump", "Door Jump", 120, False)
    s.add(c.box("StartPad", [0, -0.5, 1], [2 * HALF, 1, 14], "Materials/FloorLemon"))
    s.add(c.box("StartBack", [0, g.WALL_H / 2, -6.25], [2 * HALF + 1, g.WALL_H, 0.5], "Materials/Wall"))
    g.walls(s, "StartWall", -6, 8, HALF, 0, "Materials/Wall")
    s.checkpoints.add(c.checkpoint("Start", [0, 0.6, 1], [14, 1, 10]))
    triggers = s.add(c.Node("Triggers"))
    areas = s.add(c.Node("Areas"))

    # The doors: three of five give way.
    g.floor(s, "DoorLane", 8, 26, 2 * HALF, 0, "Materials/FloorPink", wall_material="Materials/Wall")
    areas.add(c.Node("FrontOfDoors", pos=[0, 0, 13.8], scale=[2 * HALF - 3, 1, 1.2]))
    triggers.add(c.trigger("ToDoors", [0, 1, 10], [2 * HALF, 2, 1.0], "NavMeshActiveTrigger",
                           destinationTransform="Areas/FrontOfDoors"))
    s.add(c.prefab("Obstacles/RandomDoors", "Doors", [0, 0, 16], set={"RandomDoorObject": {"doorCount": 3}}))
    s.checkpoints.add(c.checkpoint("AfterDoors", [0, 0.6, 23], [16, 1, 3]))

    # The gaps: each platform ends in a chance-jump volume; a missed jump starts again at the last one.
    z = 26.0
    gaps = [(1.2, "Materials/FloorMint", 6), (1.4, "Materials/FloorViolet", 6), (1.6, "Materials/FloorPeach", 7)]
    g.canyon(s, "Gorge", z, z + 40, HALF, 0, "Materials/Orange")
    for i, (gap, material, length) in enumerate(gaps):
        g.chance_jump(triggers, "Jump%d" % (i + 1), z, 0, 2 * HALF)
        z += gap
        g.floor(s, "Stone%d" % (i + 1), z, z + length, 2 * HALF, 0, material)
        s.checkpoints.add(c.checkpoint("Stone%d" % (i + 1), [0, 0.6, z + 2], [16, 1, 2]))
        if i == 1:
            # Push pads near the end of this stone throw a runner over the widest gap.
            for x in (-6.0, 0.0, 6.0):
                s.add(c.prefab("Obstacles/PushPad", "PushPad%d" % int(x + 6), [x, 0, z + length - 2.0]))
        z += length
    g.chance_jump(triggers, "JumpLast", z, 0, 2 * HALF)
    z += 1.2
    g.goal(s, z, z + 12, 0, 2 * HALF, "Materials/FloorLemon",
           flag_materials=["Materials/Red", "Materials/Blue", "Materials/Yellow", "Materials/Green"])
    g.pit(s, -10, z + 15, width=60)
    return s
