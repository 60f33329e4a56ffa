"""Rolling Bomb: a road over three hills to a fourth, the highest; cannons on each crest let bombs go
that roll down at the climbers and blow up a second after they touch someone. The valleys between the
hills are where the fallen start again."""
import course as c
import _kitb as k

ROUNDS = [1, 2]

WIDTH = 18.0
# The hills before the top, one after the other: (length of the climb, crest length, crest height,
# length of the way down, crest cannons across the road). Each is followed by a valley at road level.
HILLS = [
    (15.0, 6.0, 4.0, 8.0, [-6.0, 0.0, 6.0]),
    (15.0, 6.0, 5.0, 9.0, [-7.0, -2.5, 2.5, 7.0]),
    (15.0, 6.0, 5.5, 9.0, [-6.0, 0.0, 6.0]),
]
VALLEY = 6.0
TOP_CLIMB = 18.0
TOP_Y = 7.0
TOP_CANNONS = [-7.0, -3.5, 0.0, 3.5, 7.0]
FLOORS = ["Materials/FloorPink", "Materials/FloorViolet"]


def bomb_cannon(name, x, y, z):
    # Faces down the slope and tips forwards, so that a bomb let go in the barrel rolls out over the
    # carriage and on down the ramp. The carriage rests on the floor at height y.
    return c.prefab("Obstacles/BombCannon", name, [x, y + 1.6, z + 4.2], rot=[16, 180, 0])


def build():
    s = c.Stage("RollingBomb", "Rolling Bomb", 110, False)
    # No back wall: bombs that roll all the way down drop off behind the start into the pit.
    k.start_pad(s, "Materials/FloorMint", width=WIDTH, length=14, back_wall=False)
    k.rails(s, "StartRails", -7, 7, WIDTH)
    cannons = s.add(c.Node("Cannons"))
    z = 7.0
    for h, (up, crest, yc, down, xs) in enumerate(HILLS):
        n = h + 1
        z0, z1 = z + up, z + up + crest
        v0, v1 = z1 + down, z1 + down + VALLEY
        k.ramp(s, "RampUp%d" % n, z, z0, 0.0, yc, WIDTH, FLOORS[h % 2])
        s.add(c.box("Crest%d" % n, [0, yc - 0.5, (z0 + z1) / 2], [WIDTH, 1, crest], "Materials/FloorLemon"))
        k.rails(s, "CrestRails%d" % n, z0, z1, WIDTH, y=yc)
        k.ramp(s, "RampDown%d" % n, z1, v0, yc, 0.0, WIDTH, FLOORS[h % 2])
        s.add(c.box("Valley%d" % n, [0, -0.5, (v0 + v1) / 2], [WIDTH, 1, VALLEY], "Materials/FloorLemon"))
        k.rails(s, "ValleyRails%d" % n, v0, v1, WIDTH)
        s.checkpoints.add(c.checkpoint("Valley%d" % n, [0, 0.6, (v0 + v1) / 2], [WIDTH - 6, 1, 3]))
        for i, x in enumerate(xs):
            cannons.add(bomb_cannon("CrestCannon%d_%d" % (n, i + 1), x, yc, z1 - 4.6))
        z = v1
    zt = z + TOP_CLIMB
    k.ramp(s, "RampUpTop", z, zt, 0.0, TOP_Y, WIDTH, FLOORS[len(HILLS) % 2])
    for i, x in enumerate(TOP_CANNONS):
        cannons.add(bomb_cannon("TopCannon%d" % (i + 1), x, TOP_Y, zt))
    # The finish, up where the cannons stand; they stand in its first metres, so the arch is further in.
    s.add(c.box("TopApron", [0, TOP_Y - 0.5, zt + 3.0], [WIDTH, 1, 6.0], "Materials/FloorMint"))
    k.rails(s, "TopRails", zt, zt + 18, WIDTH, y=TOP_Y)
    k.finish(s, zt + 6.0, WIDTH, "Materials/FloorMint", y=TOP_Y)
    k.catch(s, -20, zt + 18, y=-14)
    return s
