"""Guessing Floor: a field of identical tiles over a pit; only a winding trail of them holds. The
bots cannot see the trail either: they follow the tiles others have found, and once the tile next to
the goal is found they all head for the goal."""
import random

import course as c
import _groupa as g

ROUNDS = [1, 2]
COLUMNS, ROWS = 5, 16
STEP = 3.3      # tile pitch (tiles are 3 x 3)
FIRST_ROW_Z = 9.65


def trail(seed=7):
    """An orthogonally connected path from the first row to the last, so the walkable copies of its
    tiles (10 % larger than the tiles) join into one navigable strip."""
    rnd = random.Random(seed)
    col = COLUMNS // 2
    cells = [(0, col)]
    for row in range(1, ROWS):
        # Sometimes wander sideways along the row before stepping forward.
        if rnd.random() < 0.6:
            target = max(0, min(COLUMNS - 1, col + rnd.choice([-2, -1, 1, 2])))
            while col != target:
                col += 1 if target > col else -1
                cells.append((row - 1, col))
        cells.append((row, col))
    return cells


def long_trail():
    """The drawn trail for the first twelve rows, then a last stretch that edges twice towards the
    middle on its way to the far edge: a drawn trail that long can wander into a run of sideways
    steps that nobody finds for minutes."""
    cells = [cell for cell in trail() if cell[0] < 12]
    col = cells[-1][1]
    for row, shift in ((12, 0), (13, 1), (14, 0), (15, 1)):
        if shift:
            col += 1
            cells.append((row - 1, col))
        cells.append((row, col))
    return cells


def build():
    s = c.Stage("GuessingFloor", "Guessing Floor", 150, False)
    g.start(s, "Materials/FloorMint", "Materials/Wall", width=COLUMNS * STEP + 0.5)
    half = (COLUMNS * STEP) / 2
    field_end = FIRST_ROW_Z + (ROWS - 1) * STEP + 1.5
    goal_z0 = field_end + 0.3
    g.canyon(s, "Gorge", 8, goal_z0, half + 0.2, 0, "Materials/Teal")
    # At the field's edge the bots are handed to the trail found so far.
    s.add(c.trigger("ToTrail", [0, 1, 7.2], [2 * half, 2, 1.2], "NavMeshActiveTrigger"))

    solid = set(long_trail())
    path = c.Node("Hidden Path", components=[c.comp("TipToeAdd", goalTransform="Hidden Path/Goal Area")])
    for row in range(ROWS):
        for col in range(COLUMNS):
            x = (col - (COLUMNS - 1) / 2) * STEP
            z = FIRST_ROW_Z + row * STEP
            fields = {"isSolid": (row, col) in solid, "nearGoal": (row, col) in solid and row == ROWS - 1}
            path.add(c.prefab("Obstacles/TipToeTile", "Tile %d-%d" % (row + 1, col + 1), [x, -0.2, z],
                              set={"TipToeObject": fields}))
    # The goal area the bots are sent to (the finish floor is its walkable part).
    path.add(c.Node("Goal Area", pos=[0, 0, goal_z0 + 6], scale=[2 * half - 4, 1, 4]))
    s.add(path)
    g.goal(s, goal_z0, goal_z0 + 12, 0, 2 * half + 0.4, "Materials/FloorMint",
           flag_materials=["Materials/Pink", "Materials/Yellow", "Materials/Cyan", "Materials/Purple"])
    g.pit(s, -10, goal_z0 + 15)
    return s
