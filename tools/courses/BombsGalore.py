"""Bomb's Galore: bombs drop at the bots' feet on a wide platform whose low kerbs stop a walker but
not a blast."""
import course as c
import _arenas as a

ROUNDS = [2, 3]

HALF_X = 13.0
HALF_Z = 7.0


def build():
    s = c.Stage("BombsGalore", "Bomb's Galore", 90, True)
    s.add(c.box("Platform", [0, -0.5, 0], [2 * HALF_X, 1, 2 * HALF_Z], "Materials/FloorViolet"))
    # Stripes across the platform, for the eye only.
    for i, x in enumerate([-8.0, 0.0, 8.0]):
        s.add(c.decor("Stripe %d" % (i + 1), [x, 0.01, 0], [2.0, 0.02, 2 * HALF_Z], "Materials/FloorLemon"))
    kerbs = s.add(c.Node("Kerbs"))
    # Only the far side has a kerb: the other edges are open.
    a.ring_of_kerbs(kerbs, HALF_X, HALF_Z, height=0.9, material="Materials/Orange", sides=("N",))
    # Bots run along the course's forward and gather at the far kerb, where the bombs find them; the
    # start covers most of the platform, so nobody starts out of reach of the blasts.
    s.checkpoints.add(c.checkpoint("Start", [0, 0.6, 0], [2 * HALF_X - 4, 1, 2 * HALF_Z - 4]))
    s.add(c.prefab("Obstacles/BombSummoner", "Bomb Summoner", [0, 8, 0]))
    for i, (x, z) in enumerate([(-HALF_X - 1.5, -HALF_Z - 1.5), (HALF_X + 1.5, -HALF_Z - 1.5),
                                (-HALF_X - 1.5, HALF_Z + 1.5), (HALF_X + 1.5, HALF_Z + 1.5)]):
        s.add(a.pillar("Post %d" % (i + 1), [x, z], 3.0, -14.0, 1.2, "Materials/Red"))
    a.elimination(s, -8.0, 400.0)
    a.pit(s, 200, -14.0)
    return s
