"""Parts of the bomb, hammer and slime arenas: fields of funnels that share the crowd out.

A bot in these arenas runs along the course with a sideways drift and stops only against a wall. On an
open floor the whole field ends up in one heap against the far kerb, where one bomb throws half of it
out. Funnels (two low kerbs in a V pointing along the course) catch the bots on their way instead: a bot
that runs into one slides to its point and stays there, so the field waits in small groups, each
further from the next than a blast reaches, and every drop takes a group rather than the crowd.

Not a course itself: build.py skips files whose name starts with an underscore.
"""
import math

import course as c
import _arenas as a

# A blast reaches 6 units; funnel points closer than this to each other would share their blasts.
FUNNEL_SPACING = 6.6


def funnel(name, tip, reach, material, height=0.9, thickness=0.6):
    """A V of two kerbs whose point is at `tip` (x, z) and whose arms reach `reach` back and to each side,
    open towards the start. Returns the node holding both arms."""
    v = c.Node(name, pos=[tip[0], 0, tip[1]])
    length = reach * math.sqrt(2)
    for side, turn in (("West", 45), ("East", -45)):
        dx = -reach / 2 if side == "West" else reach / 2
        v.add(a.kerb(side + " Arm", [dx, height / 2, -reach / 2], [thickness, height, length + thickness / 2],
                     material, walkable=False))
        v.children[-1].rot = [0, turn, 0]
    return v


def funnel_field(parent, tips, reach, material, height=0.9, wide=None):
    """Funnels at each (x, z) of `tips`, named by their order; `wide` maps tips to a larger reach."""
    for i, tip in enumerate(tips):
        r = (wide or {}).get(tuple(tip), reach)
        parent.add(funnel("Funnel %d" % (i + 1), tip, r, material, height))
    return parent


def staggered(rows, columns, spacing_x, spacing_z, z0, shift_odd=True):
    """Tips of a staggered grid: `rows` rows from z0 onwards, `columns` tips each, odd rows shifted by
    half a column."""
    tips = []
    for r in range(rows):
        shift = spacing_x / 2 if (shift_odd and r % 2) else 0.0
        n = columns - (1 if (shift_odd and r % 2) else 0)
        x0 = -(n - 1) * spacing_x / 2
        for k in range(n):
            tips.append((x0 + k * spacing_x, z0 + r * spacing_z))
    return tips


def sawtooth(parent, tips_x, tip_z, reach, material, height=0.9):
    """One row of funnels side by side, their mouths touching: a zigzag kerb that every bot running
    along the course meets, and that parts the field into the funnels' points. `reach` may be one
    value or one per funnel."""
    reaches = reach if isinstance(reach, (list, tuple)) else [reach] * len(tips_x)
    for i, (x, r) in enumerate(zip(tips_x, reaches)):
        parent.add(funnel("Funnel %d" % (i + 1), (x, tip_z), r, material, height))
    return parent


# The boom: a bar on a post beyond the near edge that swings in over the start every turn. Bombs and
# hammers fall only where bots stand, and bots run away from the start; a player who stays there has
# to be put out by something that comes to him.
BOOM_PIVOT_Z = -7.0
BOOM_LENGTH = 9.5
BOOM_SPIN = 24.0
BOOM_HEIGHT = 0.8
BOOM_THICKNESS = 0.6
BOOM_ENTERS = 3.0
HOOK = 1.2


def boom(parent, edge_z, material="Materials/Obstacles/SweeperBar", post_material="Materials/Obstacles/SweeperPost",
         pit_y=-14.0, spin=BOOM_SPIN, length=BOOM_LENGTH, pivot_z=BOOM_PIVOT_Z, enters=BOOM_ENTERS):
    """A one-armed sweeper turning about a post at (0, pivot_z), beyond the floor's near edge at z =
    edge_z. The arm sweeps a lens of the floor round the start once a turn, at a pace one can jump or
    walk away from, and carries whoever it catches round and over the edge. It is turned back so that
    its tip comes over the edge `enters` seconds after GO. Its bar is a box: the autopilot reads box
    colliders of a sweeper to time its jump."""
    over = math.degrees(math.acos(min(1.0, (edge_z - pivot_z) / length)))
    start = -over - spin * enters
    inner = 0.9
    arm = c.Node("Arm", rot=[0, start, 0], components=[
        c.comp("Rigidbody", isKinematic=True),
        c.comp("JumpObject", speedRotate=spin, increaseSpeed=0.0, isIncrease=False),
    ], children=[
        c.Node("Bar", pos=[0, BOOM_HEIGHT, (inner + length) / 2],
               scale=[BOOM_THICKNESS, BOOM_THICKNESS, length - inner],
               components=c.mesh("box", material) + [c.comp("BoxCollider")]),
        # A hook on the leading side of the tip: whoever the bar carries slides outwards along it and
        # would slip off its end before the edge; the hook holds him on to the edge.
        c.Node("Hook", pos=[HOOK / 2, BOOM_HEIGHT, length - BOOM_THICKNESS / 2],
               scale=[HOOK, BOOM_THICKNESS, BOOM_THICKNESS], components=c.mesh("box", post_material) + [c.comp("BoxCollider")]),
        c.Node("Hub", pos=[0, BOOM_HEIGHT, 0], scale=[1.6, 0.8, 1.6],
               components=c.mesh("cylinder", post_material) + [c.comp("CylinderCollider")]),
    ])
    node = parent.add(c.Node("Boom", pos=[0, 0, pivot_z], children=[arm]))
    node.add(a.pillar("Boom Post", [0, 0], BOOM_HEIGHT - 0.4, pit_y, 1.4, post_material))
    return node
