"""Crash Stage: a pinball corridor. Bumpers kick runners about, walls of loose pillows stand across the
way for the runners to burst through, and windmills turning about the course axis swing hammers
through the corridor."""
import course as c
import _groupa as g

ROUNDS = [1, 2]
HALF = 7.0
Z0, Z1 = 8.0, 112.0
# Bumpers in staggered rows, so that there is no straight lane past them: whoever runs the axis is
# kicked sooner or later.
BUMPERS = [(-4.0, 13.0), (3.5, 16.0), (0.0, 19.5), (-3.0, 30.0), (4.0, 32.5), (-4.5, 43.5), (1.0, 46.0),
           (4.5, 49.5), (-1.5, 62.0), (3.0, 65.0), (-4.0, 67.5), (0.5, 78.0), (-3.5, 81.0), (4.0, 83.5),
           (-1.0, 96.0), (3.5, 99.0), (-4.5, 101.0), (1.5, 112.0), (-3.0, 115.0), (4.5, 117.5)]
# Walls of loose pillows right across the corridor: the first runner to knock one sends the bots that
# have stopped in front of it on to the stretch behind the wall.
PILLOW_WALLS = [24.0, 56.0, 90.0]
PILLOW_W = 1.45
WINDMILLS = [(38.0, 40), (72.0, -45), (106.0, 50)]


def pillow_wall(s, n, z, areas):
    """One row of pillows from wall to wall, every other row shifted by half a pillow, and the area
    behind it that the knocked pillows send the waiting bots to."""
    area = "Areas/AfterPillows%d" % n
    areas.add(c.Node("AfterPillows%d" % n, pos=[0, 0, z + 4.0], scale=[2 * HALF - 3, 1, 3]))
    count = int(2 * HALF // PILLOW_W)
    x0 = -(count - 1) * PILLOW_W / 2 + (PILLOW_W / 4 if n % 2 else -PILLOW_W / 4)
    for k in range(count):
        s.add(c.prefab("Obstacles/Pillow", "Pillow%d-%d" % (n, k + 1), [x0 + k * PILLOW_W, 0.6, z],
                       set={"PillowObject": {"isTrigger": True, "nextAgentTransform": area}}))


def build():
    s = c.Stage("CrashStage", "Crash Stage", 120, False)
    g.start(s, "Materials/FloorPeach", "Materials/Wall", width=2 * HALF)
    g.floor(s, "Alley", Z0, Z1, 2 * HALF, 0, "Materials/FloorBlue", wall_material="Materials/Wall")
    # Stripes across the floor mark the stretches between the windmills.
    for i, z in enumerate(range(int(Z0) + 6, int(Z1), 6)):
        s.add(c.decor("Stripe%d" % i, [0, 0.01, z], [2 * HALF, 0.02, 0.5], "Materials/Stripe"))
    for i, (x, z) in enumerate(BUMPERS):
        s.add(c.prefab("Obstacles/Bumper", "Bumper%d" % (i + 1), [x, 0, z]))
    areas = s.add(c.Node("Areas"))
    for n, z in enumerate(PILLOW_WALLS, start=1):
        pillow_wall(s, n, z, areas)
    for i, (z, speed) in enumerate(WINDMILLS):
        mill = c.prefab("Obstacles/Windmill", "Windmill%d" % (i + 1), [0, 5.6, z])
        s.add(mill)
        # Hammers on arms of their own turning wheel in front of the windmill: kinematic, carried
        # round by the wheel, they sweep the floor at the bottom of every turn.
        hub = s.add(c.Node("Hammers%d" % (i + 1), pos=[0, 5.6, z],
                           components=[c.comp("Rigidbody", isKinematic=True),
                                       c.comp("WindmillObject", speedRotation=speed)]))
        for k, (hx, hy) in enumerate([(0, -4.6), (0, 4.6), (-4.6, 0), (4.6, 0)]):
            hub.add(c.prefab("Obstacles/Hammer", "Hammer%d" % (k + 1), [hx, hy, -0.9],
                             set={"Rigidbody": {"isKinematic": True, "useGravity": False}}))
            hub.add(c.Node("Arm%d" % (k + 1), pos=[hx / 2, hy / 2, -0.9], rot=[0, 0, 90 if hy == 0 else 0],
                           scale=[0.35, 4.2, 0.35], components=c.mesh("box", "Materials/Obstacles/HammerHandle")))
        s.checkpoints.add(c.checkpoint("BeforeMill%d" % (i + 1), [0, 0.6, z - 5.0], [10, 1, 2]))
    g.goal(s, Z1, Z1 + 12, 0, 2 * HALF, "Materials/FloorPeach",
           flag_materials=["Materials/Red", "Materials/Blue", "Materials/Yellow", "Materials/Orange"])
    # The hammers throw runners far over the side walls: the catch volume reaches well beyond them.
    g.pit(s, -30, Z1 + 30, width=180)
    return s
