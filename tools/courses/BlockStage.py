"""Block Stage: blocks slide out of a wall across the platform and push everyone on their lane towards
the open back edge; stay on.

The field starts on a pad east of the lanes, out of every block's reach (the blocks move from the
moment the course shows, so nothing they reach is a safe place to be put), and runs west into them.
A low bar turning from GO sweeps the pad in its turn, so that the pad is no place to wait out the
round.

Each block is a sliding gate laid on its side: the gate's door slides along its parent's local y
between -13 and 13, and the parent is turned so that local y runs against the course (-z)."""
import course as c
import _arenas as a
import _c1b as k

ROUNDS = [1, 2, 3]

HALF_X = 10.0
HALF_Z = 8.0
LANES = 5
BLOCK_LENGTH = 14.0
# Taller than a jump reaches (8 up against gravity 25 is 1.3): nobody waits on top of a block.
BLOCK_HEIGHT = 2.0
# Every lane runs at its own pace, so that the lanes drift in and out of step and no lane stays the
# one to dodge into: each block still sweeps its whole lane once per stroke.
SPEEDS = [1.0, 1.3, 1.1, 1.5, 1.2]
COLOURS = ["Materials/Obstacles/GateRed", "Materials/Obstacles/GateBlue", "Materials/Obstacles/GateGreen",
           "Materials/Obstacles/GateYellow", "Materials/Obstacles/GatePurple", "Materials/Obstacles/GateOrange"]


def block(name, x, width, speed):
    # The door's centre is at z = parent_z - h for h in [-13, 13], so the block's front face runs from
    # z = 16 (inside the wall's housing) to z = -10, two units past the platform's back edge.
    parent_z = -HALF_Z - 2 + 13 + BLOCK_LENGTH / 2
    gate = c.Node(name, pos=[x, 0, parent_z], rot=[-90, 0, 0], components=[
        c.comp("GateObject", speed=speed, gateTransform="Blocks/" + name + "/Door", randomColors=COLOURS)])
    door = gate.add(c.Node("Door", components=[c.comp("Rigidbody", isKinematic=True)]))
    # Local x across the lane, local y along the slide, local z up.
    door.add(c.Node("Slab", pos=[0, 0, BLOCK_HEIGHT / 2], scale=[width, BLOCK_LENGTH, BLOCK_HEIGHT],
                    components=c.mesh("box", COLOURS[0]) + [c.comp("BoxCollider")]))
    return gate


# The lanes lie west of the start pad; the player starts at the origin, on the pad.
LANES_EAST = -4.0
PAD_EAST = 8.0
# The bar's post on the pad's east edge; it starts pointing east over the pit and first comes round
# to the player's spot some seconds after GO, then pushes whoever is there off the pad's south edge.
PIVOT = (PAD_EAST, -4.0)
ARM = 17.0
START_HEADING = 350.0
SPIN = -16.0
INCREASE = -0.004
# Deep, so that nobody pushed off in the first moments is counted out within 3 s of GO.
DROP_OUT = -60.0


def build():
    s = c.Stage("BlockStage", "Block Stage", 120, True, camy_rot=(0, -90, 0))
    cx = LANES_EAST - HALF_X
    s.add(c.box("Platform", [cx, -0.5, 0], [2 * HALF_X, 1, 2 * HALF_Z], "Materials/FloorBlue", walkable=False))
    s.add(c.box("Start Pad", [(LANES_EAST + PAD_EAST) / 2, -0.5, 0], [PAD_EAST - LANES_EAST, 1, 2 * HALF_Z],
                "Materials/FloorLemon", walkable=False))
    lane = 2 * HALF_X / LANES
    blocks = s.add(c.Node("Blocks"))
    for i in range(LANES):
        x = cx - HALF_X + lane * (i + 0.5)
        # The blocks meet edge to edge: no seam between two lanes to stand in.
        blocks.add(block("Block %d" % (i + 1), x, lane, SPEEDS[i]))
        # The lane's track beyond the far edge, where the block rests when it is drawn in.
        s.add(c.decor("Track %d" % (i + 1), [x, -0.3, HALF_Z + 12], [lane - 0.4, 0.4, 24], "Materials/DarkGrey"))
    # The housing the blocks come out of: a wall over the lanes, open below at the blocks' height.
    s.add(c.box("Housing", [cx, BLOCK_HEIGHT + 0.05 + 1.5, HALF_Z + 12], [2 * HALF_X + 1.2, 3.0, 24],
                "Materials/Wall", walkable=False))
    s.add(c.decor("Housing Stripe", [cx, BLOCK_HEIGHT + 3.1, HALF_Z + 0.05], [2 * HALF_X + 1.2, 0.3, 0.2],
                  "Materials/Stripe"))
    s.add(a.pillar("Housing Leg W", [cx - HALF_X - 0.3, HALF_Z + 23], BLOCK_HEIGHT + 0.1, -14.0, 1.2, "Materials/Wall"))
    s.add(a.pillar("Housing Leg E", [cx + HALF_X + 0.3, HALF_Z + 23], BLOCK_HEIGHT + 0.1, -14.0, 1.2, "Materials/Wall"))
    # The far (west) side has a kerb, so that the field runs into the lanes and stays there until a
    # block pushes it off the back edge; the pad's north side along the housing has one too.
    s.add(a.kerb("Kerb W", [cx - HALF_X - 0.3, 0.3, 0], [0.6, 1.6, 2 * HALF_Z], "Materials/Red"))
    s.add(a.kerb("Kerb Pad N", [(LANES_EAST + PAD_EAST) / 2, 0.3, HALF_Z + 0.3], [PAD_EAST - LANES_EAST, 1.6, 0.6],
                 "Materials/Red"))
    s.add(a.pillar("Pad Column", [(LANES_EAST + PAD_EAST) / 2, 0], -1.0, -14.0, 3.0, "Materials/Wall"))
    s.add(k.sweeper_arm("Sweeper", PIVOT, ARM, START_HEADING, SPIN, INCREASE))
    s.checkpoints.add(c.checkpoint("Start", [0, 0.6, 2.0], [5, 1, 8]))
    a.elimination(s, DROP_OUT, 400.0)
    a.pit(s, 300, DROP_OUT - 6)
    return s
