"""Collect Coin: a walled coin arena with bumpers. Three coins win the final; so does holding one when
the last coin goes. The field starts together at the south wall, and a band of sticky mud lies between
it and the coins, which are spread far apart over the north of the arena: nobody gets a coin early,
and the third one takes a run across the field."""
import course as c
import _arenas as a

ROUNDS = [3]

HALF_X = 20.0
Z0, Z1 = -5.0, 66.0
# The mud: a band right across the arena, MUD_ROWS patches deep.
MUD_Z = 7.0
MUD_ROWS = 4
PATCH = 4.0  # a slime patch is 4 by 4


def coin_positions():
    """Twelve coins in three rows of four, 10 apart across and 15 along, so that no two lie close together."""
    rows = [(31.0, (-15.0, -5.0, 5.0, 15.0)), (46.0, (-15.0, -5.0, 5.0, 15.0)), (61.0, (-15.0, -5.0, 5.0, 15.0))]
    return [(x, z) for z, xs in rows for x in xs]


def build():
    s = c.Stage("CollectCoin", "Collect Coin", 90, False)
    s.add(c.box("Arena", [0, -0.5, (Z0 + Z1) / 2], [2 * HALF_X, 1, Z1 - Z0], "Materials/FloorLemon"))
    # Rings of darker floor mark where the coins lie.
    for i, (x, z) in enumerate(coin_positions()):
        s.add(c.decor("Ring %d" % (i + 1), [x, 0.01, z], [3.0, 0.02, 3.0], "Materials/FloorPeach", kind="cylinder"))
    walls = s.add(c.Node("Walls", pos=[0, 0, (Z0 + Z1) / 2]))
    # The walls are part of the walkable build, so that the bots' paths keep clear of them.
    a.ring_of_kerbs(walls, HALF_X, (Z1 - Z0) / 2, height=1.2, thickness=0.8, material="Materials/Blue",
                    walkable=True)

    mud = s.add(c.Node("Mud"))
    for row in range(MUD_ROWS):
        for col in range(int(2 * HALF_X // PATCH)):
            mud.add(c.prefab("Obstacles/Slime", "Mud %d-%d" % (row + 1, col + 1),
                             [-HALF_X + PATCH / 2 + col * PATCH, 0, MUD_Z + PATCH / 2 + row * PATCH]))

    # The whole field lines up along the south wall, the player in its middle at the origin.
    s.checkpoints.add(c.checkpoint("Start", [0, 0.6, 0], [2 * HALF_X - 8, 1, 3]))
    s.add(a.chase_trigger("CoinHunt", [0, 1.5, 0], [2 * HALF_X - 4, 3, 5]))

    coins = s.add(c.Node("Coins"))
    names = []
    for i, (x, z) in enumerate(coin_positions()):
        names.append("Coins/Coin %d" % (i + 1))
        coins.add(c.prefab("Obstacles/Coin", "Coin %d" % (i + 1), [x, 0, z]))
    coins.components.append(c.comp("CoinRandom", coinObjects=names))

    bumpers = s.add(c.Node("Bumpers"))
    for i, (x, z) in enumerate([(-10.0, 26.5), (0.0, 26.5), (10.0, 26.5), (-10.0, 38.5), (10.0, 38.5),
                                (0.0, 53.5), (-15.0, 53.5), (15.0, 53.5)]):
        bumpers.add(c.prefab("Obstacles/Bumper", "Bumper %d" % (i + 1), [x, 0, z]))

    s.add(c.death("Death", [0, -8, 30.0], [160, 2, 200]))
    a.pit(s, 200, -14.0)
    return s
