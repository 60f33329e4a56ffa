"""Area Gone: a round solid platform with a low bar sweeping it, over a sunken ring of platforms that
give way; whoever the bar knocks off lands on the ring, where every landing may open the platform (it
comes back three seconds later), and the ring has a bar of its own that carries its riders off the
open outer edge into the pit.

Jump the bar as it comes and stay up top; once down on the ring, every platform you touch is a coin
toss. The bar speeds up, so the round does not wait for anyone.

Bots run forward (north) into a tall backstop along the far side of the top platform and gather
there; the bar drags whoever it catches along the backstop and off its end. The player starts on the
open side, east-south-east of the bar's post near the rim, and the bar comes there first: a player who
stands still is shoved out along its trailing edge and off the rim on its first pass."""
import math

import course as c
import _arenas as a

ROUNDS = [1, 2, 3]

CENTRE = (-6.1, 2.2)   # of the top platform: the player starts south-east of its middle, near the open rim
RADIUS = 9.0          # of the top platform
# The ring lies this far below the top: deeper than the autopilot's floor probe, so that it never
# takes the ring for a place to stand, and the top's side is a wall nobody climbs back up.
RING_Y = -4.0
RING_INNER = RADIUS + 0.3
RING_SPLIT = 12.1
RING_OUTER = 15.0
WALL_HEIGHT = 3.6     # the backstop: higher than a jump from the bar's top
# The bar reaches past the top's rim by more than a contestant's girth, so that nobody finds a resting
# place beyond its end; the backstop stands just outside that reach, on a lip round the top.
REACH = RADIUS + 0.8
WALL_INNER = REACH + 0.25
WALL_THICKNESS = 0.6
LIP_DEPTH = 1.2
ARC = 150.0           # degrees of the top's edge the backstop covers, centred on the far side
# and this much further round on the east, beside the start, so that the crowd's jostle at GO does not
# spill anyone over the rim there before the bar has come
ARC_EAST = 22.0
# At GO one half of the bar points east-south-east, just clear of the start, and turns clockwise seen
# from above: it reaches the player's spot about 3-4 s after GO, before the other half comes round to
# the crowd at the backstop; the spin is slow at first so that the round lasts.
START_HEADING = 102.0
SPEED = 13.0          # the bar's starting spin, degrees per second
INCREASE = 0.02       # added to the spin every frame
CUE_LEAD = 8.0        # degrees the bots' jump cue leads the bar by
BAR_HEIGHT = 0.8
RING_SLANT = 35.0     # degrees the ring's bars trail at their outer end
# The top's bar trails too, in two halves from the post out: a straight bar only carries whoever
# stands still round and round at the same radius, while a slanted one shoves them out to the rim.
TOP_SLANT = 40.0
POST_RADIUS = 0.7
BAR_THICKNESS = 0.6
# Deep, so that nobody who drops through the ring in the first moments is counted out within 3 s.
DROP_OUT = -50.0


def at(r, degrees):
    return (CENTRE[0] + math.sin(math.radians(degrees)) * r, CENTRE[1] + math.cos(math.radians(degrees)) * r)


def backstop(s):
    """Wall segments on a lip that widens the top along the backstop, so that the wall stands clear of
    the bar's end and the floor runs up to its foot with no gap to fall or wedge into."""
    ring = s.add(c.Node("Backstop"))
    count = 32
    step = 360.0 / count
    outer = WALL_INNER + WALL_THICKNESS
    lip_inner = RADIUS - 0.4
    for i in range(count):
        deg = -ARC / 2 + step * (i + 0.5)
        if deg > ARC / 2 + ARC_EAST:
            break
        colour = "Materials/FloorLemon" if i % 2 else "Materials/FloorPink"
        chord = 2 * outer * math.tan(math.pi / count) + 0.05
        x, z = at(WALL_INNER + WALL_THICKNESS / 2, deg)
        ring.add(c.box("Wall%02d" % i, [x, (WALL_HEIGHT - LIP_DEPTH) / 2, z],
                       [chord, WALL_HEIGHT + LIP_DEPTH, WALL_THICKNESS], colour, rot=[0, deg, 0], walkable=False))
        x, z = at((lip_inner + WALL_INNER) / 2, deg)
        ring.add(c.box("Lip%02d" % i, [x, -LIP_DEPTH / 2, z], [chord, LIP_DEPTH, WALL_INNER - lip_inner + 0.02],
                       "Materials/Teal", rot=[0, deg, 0]))


def ring(s):
    """Two bands of give-way platforms round the foot of the top platform."""
    field = s.add(c.Node("Platforms"))
    for band, (r0, r1, count) in enumerate([(RING_INNER, RING_SPLIT - 0.1, 20), (RING_SPLIT, RING_OUTER, 28)]):
        width = 2 * r0 * math.tan(math.pi / count) + 0.02
        for i in range(count):
            deg = 360.0 / count * (i + 0.5 * band)
            x, z = at((r0 + r1) / 2, deg)
            field.add(c.prefab("Obstacles/DisappearPlatform", "Platform %d-%02d" % (band + 1, i + 1),
                               [x, RING_Y - 0.25, z], rot=[0, deg, 0], scale=[width, 0.5, r1 - r0]))


