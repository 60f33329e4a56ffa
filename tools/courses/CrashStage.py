"""Crash Stage: a pinball corridor. Bumpers kick runners about, loose pillows lie in the way, and
windmills turning about the course axis swing hammers through the corridor."""
import course as c
import _groupa as g

ROUNDS = [1, 2]
HALF = 7.0
Z0, Z1 = 8.0, 66.0
BUMPERS = [(-4.0, 14.0), (3.5, 17.0), (0.0, 21.0), (-3.0, 27.5), (4.0, 30.0), (-4.5, 40.0), (1.0, 43.0),
           (4.5, 47.0), (-1.5, 55.0), (3.0, 58.5)]
PILLOWS = [(-1.0, 24.0), (1.5, 24.3), (2.0, 36.0), (-2.5, 35.6), (0.0, 51.0), (-4.0, 50.5), (4.0, 51.4)]
WINDMILLS = [(33.0, 40), (46.0, -45), (62.0, 50)]


def build():
    s = c.Stage("CrashStage", "Crash Stage", 120, False)
    g.start(s, "Materials/FloorPeach", "Materials/Wall", width=2 * HALF)
    g.floor(s, "Alley", Z0, Z1, 2 * HALF, 0, "Materials/FloorBlue", wall_material="Materials/Wall")
    # Stripes across the floor mark the stretches between the windmills.
    for i, z in enumerate(range(int(Z0) + 6, int(Z1), 6)):
        s.add(c.decor("Stripe%d" % i, [0, 0.01, z], [2 * HALF, 0.02, 0.5], "Materials/Stripe"))
    for i, (x, z) in enumerate(BUMPERS):
        s.add(c.prefab("Obstacles/Bumper", "Bumper%d" % (i + 1), [x, 0, z]))
    for i, (x, z) in enumerate(PILLOWS):
        s.add(c.prefab("Obstacles/Pillow", "Pillow%d" % (i + 1), [x, 0.6, z]))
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
    g.pit(s, -10, Z1 + 15)
    return s
