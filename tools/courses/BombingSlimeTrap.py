"""Bombing Slime Trap: bombs fall while sticky patches slow everyone down; the far side of the square
is the stickiest, and that is where the bots crowd."""
import course as c
import _arenas as a

ROUNDS = [2, 3]

HALF = 11.0


def build():
    s = c.Stage("BombingSlimeTrap", "Bombing Slime Trap", 90, True)
    s.add(c.box("Platform", [0, -0.5, 0], [2 * HALF, 1, 2 * HALF], "Materials/FloorMint"))
    slime = s.add(c.Node("Slime"))
    # Patches 8 x 8 (the slime template scaled by 2): a full band along the far kerb and a chequer of
    # patches on the way there, so that every route crosses some slime.
    for i, (x, z) in enumerate([(-7.0, 7.0), (0.0, 7.0), (7.0, 7.0), (-4.0, -2.0), (4.0, -5.5)]):
        slime.add(c.prefab("Obstacles/Slime", "Patch %d" % (i + 1), [x, 0, z], scale=[1.75, 1, 1.75]))
    kerbs = s.add(c.Node("Kerbs"))
    a.ring_of_kerbs(kerbs, HALF, HALF, height=0.9, material="Materials/Purple", sides=("N",))
    s.checkpoints.add(c.checkpoint("Start", [0, 0.6, -3.0], [18, 1, 12]))
    s.add(c.prefab("Obstacles/BombSummoner", "Bomb Summoner", [0, 8, 0]))
    for i, (x, z) in enumerate([(-HALF - 1.5, -HALF - 1.5), (HALF + 1.5, -HALF - 1.5),
                                (-HALF - 1.5, HALF + 1.5), (HALF + 1.5, HALF + 1.5)]):
        s.add(a.pillar("Post %d" % (i + 1), [x, z], 3.0, -14.0, 1.2, "Materials/Yellow"))
    a.elimination(s, -8.0, 400.0)
    a.pit(s, 200, -14.0)
    return s
