"""Door Jump: break through a wall of doors, jump the gaps, and do it all once more. Push pads on the approach to the
widest gap throw whoever steps on them across; everyone else jumps at the edge."""
import course as c
import _groupa as g

ROUNDS = [1, 2]
HALF = 10.0


def door_wall(s, triggers, areas, n, z, open_doors):
    """A walled lane from z with a wall of five doors of which `open_doors` give way; returns its end.
    The bots are sent to the front of the doors and wait there for the first knock."""
    suffix = "" if n == 1 else str(n)
    g.floor(s, "DoorLane" + suffix, z, z + 18, 2 * HALF, 0, "Materials/FloorPink", wall_material="Materials/Wall")
    areas.add(c.Node("FrontOfDoors" + suffix, pos=[0, 0, z + 5.8], scale=[2 * HALF - 3, 1, 1.2]))
    triggers.add(c.trigger("ToDoors" + suffix, [0, 1, z + 2], [2 * HALF, 2, 1.0], "NavMeshActiveTrigger",
                           destinationTransform="Areas/FrontOfDoors" + suffix))
    s.add(c.prefab("Obstacles/RandomDoors", "Doors" + suffix, [0, 0, z + 8],
                   set={"RandomDoorObject": {"doorCount": open_doors}}))
    s.checkpoints.add(c.checkpoint("AfterDoors" + suffix, [0, 0.6, z + 15], [16, 1, 3]))
    return z + 18


def gorge(s, triggers, n, z, gaps):
    """Stones over a gorge, each reached by a jump from a chance-jump volume; a missed jump starts again
    on the last stone. Push pads near the end of the second stone throw a runner over the gap after
    it. Returns where the jump off the last stone lands."""
    prefix = "" if n == 1 else "G%d" % n
    length_all = sum(gap + length for gap, _, length in gaps) + 1.2
    g.canyon(s, "Gorge" + prefix, z, z + length_all, HALF, 0, "Materials/Orange")
    for i, (gap, material, length) in enumerate(gaps):
        g.chance_jump(triggers, "%sJump%d" % (prefix, i + 1), z, 0, 2 * HALF)
        z += gap
        g.floor(s, "%sStone%d" % (prefix, i + 1), z, z + length, 2 * HALF, 0, material)
        s.checkpoints.add(c.checkpoint("%sStone%d" % (prefix, i + 1), [0, 0.6, z + 2], [16, 1, 2]))
        if i == 1:
            for x in (-6.0, 0.0, 6.0):
                s.add(c.prefab("Obstacles/PushPad", "%sPushPad%d" % (prefix, int(x + 6)), [x, 0, z + length - 2.0]))
        z += length
    g.chance_jump(triggers, prefix + "JumpLast", z, 0, 2 * HALF)
    return z + 1.2


def build():
    s = c.Stage("DoorJump", "Door Jump", 120, False)
    s.add(c.box("StartPad", [0, -0.5, 1], [2 * HALF, 1, 14], "Materials/FloorLemon"))
    s.add(c.box("StartBack", [0, g.WALL_H / 2, -6.25], [2 * HALF + 1, g.WALL_H, 0.5], "Materials/Wall"))
    g.walls(s, "StartWall", -6, 8, HALF, 0, "Materials/Wall")
    s.checkpoints.add(c.checkpoint("Start", [0, 0.6, 1], [14, 1, 10]))
    triggers = s.add(c.Node("Triggers"))
    areas = s.add(c.Node("Areas"))

    # Two rounds of the same: a wall of doors, then a gorge of gaps; the second gorge is a stone
    # shorter. Both walls let three of five doors give way: with two, the late bots can find no way on.
    z = door_wall(s, triggers, areas, 1, 8.0, 3)
    z = gorge(s, triggers, 1, z, [(1.2, "Materials/FloorMint", 6), (1.4, "Materials/FloorViolet", 6),
                                  (1.6, "Materials/FloorPeach", 7)])
    z = door_wall(s, triggers, areas, 2, z, 3)
    z = gorge(s, triggers, 2, z, [(1.3, "Materials/FloorViolet", 6), (1.5, "Materials/FloorMint", 7)])
    g.goal(s, z, z + 12, 0, 2 * HALF, "Materials/FloorLemon",
           flag_materials=["Materials/Red", "Materials/Blue", "Materials/Yellow", "Materials/Green"])
    g.pit(s, -10, z + 15, width=60)
    return s
