"""Collect Coin: a walled coin arena with bumpers. Three coins win the final; so does holding one when
the last coin goes."""
import math

import course as c
import _arenas as a

ROUNDS = [3]

HALF = 13.0


def coin_positions():
    """Twelve coins: eight on an outer ring, four on an inner one turned by 45 degrees."""
    out = []
    for i in range(8):
        t = math.radians(22.5 + 45 * i)
        out.append((8.5 * math.sin(t), 1.0 + 8.5 * math.cos(t)))
    for i in range(4):
        t = math.radians(45 + 90 * i)
        out.append((3.5 * math.sin(t), 1.0 + 3.5 * math.cos(t)))
    return out


def build():
    s = c.Stage("CollectCoin", "Collect Coin", 90, False)
    s.add(c.box("Arena", [0, -0.5, 0], [2 * HALF, 1, 2 * HALF], "Materials/FloorLemon"))
    # A ring of darker floor marks where the outer coins lie.
    s.add(c.decor("Ring", [0, 0.01, 1.0], [17.0, 0.02, 17.0], "Materials/FloorPeach", kind="cylinder"))
    walls = s.add(c.Node("Walls"))
    # The walls are part of the walkable build, so that the bots' paths keep clear of them.
    a.ring_of_kerbs(walls, HALF, HALF, height=1.2, thickness=0.8, material="Materials/Blue", walkable=True)

    s.checkpoints.add(c.checkpoint("Start", [0, 0.6, -10.0], [14, 1, 3]))
    s.add(a.chase_trigger("CoinHunt", [0, 1.5, -10.0], [18, 3, 5]))

    coins = s.add(c.Node("Coins"))
    names = []
    for i, (x, z) in enumerate(coin_positions()):
        names.append("Coins/Coin %d" % (i + 1))
        coins.add(c.prefab("Obstacles/Coin", "Coin %d" % (i + 1), [x, 0, z]))
    coins.components.append(c.comp("CoinRandom", coinObjects=names))

    bumpers = s.add(c.Node("Bumpers"))
    for i, (x, z) in enumerate([(0, 1.0), (-9.5, 10.5), (9.5, 10.5), (-9.5, -5.5), (9.5, -5.5),
                                (-5.5, 5.0), (5.5, 5.0)]):
        bumpers.add(c.prefab("Obstacles/Bumper", "Bumper %d" % (i + 1), [x, 0, z]))

    s.add(c.death("Death", [0, -8, 0], [120, 2, 120]))
    a.pit(s, 120, -14.0)
    return s
