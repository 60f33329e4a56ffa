"""Moving Course: ride the platforms across a gorge. Three sliders sweep sideways over the first pit,
two ferries shuttle along the course over the second, two quicker sliders cross the third; every edge
has a chance-jump volume before it."""
import course as c
import _groupa as g

ROUNDS = [1, 2]
HALF = 5.0
SLIDERS = ["Materials/FloorPink", "Materials/FloorLemon", "Materials/FloorPink"]


def build():
    s = c.Stage("MovingCourse", "Moving Course", 150, False)
    g.start(s, "Materials/FloorMint", "Materials/Wall")
    jumps = s.add(c.Node("JumpTriggers"))
    g.canyon(s, "Gorge", 8, 88, 6.6, 0, "Materials/Teal")

    # First pit: three sliders, 1.0 apart, sweeping in turn to the left and to the right.
    z = 9.0
    g.chance_jump(jumps, "Jump0", 8.0, 0, 14)
    for i, m in enumerate(SLIDERS):
        x0, x1 = (-1.0, 1.0) if i % 2 == 0 else (1.0, -1.0)
        g.slider(s, "Slider%d" % (i + 1), z, z + 3.5, 0, 11.0, x0, x1, m, speed=1.5)
        g.chance_jump(jumps, "Jump%d" % (i + 1), z + 3.5, 0, 14)
        z += 4.0
    island0 = z  # 22.5
    g.floor(s, "Island", island0, island0 + 7, 13.2, 0, "Materials/FloorBlue")
    s.checkpoints.add(c.checkpoint("Island", [0, 0.6, island0 + 3.5], [10, 1, 4]))

    # Second pit: two ferries with a pad between; the gaps at their ends open and close as they go.
    e = island0 + 7  # 29.5
    g.chance_jump(jumps, "JumpFerry1", e, 0, 14)
    g.ferry(s, "Ferry1", e + 0.5, e + 5.5, 0, 10, 1.2, "Materials/FloorPeach")
    g.chance_jump(jumps, "JumpFerryOff1", e + 5.5, 0, 14)
    pad = e + 7.2
    g.floor(s, "Pad", pad, pad + 4, 13.2, 0, "Materials/FloorViolet")
    s.checkpoints.add(c.checkpoint("Pad", [0, 0.6, pad + 2], [10, 1, 2]))
    e2 = pad + 4
    g.chance_jump(jumps, "JumpFerry2", e2, 0, 14)
    g.ferry(s, "Ferry2", e2 + 0.5, e2 + 5.5, 0, 10, 1.2, "Materials/FloorPeach", speed=1.5)
    g.chance_jump(jumps, "JumpFerryOff2", e2 + 5.5, 0, 14)
    # Third pit: a second island, then two faster sliders that sweep wider, the hardest stretch last.
    island2 = e2 + 7.2
    g.floor(s, "Island2", island2, island2 + 5, 13.2, 0, "Materials/FloorBlue")
    s.checkpoints.add(c.checkpoint("Island2", [0, 0.6, island2 + 2.5], [10, 1, 3]))
    z = island2 + 5
    g.chance_jump(jumps, "JumpLate0", z, 0, 14)
    z += 0.5
    for i, m in enumerate(["Materials/FloorLemon", "Materials/FloorPink"]):
        x0, x1 = (1.2, -1.2) if i % 2 == 0 else (-1.2, 1.2)
        g.slider(s, "LateSlider%d" % (i + 1), z, z + 3.5, 0, 11.0, x0, x1, m, speed=1.8)
        g.chance_jump(jumps, "JumpLate%d" % (i + 1), z + 3.5, 0, 14)
        z += 4.0
    landing = z
    g.goal(s, landing, landing + 12, 0, 14, "Materials/FloorMint",
           flag_materials=["Materials/Pink", "Materials/Yellow", "Materials/Cyan", "Materials/Orange"])
    g.pit(s, -10, landing + 15)
    return s
