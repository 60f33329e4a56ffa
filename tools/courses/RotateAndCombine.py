"""Rotate and Combine: the rotator, harder. Windmills across the road, a walled square swept by a bar
that speeds up, a pit crossed on platforms that slide from side to side, and a last row of windmills
in front of the goal."""
import course as c
import _kitb as k

ROUNDS = [2]

WIDTH = 16.0
SQUARE = (30.0, 16.0)                        # centre z and size of the swept square
SLIDERS = [(44.0, 3.5, 2.2), (51.0, -3.5, 2.6), (58.0, 3.5, 2.4)]   # centre z, sideways travel, speed


def windmill_row(s, name, z, phases):
    row = s.add(c.Node(name))
    for i, (x, ph) in enumerate(zip((-5.2, 0.0, 5.2), phases)):
        row.add(k.windmill("Windmill%d" % (i + 1), [x, 5.0, z], phase=ph))


def build():
    s = c.Stage("RotateAndCombine", "Rotate and Combine", 130, False)
    k.start_pad(s, "Materials/FloorViolet", width=WIDTH, length=14)
    s.add(c.box("RoadA", [0, -0.5, 14.5], [WIDTH, 1, 15], "Materials/FloorMint"))
    k.rails(s, "RailsA", -7, 22, WIDTH)
    windmill_row(s, "WindmillsA", 13.0, (15, 50, 85))
    s.checkpoints.add(c.checkpoint("BeforeSweeper", [0, 0.6, 19.5], [WIDTH - 4, 1, 2]))

    zc, size = SQUARE
    s.add(c.box("Square", [0, -0.5, zc], [size, 1, size], "Materials/FloorPink"))
    k.rails(s, "SquareWalls", zc - size / 2, zc + size / 2, size, height=2.0)
    s.add(k.sweeper("Sweeper", [0, 0, zc], size - 1.0, 70.0, increase=0.004))
    s.add(c.box("Ledge", [0, -0.5, zc + size / 2 + 1.5], [WIDTH, 1, 3], "Materials/FloorMint"))
    s.checkpoints.add(c.checkpoint("AfterSweeper", [0, 0.6, zc + size / 2 + 1.5], [WIDTH - 4, 1, 1.5]))

    sliders = s.add(c.Node("Sliders"))
    for i, (z, travel, speed) in enumerate(SLIDERS):
        sliders.add(c.moving_platform("Slider%d" % (i + 1), [-travel, -0.5, z], [8, 1, 7], [2 * travel, 0, 0],
                                      speed=speed, material="Materials/FloorLemon" if i % 2 else "Materials/FloorBlue"))
    end = SLIDERS[-1][0] + 3.5
    s.add(c.box("RoadB", [0, -0.5, end + 7.5], [WIDTH, 1, 15], "Materials/FloorMint"))
    s.checkpoints.add(c.checkpoint("AfterSliders", [0, 0.6, end + 2], [WIDTH - 4, 1, 2]))
    k.rails(s, "RailsB", end, end + 27, WIDTH)
    windmill_row(s, "WindmillsB", end + 9, (0, 45, 0))
    k.finish(s, end + 15, WIDTH, "Materials/FloorViolet")
    k.catch(s, -10, end + 27)
    return s
