"""Gate Crash: seven rows of sliding gates across a walled road; each gate slides up and down on its own
beat, and a runner slips through under a raised slab or over a sunken one."""
import course as c
import _kitb as k

ROUNDS = [1, 2]

WIDTH = 21.0          # five gates of 4.2 side by side
PITCH = 4.2
ROWS = [14.0 + 14.0 * i for i in range(7)]
FINISH = ROWS[-1] + 10.0
TILES = ["Materials/FloorViolet", "Materials/FloorLemon"]


def build():
    s = c.Stage("GateCrash", "Gate Crash", 100, False)
    k.start_pad(s, "Materials/FloorBlue", width=WIDTH, length=14)
    road = s.add(c.Node("Road"))
    # The road between the start and the finish, in bands of alternating colour around each row.
    z = 7.0
    for i, row in enumerate(ROWS + [FINISH]):
        end = row if row == FINISH else row + 4
        road.add(c.box("Band%d" % (i + 1), [0, -0.5, (z + end) / 2], [WIDTH, 1, end - z], TILES[i % 2]))
        z = end
    k.rails(s, "Rails", -7, FINISH + 12, WIDTH, height=1.6)

    gates = s.add(c.Node("Gates"))
    for r, zr in enumerate(ROWS):
        row = gates.add(c.Node("Row%d" % (r + 1), pos=[0, 0, zr]))
        for g in range(5):
            x = (g - 2) * PITCH
            row.add(c.prefab("Obstacles/Gate", "Gate%d" % (g + 1), [x, 0, 0]))
        # Past each row: a checkpoint, so that a runner thrown off comes back behind the next row.
        s.checkpoints.add(c.checkpoint("AfterRow%d" % (r + 1), [0, 0.6, zr + 3], [WIDTH - 4, 1, 2]))

    k.finish(s, FINISH, WIDTH, "Materials/FloorBlue")
    # The slabs sink 20 below the road; the catch volume sits under their lowest reach.
    k.catch(s, -10, FINISH + 12, y=-24)
    return s
