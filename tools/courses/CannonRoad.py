"""Cannon Road: a walled road that climbs in two stretches, each to a gantry of cannons; their balls
bounce and roll down the road at the climbers, and bumpers on the way knock them about. A flat landing
between the stretches is where the fallen start again."""
import math

import course as c
import _kitb as k

ROUNDS = [1, 2]

WIDTH = 16.0
SLOPE_LENGTH = 55.0
RISE = 7.0
LANDING = 8.0
# The two climbs: where each starts along the road and at what height.
CLIMBS = [(7.0, 0.0), (7.0 + SLOPE_LENGTH + LANDING, RISE)]
LANDING_Z = CLIMBS[0][0] + SLOPE_LENGTH
TOP_Z = CLIMBS[1][0] + SLOPE_LENGTH
TOP_Y = 2 * RISE
# The landing's cannons stand between the top's, so that no line up the road is out of the fire.
GANTRIES = [(LANDING_Z, RISE, [-4.5, -1.5, 1.5, 4.5]), (TOP_Z, TOP_Y, [-6.0, -3.0, 0.0, 3.0, 6.0])]
# Bumpers by their distance up a climb.
BUMPERS = [(10.0, [-4.0, 4.0]), (20.0, [-6.0, 0.0, 6.0]), (30.0, [-3.0, 3.0]), (39.0, [-5.5, 0.0, 5.5]),
           (47.0, [-2.5, 2.5])]
BUMPERS_HIGH = [(8.0, [-5.0, 1.0]), (17.0, [-1.5, 5.5]), (26.0, [-6.0, 0.0, 6.0]), (35.0, [-3.5, 3.5]),
                (43.0, [-5.5, 0.5, 5.5]), (50.0, [-2.0, 3.0])]
STRIPES = [7.0, 15.0, 23.0, 31.0, 39.0, 47.0]
ANGLE = math.degrees(math.atan2(RISE, SLOPE_LENGTH))


def height_at(z):
    """The road's height at z along it."""
    for z0, y0 in reversed(CLIMBS):
        if z >= z0:
            return y0 + min(RISE, RISE * (z - z0) / SLOPE_LENGTH)
    return 0.0


def climb(s, n, z0, y0, floor, bumpers):
    """One climb of the road from (z0, y0), walled, striped and with its bumpers."""
    length = math.hypot(RISE, SLOPE_LENGTH)
    mid = z0 + SLOPE_LENGTH / 2
    # A box turned about x, its top surface from the foot of the climb up to its head.
    s.add(c.box("Ramp%d" % n, [0, y0 + RISE / 2 - 0.5 * math.cos(math.radians(ANGLE)), mid], [WIDTH, 1, length],
                floor, rot=[-ANGLE, 0, 0]))
    for i, d in enumerate(STRIPES):
        z = z0 + d
        s.add(c.decor("Stripe%d_%d" % (n, i + 1), [0, height_at(z) + 0.02, z], [WIDTH, 0.04, 1.0], "Materials/Stripe",
                      rot=[-ANGLE, 0, 0]))
    rails = s.add(c.Node("Rails%d" % n))
    for side, x in (("L", -WIDTH / 2 - 0.3), ("R", WIDTH / 2 + 0.3)):
        rails.add(c.box("Rail%d%s" % (n, side), [x, y0 + RISE / 2 + 0.8, mid], [0.6, 1.6, length], "Materials/Wall",
                        rot=[-ANGLE, 0, 0], walkable=False))
    node = s.add(c.Node("Bumpers%d" % n))
    for d, xs in bumpers:
        z = z0 + d
        for x in xs:
            node.add(c.prefab("Obstacles/Bumper", "Bumper%d_%d_%d" % (n, int(d), int(x * 10)),
                              [x, height_at(z) - 0.1, z], rot=[-ANGLE, 0, 0]))


def gantry(s, n, z, y, xs):
    """A beam over the road at z (road height y) with cannons on it, turned round to fire down the road;
    the barrels reach back over the beam."""
    g = s.add(c.Node("Gantry%d" % n))
    gy = y + 6.6
    g.add(c.box("Beam", [0, gy - 1.8, z + 3.5], [WIDTH + 1.2, 0.6, 3.0], "Materials/FloorViolet", walkable=False))
    for side, x in (("L", -WIDTH / 2 - 0.3), ("R", WIDTH / 2 + 0.3)):
        g.add(c.box("Leg" + side, [x, y + (gy - 1.8 - y) / 2, z + 3.5], [0.8, gy - 1.8 - y, 0.8],
                    "Materials/FloorViolet", walkable=False))
    for i, x in enumerate(xs):
        g.add(c.prefab("Obstacles/Cannon", "Cannon%d" % (i + 1), [x, gy, z - 0.5], rot=[8, 180, 0]))


def build():
    s = c.Stage("CannonRoad", "Cannon Road", 100, False)
    # No back wall: the balls that reach the bottom roll off behind the start into the pit.
    k.start_pad(s, "Materials/FloorLemon", width=WIDTH, length=14, back_wall=False)
    k.rails(s, "RailsLow", -7, CLIMBS[0][0], WIDTH, height=1.2)
    climb(s, 1, CLIMBS[0][0], CLIMBS[0][1], "Materials/FloorPeach", BUMPERS)
    s.add(c.box("Landing", [0, RISE - 0.5, LANDING_Z + LANDING / 2], [WIDTH, 1, LANDING], "Materials/FloorLemon"))
    k.rails(s, "RailsLanding", LANDING_Z, LANDING_Z + LANDING, WIDTH, height=1.6, y=RISE)
    climb(s, 2, CLIMBS[1][0], CLIMBS[1][1], "Materials/FloorPeach", BUMPERS_HIGH)
    # A respawn always puts a runner down at road level, so the checkpoints past the start are on the
    # flat: at the foot of the climb and on the landing, past the landing's gantry. Whoever is knocked
    # off the road climbs again from there.
    s.checkpoints.add(c.checkpoint("RampFoot", [0, 0.6, CLIMBS[0][0] - 1.5], [WIDTH - 4, 1, 2]))
    s.checkpoints.add(c.checkpoint("Landing", [0, RISE + 0.6, LANDING_Z + LANDING - 2.0], [WIDTH - 4, 1, 2]))

    # The finish on top, with the cannons on a gantry over its entrance, firing down the road.
    k.finish(s, TOP_Z, WIDTH, "Materials/FloorLemon", y=TOP_Y)
    k.rails(s, "RailsTop", TOP_Z, TOP_Z + 12, WIDTH, y=TOP_Y)
    for n, (z, y, xs) in enumerate(GANTRIES):
        gantry(s, n + 1, z, y, xs)
    k.catch(s, -20, TOP_Z + 12)
    return s
