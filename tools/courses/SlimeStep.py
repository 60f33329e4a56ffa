"""Slime Step: the slow way or the risky way. The left lane is solid ground under sticky slime; the
right lane is a row of stepping stones over the pit, quick for a good jumper. A low kerb parts the
lanes, with openings so that runners can change their mind."""
import course as c
import _groupa as g

ROUNDS = [1]
HALF = 8.0
Z0, Z1 = 8.0, 58.0


def build():
    s = c.Stage("SlimeStep", "Slime Step", 120, False)
    g.start(s, "Materials/FloorLemon", "Materials/Wall", width=2 * HALF)
    g.canyon(s, "Gorge", Z0, Z1, HALF, 0, "Materials/Green")
    triggers = s.add(c.Node("JumpTriggers"))

    # The slow lane: solid ground covered in slime patches.
    s.add(c.box("SlowLane", [-HALF / 2, -0.5, (Z0 + Z1) / 2], [HALF, 1, Z1 - Z0], "Materials/FloorMint"))
    slime = s.add(c.Node("Slime"))
    z = Z0 + 2.0
    while z < Z1 - 1.5:
        for x in (-6.0, -2.0):
            slime.add(c.prefab("Obstacles/Slime", "Slime %d %d" % (int(z), int(x)), [x, 0, z]))
        z += 4.0
    # The quick lane: stepping stones with a chance-jump volume before every gap.
    stones = s.add(c.Node("Stones"))
    z = Z0
    i = 0
    colours = ["Materials/FloorPink", "Materials/FloorViolet"]
    while z < Z1 - 3:
        g.chance_jump(triggers, "Jump%d" % i, z, 0, HALF - 0.2)
        triggers.children[-1].pos[0] = HALF / 2
        z += 1.3
        stones.add(c.box("Stone%d" % i, [HALF / 2, -0.5, z + 1.25], [HALF - 1.0, 1, 2.5], colours[i % 2]))
        z += 2.5
        i += 1
    g.chance_jump(triggers, "JumpLast", z, 0, HALF - 0.2)
    triggers.children[-1].pos[0] = HALF / 2
    # The kerb between the lanes, broken every few metres.
    for k, zk in enumerate(range(int(Z0) + 4, int(Z1) - 2, 8)):
        s.add(c.box("Kerb%d" % k, [0, 0.3, zk + 2], [0.4, 0.6, 4], "Materials/Wall"))
    # Checkpoints on the slow lane at a third and two thirds of the way, so a fall from the stones late
    # on costs a stretch of the course and not all of it.
    for k in (1, 2):
        s.checkpoints.add(c.checkpoint("Stretch%d" % k, [-HALF / 2, 0.6, Z0 + k * (Z1 - Z0) / 3], [HALF - 2, 1, 3]))
    zg = Z1 if z + 1.3 <= Z1 else z + 1.3
    g.goal(s, zg, zg + 12, 0, 2 * HALF, "Materials/FloorLemon",
           flag_materials=["Materials/Green", "Materials/Lime", "Materials/Yellow", "Materials/Teal"])
    g.pit(s, -10, zg + 15)
    return s
