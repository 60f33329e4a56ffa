"""Slime Bomb: a round arena of slime ringed by bumpers, with gaps in the ring; bombs and bumpers
throw you out of the slime. Funnels on the slime catch the slowed bots in small groups, out of each
other's blasts. The player starts at the near rim, where the ring is open, on a plain pad at the back
of a field spread out ahead, so that the first bombs fall mostly out of reach; a boom beyond the rim
swings in over the start every turn and carries whoever stays there over the rim."""
import math

import course as c
import _arenas as a
import _c2

ROUNDS = [2, 3]

RADIUS = 20.0
# The arena's centre lies ahead of the start, so that the player stands just inside its near rim.
CENTRE_Z = RADIUS - 1.5
BUMPERS = 70
# The near arc, behind the start, has no bumpers; elsewhere a bumper is left out here and there, where
# a bot's drift along the ring carries it out now and then.
OPEN_ARC = 40.0
GATEWAYS = {7, 16, 26, 35, 44, 54, 63}
REACH = 3.0


def _tips():
    def inside(x, z):
        return math.hypot(x, z - CENTRE_Z) < RADIUS - 2.0
    tips = []
    for x, z in _c2.staggered(4, 5, 8.0, 6.5, 6.0):
        if (inside(x, z) and inside(x - REACH, z - REACH) and inside(x + REACH, z - REACH)):
            tips.append((x, z))
    return tips


def build():
    s = c.Stage("SlimeBomb", "Slime Bomb", 150, True)
    # The whole floor is sticky: everyone moves at the slow speed for as long as they stay on it.
    s.add(c.Node("Slime Floor", pos=[0, -0.5, CENTRE_Z], scale=[2 * RADIUS, 1, 2 * RADIUS], components=[
        c.comp("MeshHolder", mesh="cylinder"), c.comp("MeshRenderer", material="Materials/Obstacles/Slime"),
        c.comp("CylinderCollider"), c.comp("SlowObject"), c.comp("NavSourceMarker")]))
    s.add(c.decor("Rim", [0, -0.75, CENTRE_Z], [2 * RADIUS + 1.2, 0.6, 2 * RADIUS + 1.2], "Materials/FloorViolet",
                  kind="cylinder"))
    # The start is a plain pad laid over the slime's near rim: the first steps away from the crowd are
    # quick ones, the rest of the arena is slow.
    s.add(c.box("Start Pad", [0, -0.44, 3.5], [20, 1, 10], "Materials/FloorPeach"))
    bumpers = s.add(c.Node("Bumpers"))
    for i in range(BUMPERS):
        t = 2 * math.pi * (i + 0.5) / BUMPERS
        if i in GATEWAYS or abs(math.degrees(t) - 180.0) < OPEN_ARC:
            continue
        r = RADIUS - 0.9
        bumpers.add(c.prefab("Obstacles/Bumper", "Bumper %d" % (i + 1),
                             [r * math.sin(t), 0, CENTRE_Z + r * math.cos(t)]))
    _c2.funnel_field(s.add(c.Node("Funnels")), _tips(), REACH, "Materials/Pink")
    _c2.boom(s, -1.5)
    s.checkpoints.add(c.checkpoint("Start", [0, 0.6, 5.0], [16, 1, 8]))
    s.add(c.prefab("Obstacles/BombSummoner", "Bomb Summoner", [0, 8, 0]))
    a.elimination(s, -8.0, 400.0)
    a.pit(s, 200, -14.0)
    return s
