"""Rotating Doors: three islands, each filled by a revolving door that never stops turning, linked by
narrow bridges over the water; step into a quarter of the door, let it carry you round, step out."""
import course as c
import _kitb as k

ROUNDS = [1, 2]

ISLAND = 8.0                       # square islands, the door's cross (7 across) fills them
ISLANDS = [14.0, 26.0, 38.0]       # centre z
BRIDGE_WIDTH = 6.0
COLOURS = ["Materials/FloorPeach", "Materials/FloorMint", "Materials/FloorViolet"]


def build():
    s = c.Stage("RotatingDoors", "Rotating Doors", 110, False)
    k.start_pad(s, "Materials/FloorBlue", width=14, length=14)
    z = 7.0
    for i, zi in enumerate(ISLANDS):
        near = zi - ISLAND / 2
        s.add(c.box("Bridge%d" % (i + 1), [0, -0.5, (z + near) / 2], [BRIDGE_WIDTH, 1, near - z], "Materials/FloorLemon"))
        s.add(c.box("Island%d" % (i + 1), [0, -0.5, zi], [ISLAND, 1, ISLAND], COLOURS[i]))
        # Walls on the island's sides keep the door's quarters closed, so that the door carries its
        # riders round to the far side instead of sweeping them into the water.
        k.rails(s, "IslandWalls%d" % (i + 1), near, zi + ISLAND / 2, ISLAND, height=3.0)
        s.add(c.prefab("Obstacles/RevolvingDoor", "Door%d" % (i + 1), [0, 0, zi], rot=[0, 20 * i, 0]))
        s.checkpoints.add(c.checkpoint("Before%d" % (i + 1), [0, 0.6, near - 1.5], [BRIDGE_WIDTH - 1, 1, 1.5]))
        z = zi + ISLAND / 2
    finish = z + 6
    s.add(c.box("Bridge4", [0, -0.5, (z + finish) / 2], [BRIDGE_WIDTH, 1, finish - z], "Materials/FloorLemon"))
    k.finish(s, finish, 14, "Materials/FloorBlue")
    k.catch(s, -10, finish + 12)
    s.add(c.decor("Water", [0, -11.5, (finish) / 2], [240, 0.5, finish + 160], "Materials/Cyan"))
    return s
