"""Cannon Road: a walled road that climbs to a gantry of cannons; their balls bounce and roll down the
road at the climbers, and bumpers on the way knock them about."""
import math

import course as c
import _kitb as k

ROUNDS = [1, 2]

WIDTH = 16.0
SLOPE_START = 7.0
SLOPE_LENGTH = 48.0
RISE = 7.0
TOP_Z = SLOPE_START + SLOPE_LENGTH
CANNONS = [-6.0, -3.0, 0.0, 3.0, 6.0]
BUMPERS = [(17.0, [-4.0, 4.0]), (27.0, [-6.0, 0.0, 6.0]), (37.0, [-3.0, 3.0]), (46.0, [-5.5, 0.0, 5.5])]


def height_at(z):
    return RISE * (z - SLOPE_START) / SLOPE_LENGTH


def build():
    s = c.Stage("CannonRoad", "Cannon Road", 100, False)
    # No back wall: the balls that reach the bottom roll off behind the start into the pit.
    k.start_pad(s, "Materials/FloorLemon", width=WIDTH, length=14, back_wall=False)
    angle = math.degrees(math.atan2(RISE, SLOPE_LENGTH))
    length = math.hypot(RISE, SLOPE_LENGTH)
    mid = SLOPE_START + SLOPE_LENGTH / 2
    # The ramp: a box turned about x, its top surface from the start pad up to the finish.
    s.add(c.box("Ramp", [0, RISE / 2 - 0.5 * math.cos(math.radians(angle)), mid], [WIDTH, 1, length],
                "Materials/FloorPeach", rot=[-angle, 0, 0]))
    for i, z in enumerate([14.0, 22.0, 30.0, 38.0, 46.0]):
        s.add(c.decor("Stripe%d" % (i + 1), [0, height_at(z) + 0.02, z], [WIDTH, 0.04, 1.0], "Materials/Stripe",
                      rot=[-angle, 0, 0]))
    k.rails(s, "RailsLow", -7, SLOPE_START, WIDTH, height=1.2)
    rails = s.add(c.Node("Rails"))
    for side, x in (("L", -WIDTH / 2 - 0.3), ("R", WIDTH / 2 + 0.3)):
        rails.add(c.box("Rail" + side, [x, RISE / 2 + 0.8, mid], [0.6, 1.6, length], "Materials/Wall",
                        rot=[-angle, 0, 0], walkable=False))

    bumpers = s.add(c.Node("Bumpers"))
    for zb, xs in BUMPERS:
        for x in xs:
            bumpers.add(c.prefab("Obstacles/Bumper", "Bumper%d_%d" % (int(zb), int(x * 10)),
                                 [x, height_at(zb) - 0.1, zb], rot=[-angle, 0, 0]))
    # A respawn always puts a runner down at road level, so the only checkpoint past the start is at
    # the foot of the climb: whoever is knocked off the road climbs again from there.
    s.checkpoints.add(c.checkpoint("RampFoot", [0, 0.6, SLOPE_START - 1.5], [WIDTH - 4, 1, 2]))

    # The finish on top, with the cannons on a gantry over its entrance, firing down the road.
    k.finish(s, TOP_Z, WIDTH, "Materials/FloorLemon", y=RISE)
    k.rails(s, "RailsTop", TOP_Z, TOP_Z + 12, WIDTH, y=RISE)
    gantry = s.add(c.Node("Gantry"))
    gy = RISE + 6.6
    gantry.add(c.box("Beam", [0, gy - 1.8, TOP_Z + 3.5], [WIDTH + 1.2, 0.6, 3.0], "Materials/FloorViolet",
                     walkable=False))
    for side, x in (("L", -WIDTH / 2 - 0.3), ("R", WIDTH / 2 + 0.3)):
        gantry.add(c.box("Leg" + side, [x, RISE + (gy - 1.8 - RISE) / 2, TOP_Z + 3.5], [0.8, gy - 1.8 - RISE, 0.8],
                         "Materials/FloorViolet", walkable=False))
    for i, x in enumerate(CANNONS):
        # Turned round to face down the road; the barrel reaches back over the beam.
        gantry.add(c.prefab("Obstacles/Cannon", "Cannon%d" % (i + 1), [x, gy, TOP_Z - 0.5], rot=[8, 180, 0]))
    k.catch(s, -20, TOP_Z + 12)
    return s