def top_reach():
    """How far along the arm a top half runs so that its trailing end stays within REACH."""
    k = math.tan(math.radians(TOP_SLANT))
    lo, hi = POST_RADIUS, REACH
    for _ in range(40):
        mid = (lo + hi) / 2
        lo, hi = (mid, hi) if math.hypot(mid, (mid - POST_RADIUS) * k) < REACH else (lo, mid)
    return lo


def cue(r0, r1, y, name, slant=0.0, root=0.0):
    """Chance-jump volumes that turn with the bar, just ahead of it, in bands between radii r0 and r1
    (the bar lies along the arm's z; its +z half moves towards +x)."""
    out = []
    steps = max(1, int(round((r1 - r0) / 2.0)))
    for i in range(steps):
        a0 = r0 + (r1 - r0) * i / steps
        a1 = r0 + (r1 - r0) * (i + 1) / steps
        rm = (a0 + a1) / 2
        off = rm * math.tan(math.radians(CUE_LEAD)) - max(0.0, rm - root) * math.tan(math.radians(slant))
        out.append(c.trigger("%sA%d" % (name, i), [off, y + 1.0, rm], [0.5, 2.0, a1 - a0], "ChanceJumpTrigger"))
        out.append(c.trigger("%sB%d" % (name, i), [-off, y + 1.0, -rm], [0.5, 2.0, a1 - a0], "ChanceJumpTrigger"))
    return out


def bar(name, y, r0, r1, side, slant=0.0):
    """A bar on the arm from radius r0 out to r1 on its +z (side 1) or -z half. A slanted bar's outer
    end trails by `slant` degrees, so that whoever it pushes slides out along it instead of riding
    round in front of it for ever."""
    m = "Materials/Obstacles/"
    trail = (r1 - r0) * math.tan(math.radians(slant))
    return c.Node(name, pos=[-side * trail / 2, y + BAR_HEIGHT, side * (r0 + r1) / 2], rot=[0, -slant, 0],
                  scale=[BAR_THICKNESS, BAR_THICKNESS, math.hypot(r1 - r0, trail)],
                  components=c.mesh("box", m + "SweeperBar") + [c.comp("BoxCollider")])


def sweeper():
    """One arm turning about the top platform's middle: a square bar across the top and, on the same
    arm, two lower bars across the ring. At GO the bars lie east to west, north of the start."""
    m = "Materials/Obstacles/"
    top = top_reach()
    arm = c.Node("Arm", components=[
        c.comp("Rigidbody", isKinematic=True),
        c.comp("JumpObject", speedRotate=SPEED, increaseSpeed=INCREASE, isIncrease=True),
    ], children=[
        bar("Bar A", 0.0, POST_RADIUS - 0.1, top, 1, TOP_SLANT),
        bar("Bar B", 0.0, POST_RADIUS - 0.1, top, -1, TOP_SLANT),
        bar("Ring Bar A", RING_Y, RING_INNER - 0.1, RING_OUTER + 0.3, 1, RING_SLANT),
        bar("Ring Bar B", RING_Y, RING_INNER - 0.1, RING_OUTER + 0.3, -1, RING_SLANT),
        c.Node("Post", pos=[0, (BAR_HEIGHT + 0.4) / 2 + 0.1, 0], scale=[1.4, BAR_HEIGHT + 0.6, 1.4],
               components=c.mesh("cylinder", m + "SweeperPost") + [c.comp("CylinderCollider")]),
        c.Node("Cap", pos=[0, BAR_HEIGHT + 0.8, 0], scale=[1.2] * 3, components=c.mesh("sphere", m + "SweeperBar")),
    ] + cue(1.0, top_reach(), 0.0, "Lead", TOP_SLANT, POST_RADIUS - 0.1) + cue(RING_INNER, RING_OUTER, RING_Y, "RingLead"))
    base = c.decor("Base", [0, 0.05, 0], [2.6, 0.1, 2.6], m + "SweeperBase", kind="cylinder")
    return c.Node("Sweeper", pos=[CENTRE[0], 0, CENTRE[1]], rot=[0, START_HEADING, 0], children=[arm, base])


def build():
    s = c.Stage("AreaGone", "Area Gone", 120, True)
    # The field starts round the player, half way between the post and the east edge.
    s.checkpoints.add(c.checkpoint("Start", [0, 0.6, 0], [2, 1, 4]))
    cx, cz = CENTRE
    # The top platform stands on its own column down through the ring: its side is the ring's wall.
    s.add(c.cylinder("Top", [cx, (RING_Y - 1.0) / 2, cz], [2 * RADIUS, 1.0 - RING_Y, 2 * RADIUS], "Materials/Teal"))
    s.add(c.decor("Top Band", [cx, -0.45, cz], [2 * RADIUS + 0.2, 0.9, 2 * RADIUS + 0.2], "Materials/FloorMint",
                  kind="cylinder"))
    backstop(s)
    ring(s)
    s.add(c.decor("Column", [cx, (RING_Y - 1.0 + DROP_OUT) / 2, cz], [6, RING_Y - 1.0 - DROP_OUT, 6], "Materials/Wall",
                  kind="cylinder"))
    s.add(sweeper())
    a.elimination(s, DROP_OUT, 400.0)
    a.pit(s, 300, DROP_OUT - 6)
    return s
