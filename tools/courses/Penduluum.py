"""Penduluum: a long bridge under a line of great hammers that swing over and down across it; dash
under a hammer as it rises, or be batted off the bridge."""
import course as c
import _kitb as k

ROUNDS = [1, 2]

WIDTH = 7.0
HUB = 6.4            # hub height over the bridge; the heads sweep down to just over its surface
ARM = 5.0            # from the hub to the middle of a head
HEAD = 6.2           # the heads reach across the bridge: a hammer is passed by timing, not by its side
# (z along the bridge, spin in degrees per second, starting angle). Every hammer turns so that its head
# sweeps along the bridge with the runners and rises away from them: who sets off as a head passes
# runs under it as it rises; who runs into a head coming down behind is batted forwards off the
# bridge. Thirteen hammers, out of step with each other.
HAMMERS = [(13.0, -60.0, 0.0), (22.0, -70.0, 90.0), (31.0, -55.0, 30.0), (40.0, -65.0, 120.0),
           (49.0, -75.0, 60.0), (58.0, -60.0, 150.0), (67.0, -70.0, 20.0), (76.0, -55.0, 100.0),
           (85.0, -65.0, 45.0), (94.0, -75.0, 170.0), (103.0, -60.0, 75.0), (112.0, -70.0, 135.0),
           (121.0, -65.0, 10.0)]
BRIDGE_END = 128.0
M = "Materials/Obstacles/"


def hammer_arm(i, angle):
    """One arm with a hammer head on it, pointing `angle` degrees round the hub. The head carries its
    own kinematic body and the hammer's throw, so that the blast comes from the head that hits."""
    arm = c.Node("Arm%d" % i, rot=[0, 0, angle], children=[
        c.Node("Shaft", pos=[0, -ARM / 2, 0], scale=[0.35, ARM, 0.35],
               components=c.mesh("cylinder", M + "HammerHandle")),
        c.Node("Head", pos=[0, -ARM, 0], rot=[0, 0, 0], components=[
            c.comp("Rigidbody", isKinematic=True), c.comp("HammerObject")], children=[
            c.Node("Block", rot=[0, 90, 90], scale=[1.5, HEAD, 1.5],
                   components=c.mesh("cylinder", M + "HammerHead") + [c.comp("CylinderCollider")]),
            c.Node("BandA", pos=[0, 0, HEAD / 2 - 0.4], rot=[0, 90, 90], scale=[1.56, 0.16, 1.56],
                   components=c.mesh("cylinder", M + "HammerBand")),
            c.Node("BandB", pos=[0, 0, -HEAD / 2 + 0.4], rot=[0, 90, 90], scale=[1.56, 0.16, 1.56],
                   components=c.mesh("cylinder", M + "HammerBand")),
        ]),
    ])
    return arm


def build():
    s = c.Stage("Penduluum", "Penduluum", 90, False)
    k.start_pad(s, "Materials/FloorPink", width=14, length=14)
    s.add(c.box("Bridge", [0, -0.5, (7 + BRIDGE_END) / 2], [WIDTH, 1, BRIDGE_END - 7], "Materials/FloorLemon"))
    # Stripes across the bridge under each hammer mark where the heads come down.
    for i, (z, speed, phase) in enumerate(HAMMERS):
        s.add(c.decor("Stripe%d" % (i + 1), [0, 0.01, z], [WIDTH, 0.04, 2.0], "Materials/Stripe"))
        # The hub turns about the course's side axis (turned 90 degrees): the heads swing along the
        # bridge, down through the runners' path and up over the top.
        s.add(k.spinner("Pendulum%d" % (i + 1), [0, HUB, z], speed, [hammer_arm(1, 0), hammer_arm(2, 180)],
                        turn=90, phase=phase))
        for side, x in (("L", -WIDTH / 2 - 0.8), ("R", WIDTH / 2 + 0.8)):
            s.add(c.decor("Post%d%s" % (i + 1, side), [x, HUB / 2, z], [0.6, HUB + 1, 0.6], "Materials/FloorViolet",
                          kind="cylinder"))
        s.add(c.decor("Beam%d" % (i + 1), [0, HUB + 0.1, z], [WIDTH + 2.2, 0.5, 0.5], "Materials/FloorViolet"))
        s.checkpoints.add(c.checkpoint("After%d" % (i + 1), [0, 0.6, z + 4.5], [WIDTH - 2, 1, 1.5]))
    # Knee-high rails keep a drifting runner on the bridge; a hammer's blow throws over them.
    k.rails(s, "Rails", 7, BRIDGE_END, WIDTH, height=0.7, material="Materials/FloorViolet")
    k.finish(s, BRIDGE_END, 14, "Materials/FloorPink")
    k.catch(s, -10, BRIDGE_END + 12)
    s.add(c.decor("Water", [0, -11.5, (BRIDGE_END + 2) / 2], [240, 0.5, BRIDGE_END + 230], "Materials/Cyan"))
    return s
