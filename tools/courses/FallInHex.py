"""Fall-In-Hex: a deep stack of hexagon floors in three colours; every tile touched sinks and vanishes.

The bots shuffle about at random and so wear through a floor in about a second; what keeps the round
going is the number of floors and the fall between them. The field starts packed round the player, so
that the shuffling crowd jostles whoever stands still off the tile it started on."""
import course as c
import _arenas as a

ROUNDS = [2, 3]

COLOURS = ["Materials/Obstacles/HexPink", "Materials/Obstacles/HexCyan", "Materials/Obstacles/HexYellow"]
# Floors far enough apart that the fall to the next one takes most of a second.
SPACING = 8.0
FLOORS = [(-SPACING * i, COLOURS[i % len(COLOURS)]) for i in range(12)]
COLUMNS = 13
PER_COLUMN = 11


def build():
    s = c.Stage("FallInHex", "Fall-In-Hex", 60, True)
    for i, (y, material) in enumerate(FLOORS):
        s.add(a.hex_floor("Hex Floor %d" % (i + 1), y, COLUMNS, PER_COLUMN, material))
    # A tight start: a tile touched before GO never gives way, so a player who only stood on it would
    # sit out the round there unless the crowd knocks it off.
    s.checkpoints.add(c.checkpoint("Start", [0, 0.6, 0], [4, 1, 4]))
    # Four tall columns frame the stack; they stand outside the floors so that nobody lands on them.
    half_x = (COLUMNS - 1) * a.HEX_COLUMN / 2 + 2.2
    half_z = PER_COLUMN * a.HEX_ROW / 2 + 1.6
    for i, (x, z) in enumerate([(-half_x, -half_z), (half_x, -half_z), (-half_x, half_z), (half_x, half_z)]):
        s.add(a.pillar("Column %d" % (i + 1), [x, z], 2.0, FLOORS[-1][0] - 14.0, 1.4, "Materials/Purple"))
        s.add(c.decor("Column Cap %d" % (i + 1), [x, 2.3, z], [2.0, 0.6, 2.0], "Materials/Gold"))
    a.elimination(s, FLOORS[-1][0] - 8.0)
    a.pit(s, 120, FLOORS[-1][0] - 14.0)
    return s
