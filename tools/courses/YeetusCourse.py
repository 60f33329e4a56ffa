"""Yeetus Course: two round platforms swept by giant bars, joined by narrow paths, and a push pad that
throws runners over a gap; the bars sweep whoever is caught off the platform."""
import math

import course as c
import _kitb as k

ROUNDS = [2]

PATH = 5.0
R = 11.0
PLATFORMS = [(21.0, 30.0, "Materials/FloorPink"), (62.0, -34.0, "Materials/FloorViolet")]   # centre z, spin


def path(s, name, z0, z1, material="Materials/FloorLemon"):
    s.add(c.box(name, [0, -0.5, (z0 + z1) / 2], [PATH, 1, z1 - z0], material))


def rim(s, name, z):
    """A kerb round the platform, low enough for the bar to pass over, broken where the paths meet it."""
    n = s.add(c.Node(name))
    count = 40
    chord = 2 * (R + 0.3) * math.tan(math.pi / count) + 0.05
    for i in range(count):
        a = 360.0 * (i + 0.5) / count
        if min(abs(a - 0), abs(a - 180), abs(a - 360)) < 18:
            continue
        n.add(c.box("%s%02d" % (name, i), [math.sin(math.radians(a)) * (R + 0.3), 0.2, z + math.cos(math.radians(a)) * (R + 0.3)],
                    [chord, 0.4, 0.6], "Materials/FloorLemon", rot=[0, a, 0], walkable=False))


def build():
    s = c.Stage("YeetusCourse", "Yeetus Course", 150, False)
    k.start_pad(s, "Materials/FloorMint", width=14, length=14)
    k.rails(s, "StartRails", -7, 3, 14)
    k.funnel(s, "StartFunnel", 3, 7, 14, PATH)
    a, b = PLATFORMS
    path(s, "PathA", 7.0, a[0] - R + 0.5)
    for i, (z, spin, mat) in enumerate(PLATFORMS):
        s.add(c.cylinder("Platform%d" % (i + 1), [0, -0.5, z], [2 * R, 1, 2 * R], mat))
        rim(s, "Kerb%d" % (i + 1), z)
        s.add(k.sweeper("GiantSweeper%d" % (i + 1), [0, 0, z], 2 * R - 0.4, spin, height=1.0, thickness=1.0,
                        post=2.0))
    s.checkpoints.add(c.checkpoint("PathA", [0, 0.6, 9.5], [PATH - 1, 1, 2]))
    # From the first platform a path to a push pad that throws runners over the gap to the next path.
    pad_z = a[0] + R + 4.0
    path(s, "PathB", a[0] + R - 0.5, pad_z + 1.25)
    s.checkpoints.add(c.checkpoint("PathB", [0, 0.6, a[0] + R + 1.5], [PATH - 1, 1, 1.5]))
    s.add(c.prefab("Obstacles/PushPad", "PushPad", [0, 0, pad_z]))
    gap = 5.0
    path(s, "PathC", pad_z + 1.25 + gap, b[0] - R + 0.5)
    s.checkpoints.add(c.checkpoint("PathC", [0, 0.6, pad_z + 1.25 + gap + 1.5], [PATH - 1, 1, 1.5]))
    finish = b[0] + R + 5.0
    path(s, "PathD", b[0] + R - 0.5, finish)
    s.checkpoints.add(c.checkpoint("PathD", [0, 0.6, b[0] + R + 1.5], [PATH - 1, 1, 1.5]))
    k.finish(s, finish, 14, "Materials/FloorMint")
    k.catch(s, -10, finish + 12)
    s.add(c.decor("Water", [0, -11.5, finish / 2], [240, 0.5, finish + 160], "Materials/Cyan"))
    return s
