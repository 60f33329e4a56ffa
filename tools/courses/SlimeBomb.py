"""Slime Bomb: a round arena of slime ringed by bumpers, with gaps in the ring; bombs and bumpers
throw you out of the slime."""
import math

import course as c
import _arenas as a

ROUNDS = [2, 3]

RADIUS = 11.0
BUMPERS = 32
# Gateways to the pit, where one bumper of the ring is left out. Bots run along the course's forward
# and settle against the far arc, straight ahead or at 40 degrees to either side, as their sideways
# drift has them; gateways lie on either side of those points, so the drift carries bots out now and
# then, while a blast can throw anyone through any gap.
GATEWAYS = {2, 5, 15, 16, 26, 29}


def build():
    s = c.Stage("SlimeBomb", "Slime Bomb", 150, True)
    # The whole floor is sticky: everyone moves at the slow speed for as long as they stay on it.
    s.add(c.Node("Slime Floor", pos=[0, -0.5, 0], scale=[2 * RADIUS, 1, 2 * RADIUS], components=[
        c.comp("MeshHolder", mesh="cylinder"), c.comp("MeshRenderer", material="Materials/Obstacles/Slime"),
        c.comp("CylinderCollider"), c.comp("SlowObject"), c.comp("NavSourceMarker")]))
    s.add(c.decor("Rim", [0, -0.75, 0], [2 * RADIUS + 1.2, 0.6, 2 * RADIUS + 1.2], "Materials/FloorViolet",
                  kind="cylinder"))
    bumpers = s.add(c.Node("Bumpers"))
    for i in range(BUMPERS):
        if i in GATEWAYS:
            continue
        t = 2 * math.pi * (i + 0.5) / BUMPERS
        r = RADIUS - 0.9
        bumpers.add(c.prefab("Obstacles/Bumper", "Bumper %d" % (i + 1), [r * math.sin(t), 0, r * math.cos(t)]))
    s.checkpoints.add(c.checkpoint("Start", [0, 0.6, 0], [12, 1, 12]))
    s.add(c.prefab("Obstacles/BombSummoner", "Bomb Summoner", [0, 8, 0]))
    a.elimination(s, -8.0, 400.0)
    a.pit(s, 200, -14.0)
    return s
