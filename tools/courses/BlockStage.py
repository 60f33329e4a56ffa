"""Block Stage: blocks slide out of a wall across the platform and push everyone on their lane towards
the open back edge; stay on.

The field starts on a pad east of the lanes, out of every block's reach (the blocks move from the
moment the course shows, so nothing they reach is a safe place to be put), and runs west into them.
The blocks are short and slow and the lanes long, so that the field spreads out between them and the
round is decided by dodging rather than by the crush at the start; the housing's wall closes the
lanes' near end, so the only way off is the back edge.
A low bar turning from GO sweeps the pad in its turn, so that the pad is no place to wait out the
round.

Each block is a sliding gate laid on its side: the gate's door slides along its parent's local y
between -13 and 13, and the parent is turned so that local y runs against the course (-z)."""
import course as c
import _arenas as a
import _c1b as k

ROUNDS = [1, 2, 3]

HALF_X = 10.0
HALF_Z = 21.0
# 26 * STRETCH - 1 >= 2 * HALF_Z: a drawn-in block leaves its whole lane open.
STRETCH = 1.7
LANES = 5
BLOCK_LENGTH = 6.0
# Taller than a jump reaches (8 up against gravity 25 is 1.3): nobody waits on top of a block.
BLOCK_HEIGHT = 2.0
# Every lane runs at its own pace, so that the lanes drift in and out of step and no lane stays the
# one to dodge into: each block still sweeps its whole lane once per stroke.
# Slides in local units a second: along the course they are STRETCH times as fast (0.85 to 1.3 u/s).
SPEEDS = [0.5, 0.65, 0.55, 0.75, 0.6]
COLOURS = ["Materials/Obstacles/GateRed", "Materials/Obstacles/GateBlue", "Materials/Obstacles/GateGreen",
           "Materials/Obstacles/GateYellow", "Materials/Obstacles/GatePurple", "Materials/Obstacles/GateOrange"]


def block(name, x, width, speed):
    # The gate's parent is stretched along its slide by STRETCH, so that the door's fixed travel of 26
    # local units covers a longer lane: the door's centre is at z = parent_z - STRETCH * h for h in
    # [-13, 13], and the block's front face runs from inside the wall's housing to one unit past the
    # platform's back edge.
    parent_z = -HALF_Z - 1 + 13 * STRETCH + BLOCK_LENGTH / 2
    gate = c.Node(name, pos=[x, 0, parent_z], rot=[-90, 0, 0], scale=[1, STRETCH, 1], components=[
        c.comp("GateObject", speed=speed, gateTransform="Blocks/" + name + "/Door", randomColors=COLOURS)])
    door = gate.add(c.Node("Door", components=[c.comp("Rigidbody", isKinematic=True)]))
    # Local x across the lane, local y along the slide, local z up.
    door.add(c.Node("Slab", pos=[0, 0, BLOCK_HEIGHT / 2], scale=[width, BLOCK_LENGTH / STRETCH, BLOCK_HEIGHT],
                    components=c.mesh("box", COLOURS[0]) + [c.comp("BoxCollider")]))
    return gate


# The lanes lie west of the start pad; the player starts at the origin, on the pad.
LANES_EAST = -4.0
PAD_EAST = 8.0
# The pad's open south edge lies close to the player's spot, so that the bar's first pass throws a
# player who waits there off the pad within a few seconds, before the crowd has thinned.
PAD_SOUTH = -3.0
PAD_NORTH = 6.0
# The bar's post on the pad's east edge, due east of the player's spot: it starts pointing north-west,
# clear of the start area, comes round to the player's spot about 4 s after GO and then pushes
# whoever is there south, off the pad. Its end reaches past the pad's far corner (-4, 6) by more than
# a contestant's girth, so no spot of the pad lies beyond it.
PIVOT = (PAD_EAST, 0.0)
ARM = 14.4
START_HEADING = 330.0
SPIN = -16.0
INCREASE = -0.004
# Deep, so that nobody pushed off in the first moments is counted out within 3 s of GO.
DROP_OUT = -60.0


def build():
    s = c.Stage("BlockStage", "Block Stage", 120, True, camy_rot=(0, -90, 0))
    cx = LANES_EAST - HALF_X
    s.add(c.box("Platform", [cx, -0.5, 0], [2 * HALF_X, 1, 2 * HALF_Z], "Materials/FloorBlue", walkable=False))
    s.add(c.box("Start Pad", [(LANES_EAST + PAD_EAST) / 2, -0.5, (PAD_SOUTH + PAD_NORTH) / 2],
                [PAD_EAST - LANES_EAST, 1, PAD_NORTH - PAD_SOUTH],
                "Materials/FloorLemon", walkable=False))
    lane = 2 * HALF_X / LANES
    blocks = s.add(c.Node("Blocks"))
    for i in range(LANES):
        x = cx - HALF_X + lane * (i + 0.5)
        # The blocks meet edge to edge: no seam between two lanes to stand in.
        blocks.add(block("Block %d" % (i + 1), x, lane, SPEEDS[i]))
    # The housing the blocks come out of: a solid wall along the lanes' near end; the drawn-in blocks
    # rest inside it.
    s.add(c.box("Housing", [cx, (BLOCK_HEIGHT + 2.05) / 2, HALF_Z + 12], [2 * HALF_X + 1.2, BLOCK_HEIGHT + 4.05, 24],
                "Materials/Wall", walkable=False))
    s.add(c.decor("Housing Stripe", [cx, BLOCK_HEIGHT + 3.1, HALF_Z + 0.05], [2 * HALF_X + 1.2, 0.3, 0.2],
                  "Materials/Stripe"))
    s.add(a.pillar("Housing Leg W", [cx - HALF_X - 0.3, HALF_Z + 23], BLOCK_HEIGHT + 0.1, -14.0, 1.2, "Materials/Wall"))
    s.add(a.pillar("Housing Leg E", [cx + HALF_X + 0.3, HALF_Z + 23], BLOCK_HEIGHT + 0.1, -14.0, 1.2, "Materials/Wall"))
    # The far (west) side has a kerb, so that the field runs into the lanes and stays there until a
    # block pushes it off the back edge; the pad's north side along the housing has one too.
    s.add(a.kerb("Kerb W", [cx - HALF_X - 0.3, 0.3, 0], [0.6, 1.6, 2 * HALF_Z], "Materials/Red"))
    s.add(a.kerb("Kerb Pad N", [(LANES_EAST + PAD_EAST) / 2, 0.3, PAD_NORTH + 0.3], [PAD_EAST - LANES_EAST, 1.6, 0.6],
                 "Materials/Red"))
    s.add(a.pillar("Pad Column", [(LANES_EAST + PAD_EAST) / 2, (PAD_SOUTH + PAD_NORTH) / 2], -1.0, -14.0, 3.0, "Materials/Wall"))
    s.add(k.sweeper_arm("Sweeper", PIVOT, ARM, START_HEADING, SPIN, INCREASE))
    s.checkpoints.add(c.checkpoint("Start", [0, 0.6, 2.0], [5, 1, 8]))
    a.elimination(s, DROP_OUT, 400.0)
    a.pit(s, 300, DROP_OUT - 6)
    return s
