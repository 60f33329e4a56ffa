"""Area Gone: a field of platforms over a pit; each one a contestant steps on may give way at once,
and comes back three seconds later."""
import course as c
import _arenas as a

ROUNDS = [1, 2, 3]

COLUMNS = 5
ROWS = 5
TILE = 5.2
SPACING = 5.5
COLOURS = ["Materials/FloorPink", "Materials/FloorLemon", "Materials/FloorMint", "Materials/FloorBlue",
           "Materials/FloorPeach", "Materials/FloorViolet"]


def build():
    s = c.Stage("AreaGone", "Area Gone", 90, True)
    field = s.add(c.Node("Platforms"))
    for row in range(ROWS):
        for col in range(COLUMNS):
            x = (col - (COLUMNS - 1) / 2) * SPACING
            z = (row - (ROWS - 1) / 2) * SPACING
            colour = COLOURS[(row * 2 + col) % len(COLOURS)]
            field.add(c.prefab("Obstacles/DisappearPlatform", "Platform %d-%d" % (row + 1, col + 1), [x, -0.25, z],
                               scale=[TILE, 0.5, TILE],
                               set={"MeshRenderer": {"material": colour},
                                    "DisappearPlatformObject": {"unknownMaterial": colour}}))
    half = (COLUMNS * SPACING) / 2
    kerbs = s.add(c.Node("Kerbs"))
    # The far side and the flanks have kerbs (on posts down into the pit), so that bots running along
    # the course stay on the field until the floor gives way under them.
    a.ring_of_kerbs(kerbs, half, half, height=0.9, material="Materials/Red", sides=("N", "E", "W"))
    for i, (x, z) in enumerate([(-half, half), (half, half), (-half, -half), (half, -half)]):
        s.add(a.pillar("Post %d" % (i + 1), [x, z], 0.0, -24.0, 1.0, "Materials/Red"))
    s.checkpoints.add(c.checkpoint("Start", [0, 0.6, -SPACING], [2 * half - 6, 1, 2 * SPACING]))
    # Platforms give way under the contestants that land on them while the field is placed, before the
    # start; the drop-out volume ignores everyone until then, so a second volume further down sends
    # those early fallers back to the start instead of letting them fall for ever.
    a.elimination(s, -4.0, 400.0)
    s.add(c.death("Back To Start", [0, -12.0, 0], [400, 2, 400]))
    a.pit(s, 200, -24.0)
    return s
