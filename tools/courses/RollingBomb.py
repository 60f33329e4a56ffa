"""Rolling Bomb: two hills, one after the other; cannons on each crest let bombs go that roll down at
the climbers and blow up a second after they touch someone. The valley between the hills is where
the fallen start again."""
import course as c
import _kitb as k

ROUNDS = [1, 2]

WIDTH = 18.0
CREST = (22.0, 28.0, 4.0)        # first hill's flat top: z from, z to, height
VALLEY = (36.0, 42.0)            # at road level, with a checkpoint
TOP = (60.0, 7.0)                # the second hill's top: z, height
CREST_CANNONS = [-6.0, 0.0, 6.0]
TOP_CANNONS = [-7.0, -3.5, 0.0, 3.5, 7.0]


def bomb_cannon(name, x, y, z):
    # Faces down the slope and tips forwards, so that a bomb let go in the barrel rolls out over the
    # carriage and on down the ramp. The carriage rests on the floor at height y.
    return c.prefab("Obstacles/BombCannon", name, [x, y + 1.6, z + 4.2], rot=[16, 180, 0])


def build():
    s = c.Stage("RollingBomb", "Rolling Bomb", 110, False)
    # No back wall: bombs that roll all the way down drop off behind the start into the pit.
    k.start_pad(s, "Materials/FloorMint", width=WIDTH, length=14, back_wall=False)
    k.rails(s, "StartRails", -7, 7, WIDTH)
    z0, z1, yc = CREST
    v0, v1 = VALLEY
    zt, yt = TOP
    k.ramp(s, "RampUpA", 7.0, z0, 0.0, yc, WIDTH, "Materials/FloorPink")
    s.add(c.box("Crest", [0, yc - 0.5, (z0 + z1) / 2], [WIDTH, 1, z1 - z0], "Materials/FloorLemon"))
    k.rails(s, "CrestRails", z0, z1, WIDTH, y=yc)
    k.ramp(s, "RampDown", z1, v0, yc, 0.0, WIDTH, "Materials/FloorPink")
    s.add(c.box("Valley", [0, -0.5, (v0 + v1) / 2], [WIDTH, 1, v1 - v0], "Materials/FloorLemon"))
    k.rails(s, "ValleyRails", v0, v1, WIDTH)
    s.checkpoints.add(c.checkpoint("Valley", [0, 0.6, (v0 + v1) / 2], [WIDTH - 6, 1, 3]))
    k.ramp(s, "RampUpB", v1, zt, 0.0, yt, WIDTH, "Materials/FloorViolet")

    cannons = s.add(c.Node("Cannons"))
    for i, x in enumerate(CREST_CANNONS):
        cannons.add(bomb_cannon("CrestCannon%d" % (i + 1), x, yc, z1 - 4.6))
    for i, x in enumerate(TOP_CANNONS):
        cannons.add(bomb_cannon("TopCannon%d" % (i + 1), x, yt, zt))
    # The finish, up where the cannons stand; they stand in its first metres, so the arch is further in.
    s.add(c.box("TopApron", [0, yt - 0.5, zt + 3.0], [WIDTH, 1, 6.0], "Materials/FloorMint"))
    k.rails(s, "TopRails", zt, zt + 18, WIDTH, y=yt)
    k.finish(s, zt + 6.0, WIDTH, "Materials/FloorMint", y=yt)
    k.catch(s, -20, zt + 18, y=-14)
    return s
