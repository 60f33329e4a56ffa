"""Fall-In-Hex: three stacked floors of hexagons; every tile touched sinks and vanishes."""
import course as c
import _arenas as a

ROUNDS = [2, 3]

FLOORS = [(0.0, "Materials/Obstacles/HexPink"), (-6.0, "Materials/Obstacles/HexCyan"),
          (-12.0, "Materials/Obstacles/HexYellow")]
COLUMNS = 13
PER_COLUMN = 11


def build():
    s = c.Stage("FallInHex", "Fall-In-Hex", 60, True)
    for i, (y, material) in enumerate(FLOORS):
        s.add(a.hex_floor("Hex Floor %d" % (i + 1), y, COLUMNS, PER_COLUMN, material))
    # The field starts spread over most of the top floor, so that the holes open all over it.
    s.checkpoints.add(c.checkpoint("Start", [0, 0.6, 0], [14, 1, 14]))
    # Four tall columns frame the stack; they stand outside the floors so that nobody lands on them.
    half_x = (COLUMNS - 1) * a.HEX_COLUMN / 2 + 2.2
    half_z = PER_COLUMN * a.HEX_ROW / 2 + 1.6
    for i, (x, z) in enumerate([(-half_x, -half_z), (half_x, -half_z), (-half_x, half_z), (half_x, half_z)]):
        s.add(a.pillar("Column %d" % (i + 1), [x, z], 2.0, -30.0, 1.4, "Materials/Purple"))
        s.add(c.decor("Column Cap %d" % (i + 1), [x, 2.3, z], [2.0, 0.6, 2.0], "Materials/Gold"))
    a.elimination(s, -20.0)
    a.pit(s, 120, -30.0)
    return s
