"""Jump Wack: a round platform with a low rim and a bar that sweeps round it, a little faster every
frame; jump the bar as it comes, or be knocked over the rim into the water below."""
import math

import course as c

ROUNDS = [2, 3]

RADIUS = 9.0          # of the platform's top
# Higher than a jump from the bar's top: a contestant lifted onto the wall's top edge would sit out
# the round above the bar.
WALL_HEIGHT = 3.6
ARC = 150.0           # degrees of the edge the wall covers, centred on the far side
SPEED = 24.0          # the bar's starting spin, degrees per second
INCREASE = 0.02      # added to the spin every frame
# The cue that tells a bot the bar is coming leads the bar by this angle: about a third of a second
# at the starting spin, so that the jump's peak meets the bar; the lead in time shrinks as it speeds up.
CUE_LEAD = 8.0
# The platform's middle, where the bar turns: north of the origin, where the player starts, so that
# the bar's post does not stand on the player and the bar comes round to whoever waits there.
CENTRE = (0.0, 3.0)
# How high above the platform the catch round the rim reaches: over the backstop's top, so that
# nothing past the rim, on the wall or beside it, is a place to wait.
CATCH_TOP = WALL_HEIGHT + 1.5


def backstop(s):
    """A tall curved wall along the far side of the platform. Bots run forwards all the time, so they
    gather against it; the rest of the edge is open, and the bar drags whoever it catches along the
    wall and over the open edge."""
    ring = s.add(c.Node("Backstop"))
    count = 32
    step = 360.0 / count
    chord = 2 * RADIUS * math.tan(math.pi / count) + 0.05
    for i in range(count):
        a = -ARC / 2 + step * (i + 0.5)
        if a > ARC / 2:
            break
        x = CENTRE[0] + math.sin(math.radians(a)) * (RADIUS - 0.3)
        z = CENTRE[1] + math.cos(math.radians(a)) * (RADIUS - 0.3)
        ring.add(c.box("Wall%02d" % i, [x, WALL_HEIGHT / 2, z], [chord, WALL_HEIGHT, 0.6],
                       "Materials/FloorLemon" if i % 2 else "Materials/FloorPink", rot=[0, a, 0], walkable=False))


def rim_catch(s):
    """Elimination volumes all round the rim, from below the platform's top to above the backstop.
    Whoever the bar has pushed past the rim is out at once: not left clinging to the rim below the
    bar's reach, nor resting on or beside the wall."""
    ring = s.add(c.Node("RimCatch"))
    count = 24
    step = 360.0 / count
    inner = RADIUS + 0.05
    depth = 4.0
    bottom = -3.4
    chord = 2 * (inner + depth) * math.tan(math.pi / count) + 0.1
    for i in range(count):
        a = step * (i + 0.5)
        r = inner + depth / 2
        x = CENTRE[0] + math.sin(math.radians(a)) * r
        z = CENTRE[1] + math.cos(math.radians(a)) * r
        ring.add(c.Node("Catch%02d" % i, pos=[x, (bottom + CATCH_TOP) / 2, z], rot=[0, a, 0],
                        scale=[chord, CATCH_TOP - bottom, depth],
                        components=[c.comp("BoxCollider", isTrigger=True), c.comp("EliminateObject")]))


def cue():
    """Chance-jump volumes that turn with the bar, just ahead of it."""
    # The bar lies along the arm's z; turning about +y carries its +z half towards +x and its -z
    # half towards -x. Bands of the cue at growing radii keep the lead angle the same along the bar.
    out = []
    bands = [(1.0, 3.0), (3.0, 5.0), (5.0, 7.0), (7.0, 9.2)]
    for i, (r0, r1) in enumerate(bands):
        rm = (r0 + r1) / 2
        off = rm * math.tan(math.radians(CUE_LEAD))
        out.append(c.trigger("LeadA%d" % i, [off, 1.0, rm], [0.5, 2.0, r1 - r0], "ChanceJumpTrigger"))
        out.append(c.trigger("LeadB%d" % i, [-off, 1.0, -rm], [0.5, 2.0, r1 - r0], "ChanceJumpTrigger"))
    return out


def sweeper():
    """The bar and its post, as the kit's sweeper but with a square bar: a flat front reads the same
    from every side and pushes straight. At GO the bar lies east to west, north of the start."""
    m = "Materials/Obstacles/"
    length = 2 * RADIUS - 0.6
    height = 0.8
    thickness = 0.6
    arm = c.Node("Arm", components=[
        c.comp("Rigidbody", isKinematic=True),
        c.comp("JumpObject", speedRotate=SPEED, increaseSpeed=INCREASE, isIncrease=True),
    ], children=[
        c.Node("Bar", pos=[0, height, 0], scale=[thickness, thickness, length],
               components=c.mesh("box", m + "SweeperBar") + [c.comp("BoxCollider")]),
        c.Node("Post", pos=[0, (height + 0.4) / 2 + 0.1, 0], scale=[1.4, height + 0.6, 1.4],
               components=c.mesh("cylinder", m + "SweeperPost") + [c.comp("CylinderCollider")]),
        c.Node("Cap", pos=[0, height + 0.8, 0], scale=[1.2] * 3, components=c.mesh("sphere", m + "SweeperBar")),
    ] + cue())
    base = c.decor("Base", [0, 0.05, 0], [2.6, 0.1, 2.6], m + "SweeperBase", kind="cylinder")
    return c.Node("Sweeper", pos=[CENTRE[0], 0, CENTRE[1]], rot=[0, 90, 0], children=[arm, base])


def build():
    s = c.Stage("JumpWack", "Jump Wack", 120, True)
    # The field starts round the player, between the post and the open south edge.
    s.checkpoints.add(c.checkpoint("Start", [0, 0.6, 0], [5, 1, 2]))
    cx, cz = CENTRE
    s.add(c.cylinder("Platform", [cx, -0.5, cz], [2 * RADIUS, 1, 2 * RADIUS], "Materials/FloorBlue"))
    # A band under the rim, below the top: it marks the edge without being a ledge.
    s.add(c.decor("PlatformRing", [cx, -0.6, cz], [2 * RADIUS + 0.4, 0.8, 2 * RADIUS + 0.4], "Materials/FloorViolet",
                  kind="cylinder"))
    s.add(c.decor("Pillar", [cx, -10, cz], [6, 18, 6], "Materials/FloorViolet", kind="cylinder"))
    backstop(s)
    s.add(sweeper())
    rim_catch(s)
    s.add(c.eliminate("Elimination", [cx, -9, cz], [140, 2, 140]))
    s.add(c.decor("Water", [0, -12, 0], [140, 1, 140], "Materials/Cyan"))
    return s
