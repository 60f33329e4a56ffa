"""Wobbly Heights: climb a rising chain of tilting platforms to a goal on a summit.

Ramps lift the course between the see-saws (each see-saw drops half a unit onto its island, see
SwayingPlatform), and a row of sideways sliders over a gap sits half way up. Checkpoint floors stay at
or below height 1, where contestants come back."""
import course as c
import _groupa as g

ROUNDS = [1, 2]
WIDTH = 8.6
BOARD_COLOURS = ["Materials/FloorPink", "Materials/FloorLemon", "Materials/FloorMint"]


def seesaw_leg(s, triggers, name, z, top, island_len=3.6, island_material="Materials/FloorPeach"):
    """A jump trigger at z (the end of the floor at height `top`), a see-saw and its island; returns the
    island's far end and top."""
    triggers.add(c.trigger("Before" + name, [0, top + 0.8, z - 0.8], [WIDTH, 1.6, 1.4], "JumpTrigger",
                           seeSawObjects=[name]))
    pivot = z + 0.3 + g.SEESAW_HALF
    g.seesaw(s, name, pivot, top)
    far = pivot + g.SEESAW_HALF
    top -= 0.5
    g.floor(s, "Island" + name, far - 0.6, far - 0.6 + island_len, WIDTH + 1, top, island_material,
            wall_material="Materials/Wall")
    return far - 0.6 + island_len, top


def build():
    s = c.Stage("WobblyHeights", "Wobbly Heights", 180, False)
    g.start(s, "Materials/FloorViolet", "Materials/Wall")
    triggers = s.add(c.Node("JumpTriggers"))

    g.ramp(s, "Ramp1", 8, 14, 0, 1.0, 14, "Materials/FloorLemon", wall_material="Materials/Wall")
    g.floor(s, "Base", 14, 20, 14, 1.0, "Materials/FloorBlue", wall_material="Materials/Wall")
    s.checkpoints.add(c.checkpoint("Base", [0, 1.6, 16.5], [10, 1, 3]))
    # A long gentle taper, so that the drifting field slides along it into the way on.
    g.funnel(s, "Funnel1", 15, 20, 1.0, 7.0, WIDTH / 2 + 0.5, "Materials/Wall")

    z, top = seesaw_leg(s, triggers, "SeeSaw1", 20, 1.0)
    z, top = seesaw_leg(s, triggers, "SeeSaw2", z, top, island_len=6.0)
    s.checkpoints.add(c.checkpoint("Saddle", [0, top + 0.6, z - 2.5], [6, 1, 3]))

    # Up to the sliders' ledge at height 1.
    g.ramp(s, "Ramp2", z, z + 6, top, 1.0, WIDTH + 1, "Materials/FloorLemon", wall_material="Materials/Wall")
    z += 6
    g.floor(s, "Ledge", z, z + 3, WIDTH + 1, 1.0, "Materials/FloorBlue", wall_material="Materials/Wall")
    s.checkpoints.add(c.checkpoint("Ledge", [0, 1.6, z + 1.5], [6, 1, 1.5]))
    z += 3
    g.canyon(s, "Gorge", z, z + 9.4, 6.6, 1.0, "Materials/Purple")
    g.chance_jump(triggers, "JumpSlider0", z, 1.0, 13)
    zs = z + 0.9
    for i, m in enumerate(["Materials/FloorPink", "Materials/FloorMint"]):
        x0, x1 = (-1.0, 1.0) if i % 2 == 0 else (1.0, -1.0)
        g.slider(s, "Slider%d" % (i + 1), zs, zs + 3.5, 1.0, 11, x0, x1, m, speed=1.5)
        g.chance_jump(triggers, "JumpSlider%d" % (i + 1), zs + 3.5, 1.0, 13)
        zs += 4.0
    z = zs - 0.5
    g.floor(s, "Camp", z, z + 6, 13.2, 1.0, "Materials/FloorBlue", wall_material="Materials/Wall")
    s.checkpoints.add(c.checkpoint("Camp", [0, 1.6, z + 3], [9, 1, 3]))
    z += 6
    # The camp is wider than the ramp: walls close its front corners beside the ramp.
    for side, sx in (("L", -1), ("R", 1)):
        half = (WIDTH + 1) / 2 + 0.5
        s.add(c.box("CampFront" + side, [sx * (half + (6.6 - half) / 2), 1.0 + g.WALL_H / 2, z - 0.25],
                    [6.6 - half, g.WALL_H, 0.5], "Materials/Wall", walkable=False))

    # The last climb: a ramp, a see-saw high up, and the summit ramp.
    g.ramp(s, "Ramp3", z, z + 11, 1.0, 3.0, WIDTH + 1, "Materials/FloorLemon", wall_material="Materials/Wall")
    z += 11
    g.floor(s, "Shelf", z, z + 2.5, WIDTH + 1, 3.0, "Materials/FloorBlue", wall_material="Materials/Wall")
    z += 2.5
    z, top = seesaw_leg(s, triggers, "SeeSaw3", z, 3.0, island_len=3.0)
    g.ramp(s, "Ramp4", z, z + 11, top, 4.5, WIDTH + 1, "Materials/FloorLemon", wall_material="Materials/Wall")
    z += 11
    g.goal(s, z, z + 12, 4.5, 14, "Materials/FloorViolet",
           flag_materials=["Materials/Red", "Materials/Yellow", "Materials/Cyan", "Materials/Lime"])
    # The summit stands on a rock, not in the air.
    s.add(c.decor("SummitRock", [0, -4.0, z + 6], [14, 16, 12], "Materials/Tan"))
    g.pit(s, -10, z + 20)
    return s
