"""Jump Wack: a round platform with a low rim and a bar that sweeps round it, a little faster every
frame; jump the bar as it comes, or be knocked over the rim into the water below."""
import math

import course as c
import _kitb as k

ROUNDS = [2, 3]

RADIUS = 9.0          # of the platform's top
# Higher than a jump from the bar's top: a contestant lifted onto the wall's top edge would sit out
# the round above the bar.
WALL_HEIGHT = 3.6
ARC = 120.0           # degrees of the edge the wall covers, centred on the far side
SPEED = 60.0          # the bar's starting spin, degrees per second
INCREASE = 0.025      # added to the spin every frame
# The cue that tells a bot the bar is coming leads the bar by this angle: about a third of a second
# at the starting spin, so that the jump's peak meets the bar; the lead in time shrinks as it speeds up.
CUE_LEAD = 20.0


def backstop(s):
    """A tall curved wall along the far side of the platform. Bots run forwards all the time, so they
    gather against it; the rest of the edge is open, and the bar drags whoever it catches along the
    wall and over the open edge."""
    ring = s.add(c.Node("Backstop"))
    count = 32
    step = 360.0 / count
    chord = 2 * (RADIUS + 0.6) * math.tan(math.pi / count) + 0.05
    for i in range(count):
        a = -ARC / 2 + step * (i + 0.5)
        if a > ARC / 2:
            break
        x = math.sin(math.radians(a)) * (RADIUS + 0.3)
        z = math.cos(math.radians(a)) * (RADIUS + 0.3)
        ring.add(c.box("Wall%02d" % i, [x, WALL_HEIGHT / 2, z], [chord, WALL_HEIGHT, 0.6],
                       "Materials/FloorLemon" if i % 2 else "Materials/FloorPink", rot=[0, a, 0], walkable=False))


def rim_catch(s):
    """Elimination volumes hugging the open edge just below the platform's top. Whoever the bar has
    knocked over the edge is out at once, not left clinging to the rim below the bar's reach."""
    ring = s.add(c.Node("RimCatch"))
    count = 24
    step = 360.0 / count
    inner = RADIUS + 0.05
    depth = 3.0
    chord = 2 * (inner + depth) * math.tan(math.pi / count) + 0.1
    for i in range(count):
        a = step * (i + 0.5)
        r = inner + depth / 2
        x = math.sin(math.radians(a)) * r
        z = math.cos(math.radians(a)) * r
        ring.add(c.Node("Catch%02d" % i, pos=[x, -1.9, z], rot=[0, a, 0], scale=[chord, 3.0, depth],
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


def build():
    s = c.Stage("JumpWack", "Jump Wack", 120, True)
    s.checkpoints.add(c.checkpoint("Start", [0, 0.6, -2.2], [3, 1, 1.5]))
    s.add(c.cylinder("Platform", [0, -0.5, 0], [2 * RADIUS, 1, 2 * RADIUS], "Materials/FloorBlue"))
    s.add(c.decor("PlatformRing", [0, -0.45, 0], [2 * RADIUS + 1.4, 0.8, 2 * RADIUS + 1.4], "Materials/FloorViolet",
                  kind="cylinder"))
    s.add(c.decor("Pillar", [0, -10, 0], [6, 18, 6], "Materials/FloorViolet", kind="cylinder"))
    backstop(s)
    s.add(k.sweeper("Sweeper", [0, 0, 0], 2 * RADIUS - 0.6, SPEED, INCREASE, children=cue()))
    rim_catch(s)
    s.add(c.eliminate("Elimination", [0, -9, 0], [140, 2, 140]))
    s.add(c.decor("Water", [0, -12, 0], [140, 1, 140], "Materials/Cyan"))
    return s
