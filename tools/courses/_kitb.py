"""Pieces shared by the rotating, gate, cannon and pendulum courses: a start pad, a finish with its goal
arch, side rails and the catch volumes under a course. Every course here runs along +z from a start
pad centred on the origin, so the pieces take z positions and widths along that line."""
import math

import course as c

WALL = "Materials/Wall"


def start_pad(s, material, width=14, length=14, z=0.0, spawn=(10, 10), back_wall=True):
    """The pad the field starts on, with the first checkpoint over it."""
    s.checkpoints.add(c.checkpoint("Start", [0, 0.6, z], [spawn[0], 1, spawn[1]]))
    s.add(c.box("StartPad", [0, -0.5, z], [width, 1, length], material))
    # A low back wall, so that nobody who drifts backwards at the start falls off behind.
    if back_wall:
        s.add(c.box("StartBackWall", [0, 0.6, z - length / 2 - 0.3], [width, 1.2, 0.6], WALL, walkable=False))


def finish(s, z, width, material, length=12.0, y=0.0):
    """A finish floor from z to z + length with the goal area and a gold arch at its entrance."""
    s.add(c.box("Finish", [0, y - 0.5, z + length / 2], [width, 1, length], material))
    g = s.add(c.Node("Goal"))
    inner = width  # the whole floor: a runner along a rail must not skirt the goal
    # Tall and up to the back wall: whoever is thrown in over the arch lands in it as well.
    g.add(c.goal("GoalArea", [0, y + 3.0, z + length / 2 + 1.5], [inner, 6, length - 3]))
    g.add(c.decor("GoalMat", [0, y + 0.03, z + length / 2 + 1.5], [inner, 0.06, length - 5],
                  "Materials/Obstacles/GoalArea"))
    g.add(c.decor("ArchTop", [0, y + 5.0, z + 2], [width - 0.4, 0.8, 0.8], "Materials/Goal"))
    g.add(c.decor("ArchLeft", [-width / 2 + 0.6, y + 2.5, z + 2], [0.8, 5.0, 0.8], "Materials/Goal"))
    g.add(c.decor("ArchRight", [width / 2 - 0.6, y + 2.5, z + 2], [0.8, 5.0, 0.8], "Materials/Goal"))
    # The far end is closed, so that the goal catches a runner who does not stop.
    s.add(c.box("FinishBackWall", [0, y + 1.0, z + length + 0.3], [width, 2, 0.6], WALL, walkable=False))


def rails(s, name, z0, z1, width, height=1.2, y=0.0, material=WALL):
    """Low walls on both sides of a stretch from z0 to z1 of a course `width` wide."""
    n = s.add(c.Node(name))
    length = z1 - z0
    for side, x in (("L", -width / 2 - 0.3), ("R", width / 2 + 0.3)):
        n.add(c.box(name + side, [x, y + height / 2, (z0 + z1) / 2], [0.6, height, length], material,
                    walkable=False))
    return n


def catch(s, z0, z1, width=240.0, y=-12.0, pit="Materials/Pit"):
    """The death volume under the whole course, wide enough for anyone thrown far to the side, and a
    dark pit floor below it so that the drop reads as a drop."""
    length = z1 - z0 + 160
    zc = (z0 + z1) / 2
    s.add(c.death("Death", [0, y, zc], [width, 2, length]))
    s.add(c.decor("PitFloor", [0, y - 6, zc], [width, 1, length], pit))


