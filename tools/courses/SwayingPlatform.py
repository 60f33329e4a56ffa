"""Swaying Platform: cross a pit over a row of see-saws; bots wait on each island for a level board.

Each island lies a little below the board before it and reaches a little under that board's far
end, so a board tipped forward comes to rest on the island and its riders step down; a board tipped
back (its near end down, its far end high) is what the bots on the island wait out."""
import course as c
import _groupa as g

ROUNDS = [1, 2]

# Each island lies this far below the pivot of the board before it. A board tipped forward onto its
# island lifts its near end by as much above the island behind it: no higher than a character steps,
# or the bots that reach it then stand against its end.
DROP = 0.3
OVERLAP = 0.6    # how far an island reaches under the far end of the board before it
GAP = 0.3        # the gap between an island and the near end of the next board
ISLAND = 3.6     # island length along the course, overlap included
BOARDS = ["Materials/FloorPink", "Materials/FloorLemon", "Materials/FloorMint", "Materials/FloorViolet",
          "Materials/FloorPink", "Materials/FloorLemon"]
WIDTH = 8.6      # inner width of the walled islands (the boards are 8 wide)


def build():
    s = c.Stage("SwayingPlatform", "Swaying Platform", 150, False)
    g.start(s, "Materials/Sky", "Materials/Wall")
    g.funnel(s, "Funnel", 8.0, 12.0, 0, 7.0, WIDTH / 2, "Materials/Wall")
    s.add(c.box("Approach", [0, -0.5, 10.0], [14, 1, 4], "Materials/Sky"))
    triggers = s.add(c.Node("JumpTriggers"))
    triggers.add(c.trigger("BeforeSeeSaw1", [0, 0.8, 11.2], [WIDTH, 1.6, 1.4], "JumpTrigger",
                           seeSawObjects=["SeeSaw1"]))

    top = 0.0
    z = 12.0 + GAP  # near end of the first board
    for i, material in enumerate(BOARDS):
        pivot_z = z + g.SEESAW_HALF
        g.seesaw(s, "SeeSaw%d" % (i + 1), pivot_z, top)
        far = pivot_z + g.SEESAW_HALF
        top -= DROP
        island0, island1 = far - OVERLAP, far - OVERLAP + ISLAND
        last = i == len(BOARDS) - 1
        if last:
            break
        g.floor(s, "Island%d" % (i + 1), island0, island1, WIDTH + 1.0, top, "Materials/FloorPeach",
                wall_material="Materials/Wall")
        s.checkpoints.add(c.checkpoint("Island%d" % (i + 1), [0, top + 0.6, island1 - 1.2], [WIDTH - 2, 1, 1.6]))
        triggers.add(c.trigger("BeforeSeeSaw%d" % (i + 2), [0, top + 0.8, island1 - 0.8], [WIDTH, 1.6, 1.4],
                               "JumpTrigger", seeSawObjects=["SeeSaw%d" % (i + 2)]))
        z = island1 + GAP

    g.goal(s, far - OVERLAP, far - OVERLAP + 12, top, 14, "Materials/Sky",
           flag_materials=["Materials/Red", "Materials/Yellow", "Materials/Green", "Materials/Purple"])
    g.pit(s, -10, far + 15)
    return s
