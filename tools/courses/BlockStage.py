"""Block Stage: blocks slide out of a wall across the platform and push everyone on their lane towards
the open back edge; stay on.

Each block is a sliding gate laid on its side: the gate's door slides along its parent's local y
between -13 and 13, and the parent is turned so that local y runs against the course (-z)."""
import course as c
import _arenas as a

ROUNDS = [1, 2, 3]

HALF_X = 10.0
HALF_Z = 8.0
LANES = 5
BLOCK_LENGTH = 14.0
# Taller than a jump reaches (8 up against gravity 25 is 1.3): nobody waits on top of a block.
BLOCK_HEIGHT = 2.0
# Every lane runs at its own pace, so that the lanes drift in and out of step and no lane stays the
# one to dodge into: each block still sweeps its whole lane once per stroke.
SPEEDS = [4.0, 5.5, 4.6, 6.2, 5.0]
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


def build():
    s = c.Stage("BlockStage", "Block Stage", 90, True)
    s.add(c.box("Platform", [0, -0.5, 0], [2 * HALF_X, 1, 2 * HALF_Z], "Materials/FloorBlue", walkable=False))
    lane = 2 * HALF_X / LANES
    blocks = s.add(c.Node("Blocks"))
    for i in range(LANES):
        x = -HALF_X + lane * (i + 0.5)
        # The blocks meet edge to edge: no seam between two lanes to stand in.
        blocks.add(block("Block %d" % (i + 1), x, lane, SPEEDS[i]))
        # The lane's track beyond the far edge, where the block rests when it is drawn in.
        s.add(c.decor("Track %d" % (i + 1), [x, -0.3, HALF_Z + 12], [lane - 0.4, 0.4, 24], "Materials/DarkGrey"))
    # The housing the blocks come out of: a wall over the lanes, open below at the blocks' height.
    s.add(c.box("Housing", [0, BLOCK_HEIGHT + 0.05 + 1.5, HALF_Z + 12], [2 * HALF_X + 1.2, 3.0, 24],
                "Materials/Wall", walkable=False))
    s.add(c.decor("Housing Stripe", [0, BLOCK_HEIGHT + 3.1, HALF_Z + 0.05], [2 * HALF_X + 1.2, 0.3, 0.2],
                  "Materials/Stripe"))
    # The flanks are open: a bot that drifts along the housing wall to its end drops off the side.
    s.add(a.pillar("Housing Leg W", [-HALF_X - 0.3, HALF_Z + 23], BLOCK_HEIGHT + 0.1, -14.0, 1.2, "Materials/Wall"))
    s.add(a.pillar("Housing Leg E", [HALF_X + 0.3, HALF_Z + 23], BLOCK_HEIGHT + 0.1, -14.0, 1.2, "Materials/Wall"))
    s.checkpoints.add(c.checkpoint("Start", [0, 0.6, 0], [2 * HALF_X - 4, 1, 2 * HALF_Z - 6]))
    a.elimination(s, -8.0, 400.0)
    a.pit(s, 200, -14.0)
    return s
