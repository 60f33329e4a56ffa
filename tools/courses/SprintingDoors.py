"""Sprinting Doors: three walls of doors, of which only some give way. A navigation volume in front
of each wall spreads the bots along it; they push and slide along the wall until someone knocks a
door open, and the first knock sends every waiting bot through to the area behind the wall."""
import course as c
import _groupa as g

ROUNDS = [1]
HALF = 10.0
WALLS = [(18.0, 3, "Materials/FloorPink"), (36.0, 3, "Materials/FloorLemon"), (54.0, 2, "Materials/FloorMint")]


def build():
    s = c.Stage("SprintingDoors", "Sprinting Doors", 120, False)
    s.add(c.box("StartPad", [0, -0.5, 1], [2 * HALF, 1, 14], "Materials/Sky"))
    s.add(c.box("StartBack", [0, g.WALL_H / 2, -6.25], [2 * HALF + 1, g.WALL_H, 0.5], "Materials/Wall"))
    s.checkpoints.add(c.checkpoint("Start", [0, 0.6, 1], [14, 1, 10]))
    g.walls(s, "StartWall", -6, 8, HALF, 0, "Materials/Wall")
    nav = s.add(c.Node("NavTriggers"))
    areas = s.add(c.Node("Areas"))
    z = 8.0
    for i, (wall_z, open_doors, material) in enumerate(WALLS):
        n = i + 1
        g.floor(s, "Lane%d" % n, z, wall_z + 8, 2 * HALF, 0, material, wall_material="Materials/Wall")
        # In front of the wall: an area the bots are spread over before they push at the doors.
        areas.add(c.Node("Front%d" % n, pos=[0, 0, wall_z - 2.2], scale=[2 * HALF - 3, 1, 1.2]))
        nav.add(c.trigger("ToWall%d" % n, [0, 1, wall_z - 6.5], [2 * HALF, 2, 1.0], "NavMeshActiveTrigger",
                          destinationTransform="Areas/Front%d" % n))
        # Along the whole foot of the wall, corners included: a bot that reaches the wall is led to the
        # area behind it, through any door already knocked open (or, while all still hold, to the wall
        # itself, where it pushes on). Bots that come after the last knock are not held for good.
        areas.add(c.Node("Behind%d" % n, pos=[0, 0, wall_z + 3], scale=[2 * HALF - 4, 1, 2]))
        nav.add(c.trigger("AtWall%d" % n, [0, 1, wall_z - 1.2], [2 * HALF, 2, 0.8], "NavMeshActiveTrigger",
                          destinationTransform="Areas/Behind%d" % n))
        s.add(c.prefab("Obstacles/RandomDoors", "Doors%d" % n, [0, 0, wall_z],
                       set={"RandomDoorObject": {"doorCount": open_doors}}))
        s.checkpoints.add(c.checkpoint("After%d" % n, [0, 0.6, wall_z + 6], [16, 1, 3]))
        z = wall_z + 8
    g.goal(s, z, z + 12, 0, 2 * HALF, "Materials/Sky",
           flag_materials=["Materials/Red", "Materials/Orange", "Materials/Yellow", "Materials/Green",
                           "Materials/Blue"])
    g.pit(s, -10, z + 15, width=60)
    return s
