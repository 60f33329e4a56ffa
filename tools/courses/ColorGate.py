"""Color Gate: rows of sliding gates of three widths in bright colours, wide ones slow and narrow ones
quick, with bumpers standing in the lanes between the rows to knock runners off their line."""
import course as c
import _kitb as k

ROUNDS = [1]

WIDTH = 20.0
# Each row: (gate width factor, slide speed) from left to right; the widths add up to the road.
ROWS = [
    (12.0, [(1.6, 3.0), (0.8, 6.0), (1.0, 4.0), (1.36, 3.5)]),
    (26.0, [(0.8, 6.0), (1.36, 3.5), (1.6, 3.0), (1.0, 4.5)]),
    (40.0, [(1.0, 4.5), (1.6, 3.0), (0.8, 6.5), (1.36, 3.5)]),
    (54.0, [(1.36, 3.5), (1.0, 4.0), (0.8, 6.0), (1.6, 3.0)]),
    (68.0, [(1.6, 3.0), (0.8, 6.5), (1.36, 3.5), (1.0, 4.5)]),
    (82.0, [(0.8, 6.0), (1.0, 4.5), (1.36, 3.5), (1.6, 3.0)]),
]
BUMPERS = [(19.0, [-6.0, 0.5, 6.5]), (33.0, [-3.5, 3.5]), (47.0, [-6.5, 0.0, 6.5]), (61.0, [-3.0, 4.0]),
           (75.0, [-5.5, 1.0, 6.5])]
FINISH = 90.0
STRIPES = ["Materials/FloorMint", "Materials/FloorPink", "Materials/FloorLemon", "Materials/FloorBlue"]


def build():
    s = c.Stage("ColorGate", "Color Gate", 90, False)
    k.start_pad(s, "Materials/FloorViolet", width=WIDTH, length=14)
    road = s.add(c.Node("Road"))
    z = 7.0
    # A band of colour for each row and the lane after it.
    for i, end in enumerate([zr + 4.0 for zr, _ in ROWS[:-1]] + [FINISH]):
        road.add(c.box("Band%d" % (i + 1), [0, -0.5, (z + end) / 2], [WIDTH, 1, end - z], STRIPES[i % len(STRIPES)]))
        z = end
    k.rails(s, "Rails", -7, FINISH + 12, WIDTH, height=1.6)

    gates = s.add(c.Node("Gates"))
    for r, (zr, row) in enumerate(ROWS):
        node = gates.add(c.Node("Row%d" % (r + 1), pos=[0, 0, zr]))
        x = -WIDTH / 2
        for g, (f, speed) in enumerate(row):
            w = 4.2 * f
            node.add(c.prefab("Obstacles/Gate", "Gate%d" % (g + 1), [x + w / 2, 0, 0], scale=[f, 1, 1],
                              set={"GateObject": {"speed": speed}}))
            x += w
        s.checkpoints.add(c.checkpoint("AfterRow%d" % (r + 1), [0, 0.6, zr + 3], [WIDTH - 4, 1, 2]))

    bumpers = s.add(c.Node("Bumpers"))
    for zb, xs in BUMPERS:
        for x in xs:
            bumpers.add(c.prefab("Obstacles/Bumper", "Bumper%d_%d" % (int(zb), int(x * 10)), [x, 0, zb],
                                 scale=[1.3, 1, 1.3]))

    k.finish(s, FINISH, WIDTH, "Materials/FloorViolet")
    k.catch(s, -10, FINISH + 12, y=-24)
    return s
