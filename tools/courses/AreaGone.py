"""Area Gone: a field of platforms over a deep pit; each time a contestant lands on one it may give
way at once (it comes back three seconds later).

The field starts on a solid pad south of the platforms, and a low bar turning from GO sweeps the pad
in its turn: it pushes whoever stays there out onto the platforms, so standing still does not wait
out the round. A careful player can jump the bar for a while, but it speeds up."""
import course as c
import _arenas as a
import _c1b as k

ROUNDS = [1, 2, 3]

# The start pad: the player starts at the origin, the field in its south part.
PAD_X = 6.0
PAD_SOUTH = -4.0
PAD_NORTH = 9.0
# The platforms north of the pad.
COLUMNS = 4
ROWS = 2
TILE = 7.0
GAP = 0.15
KERB = 1.6            # taller than a jump reaches
# The bar turns about a post on the pad's east edge; it starts pointing south-east, over the pit,
# and first reaches the player's spot some seconds after GO.
PIVOT = (PAD_X, 2.5)
ARM = 14.0
START_HEADING = 150.0
SPIN = 16.0
INCREASE = 0.004
# Deep, so that nobody who falls at the first platforms is counted out within 3 s of GO.
DROP_OUT = -50.0


def build():
    s = c.Stage("AreaGone", "Area Gone", 120, True)
    s.add(c.box("Start Pad", [0, -0.5, (PAD_SOUTH + PAD_NORTH) / 2], [2 * PAD_X, 1, PAD_NORTH - PAD_SOUTH],
                "Materials/Teal"))
    field = s.add(c.Node("Platforms"))
    width = COLUMNS * (TILE + GAP)
    depth = ROWS * (TILE + GAP)
    for row in range(ROWS):
        for col in range(COLUMNS):
            x = -width / 2 + (col + 0.5) * (TILE + GAP)
            z = PAD_NORTH + GAP + (row + 0.5) * (TILE + GAP)
            # The platform's own look: the mechanism shows nobody which one will hold.
            field.add(c.prefab("Obstacles/DisappearPlatform", "Platform %d-%d" % (row + 1, col + 1),
                               [x, -0.25, z], scale=[TILE, 0.5, TILE]))
    kerbs = s.add(c.Node("Kerbs"))
    north = PAD_NORTH + depth + GAP
    cz = PAD_NORTH + depth / 2
    kerbs.add(a.kerb("Kerb N", [0, KERB / 2 - 0.5, north + 0.3], [width + 1.2, KERB + 1, 0.6], "Materials/Red"))
    for side, x in (("E", width / 2 + 0.3), ("W", -width / 2 - 0.3)):
        kerbs.add(a.kerb("Kerb " + side, [x, KERB / 2 - 0.5, cz], [0.6, KERB + 1, depth], "Materials/Red"))
    for i, (x, z) in enumerate([(-width / 2 - 0.3, north + 0.3), (width / 2 + 0.3, north + 0.3)]):
        s.add(a.pillar("Post %d" % (i + 1), [x, z], -1.0, -30.0, 1.0, "Materials/Red"))
    s.add(a.pillar("Pad Column", [0, (PAD_SOUTH + PAD_NORTH) / 2], -1.0, -30.0, 3.0, "Materials/Wall"))
    s.add(k.sweeper_arm("Sweeper", PIVOT, ARM, START_HEADING, SPIN, INCREASE))
    s.checkpoints.add(c.checkpoint("Start", [0, 0.6, -1.0], [2 * PAD_X - 3, 1, 5]))
    a.elimination(s, DROP_OUT, 400.0)
    a.pit(s, 300, DROP_OUT - 6)
    return s