def sweeper(name, pos, length, speed, increase=0.0, height=0.8, thickness=0.6, post=1.4, children=None,
            rot=None):
    """A bar that spins about a post, as the Sweeper obstacle but of any length and spin, and with room
    for volumes that turn with the bar (`children`, in the arm's frame: the bar lies along z)."""
    m = "Materials/Obstacles/"
    arm = c.Node("Arm", components=[
        c.comp("Rigidbody", isKinematic=True),
        c.comp("JumpObject", speedRotate=speed, increaseSpeed=increase, isIncrease=increase > 0),
    ], children=[
        c.Node("Bar", pos=[0, height, 0], rot=[90, 0, 0], scale=[thickness, length, thickness],
               components=c.mesh("cylinder", m + "SweeperBar") + [c.comp("CylinderCollider")]),
        c.Node("Post", pos=[0, (height + 0.4) / 2 + 0.1, 0], scale=[post, height + 0.6, post],
               components=c.mesh("cylinder", m + "SweeperPost") + [c.comp("CylinderCollider")]),
        c.Node("Cap", pos=[0, height + 0.8, 0], scale=[post * 0.85] * 3,
               components=c.mesh("sphere", m + "SweeperBar")),
        c.Node("TipA", pos=[0, height, length / 2], scale=[thickness * 1.5] * 3,
               components=c.mesh("sphere", m + "SweeperPost")),
        c.Node("TipB", pos=[0, height, -length / 2], scale=[thickness * 1.5] * 3,
               components=c.mesh("sphere", m + "SweeperPost")),
    ] + list(children or []))
    base = c.decor("Base", [0, 0.05, 0], [post * 1.9, 0.1, post * 1.9], m + "SweeperBase", kind="cylinder")
    return c.Node(name, pos=pos, rot=rot, children=[arm, base])


def disc(name, pos, radius, material, spin, thickness=1.0):
    """A round platform turning about its axis at `spin` degrees per second; it carries riders."""
    n = c.Node(name, pos=pos, scale=[2 * radius, thickness, 2 * radius], components=c.mesh("cylinder", material) + [
        c.comp("CylinderCollider"),
        c.comp("Rigidbody", isKinematic=True, useGravity=False),
        c.comp("MovingPlatform", speed=0.0, angularSpeed=spin),
        c.comp("NavSourceMarker"),
    ])
    n.add(c.Node("From"), c.Node("To"))
    return n


def windmill(name, pos, phase=0.0, turn=0.0):
    """The windmill obstacle with its hub at `pos`, its blades turned `phase` degrees to start with and
    its face turned `turn` degrees about the vertical (0: it turns across the course)."""
    return c.prefab("Obstacles/Windmill", name, pos, rot=[0, turn, phase])


def spinner(name, pos, speed, arms, turn=0.0, phase=0.0):
    """A hub that turns `speed` degrees per second about its own z, carrying `arms` (nodes in its frame).
    Kinematic, so that it shoves whoever is in the way and carries nobody off."""
    return c.Node(name, pos=pos, rot=[0, turn, phase], children=[c.Node("Rotor", components=[
        c.comp("Rigidbody", isKinematic=True), c.comp("WindmillObject", speedRotation=speed)], children=arms)])


def ramp(s, name, z0, z1, y0, y1, width, material, rail_height=1.6):
    """A straight ramp from (z0, height y0) to (z1, height y1), walled on both sides. Returns its pitch
    in degrees (positive uphill along +z)."""
    angle = math.degrees(math.atan2(y1 - y0, z1 - z0))
    length = math.hypot(y1 - y0, z1 - z0)
    zc, yc = (z0 + z1) / 2, (y0 + y1) / 2
    s.add(c.box(name, [0, yc - 0.5 * math.cos(math.radians(angle)), zc], [width, 1, length], material,
                rot=[-angle, 0, 0]))
    rails = s.add(c.Node(name + "Rails"))
    for side, x in (("L", -width / 2 - 0.3), ("R", width / 2 + 0.3)):
        rails.add(c.box(name + "Rail" + side, [x, yc + rail_height / 2, zc], [0.6, rail_height, length], WALL,
                        rot=[-angle, 0, 0], walkable=False))
    return angle


def funnel(s, name, z0, z1, wide, narrow, height=1.2):
    """Two walls that lead from a pad `wide` across at z0 to a path `narrow` across at z1."""
    n = s.add(c.Node(name))
    dz = z1 - z0
    dx = (wide - narrow) / 2
    angle = math.degrees(math.atan2(dx, dz))
    length = math.hypot(dx, dz)
    for side, sign in (("L", -1), ("R", 1)):
        x = sign * (wide + narrow) / 4 + sign * 0.3
        n.add(c.box(name + side, [x, height / 2, (z0 + z1) / 2], [0.6, height, length], WALL,
                    rot=[0, -sign * angle, 0], walkable=False))
    return n
