"""The Rotator: a road through two rows of windmills that turn across it, with a chain of turning
discs over a pit between them; slip between the blades and ride the discs across."""
import course as c
import _kitb as k

ROUNDS = [1, 2]

WIDTH = 16.0
DISCS = [(29.5, 10.0), (45.5, -10.0)]   # centre z and spin of each disc
DISC_RADIUS = 9.0


def windmill_row(s, name, z, phases):
    row = s.add(c.Node(name))
    for i, (x, ph) in enumerate(zip((-5.2, 0.0, 5.2), phases)):
        # Hubs 5 above the road: the blades sweep down to its surface.
        row.add(k.windmill("Windmill%d" % (i + 1), [x, 5.0, z], phase=ph))


def build():
    s = c.Stage("TheRotator", "The Rotator", 150, False)
    k.start_pad(s, "Materials/FloorMint", width=WIDTH, length=14)
    s.add(c.box("RoadA", [0, -0.5, 14.0], [WIDTH, 1, 14], "Materials/FloorLemon"))
    k.rails(s, "RailsA", -7, 21, WIDTH)
    windmill_row(s, "WindmillsA", 13.0, (0, 30, 60))
    s.checkpoints.add(c.checkpoint("BeforeDiscs", [0, 0.6, 18.5], [WIDTH - 4, 1, 2.5]))

    # Rails ride just over the discs' surface, so that a runner's drift takes it into a rail rather
    # than over the side; the discs' rounded ends between the rails stay open.
    k.rails(s, "DiscRails", 23.5, 51.5, WIDTH, y=0.2)
    discs = s.add(c.Node("Discs"))
    for i, (z, spin) in enumerate(DISCS):
        top = 0.0 if i % 2 == 0 else 0.15
        mat = "Materials/FloorPink" if i % 2 == 0 else "Materials/FloorViolet"
        discs.add(k.disc("Disc%d" % (i + 1), [0, top - 0.5, z], DISC_RADIUS, mat, spin))

    # The middle of the second disc hardly moves: those who fall from it come back there.
    s.checkpoints.add(c.checkpoint("OnDisc", [0, 0.8, DISCS[1][0]], [3, 1, 3]))
    s.add(c.box("RoadB", [0, -0.5, 57.25], [WIDTH, 1, 5.5], "Materials/FloorLemon"))
    s.checkpoints.add(c.checkpoint("AfterDiscs", [0, 0.6, 57.0], [WIDTH - 4, 1, 2.5]))
    k.rails(s, "RailsB", 53, 84, WIDTH)
    s.add(c.box("RoadC", [0, -0.5, 66.0], [WIDTH, 1, 12], "Materials/FloorMint"))
    windmill_row(s, "WindmillsB", 65.0, (45, 0, 45))
    k.finish(s, 72.0, WIDTH, "Materials/FloorLemon")
    k.catch(s, -10, 84)
    return s
