"""Upper Combine: a climb that mixes every moving part. Stairs up to a row of sliders, a drawbridge
that opens every few seconds, push pads that throw you up onto the next terrace, then a ferry and a
second drawbridge to the top."""
import math

import course as c
import _groupa as g

ROUNDS = [2]
W = 10.0
PLATEAU = 12.0


def stair_slope(s, z0, z1, bottom, top, width, thick=0.4):
    """An invisible walkable slab from (z0, bottom) to (z1, top)."""
    run, rise = z1 - z0, top - bottom
    slope = math.hypot(run, rise)
    angle = -math.degrees(math.atan2(rise, run))
    nx, ny = rise / slope, -run / slope
    cz, cy = (z0 + z1) / 2 + nx * thick / 2, (bottom + top) / 2 + ny * thick / 2
    s.add(c.Node("StairSlope", pos=[0, cy, cz], rot=[angle, 0, 0], scale=[width, thick, slope],
                 components=[c.comp("BoxCollider"), c.comp("NavSourceMarker")]))


def shoulders(s, name, z, floor_half, gap_half, top, material="Materials/Wall"):
    """Low walls across the front edge of a floor wider than what follows it, from the side walls in to
    the gap's walls, so that nobody runs off the floor's corners beside the way on."""
    width = floor_half - gap_half
    for side, sx in (("L", -1), ("R", 1)):
        s.add(c.box(name + side, [sx * (gap_half + width / 2), top + g.WALL_H / 2, z - 0.25], [width, g.WALL_H, 0.5],
                    material, walkable=False))


def build():
    s = c.Stage("UpperCombine", "Upper Combine", 150, False)
    g.start(s, "Materials/FloorViolet", "Materials/Wall")
    triggers = s.add(c.Node("Triggers"))
    # A long gentle taper, so that the drifting field slides along it into the way on.
    g.funnel(s, "Funnel", 2, 8, 0, 7.0, W / 2, "Materials/Wall")

    # Stairs: six low steps a character walks up. A hidden slope over them, through each step's front
    # edge, is what the feet touch, so that nobody catches on a step's corner.
    stair_slope(s, 7.2, 12.0, 0.0, 0.9, W)
    z = 8.0
    for i in range(6):
        top = 0.15 * (i + 1)
        g.floor(s, "Step%d" % (i + 1), z, z + 0.8, W, top, "Materials/FloorLemon" if i % 2 else "Materials/FloorPeach",
                thick=top + 1.0, wall_material="Materials/Wall")
        z += 0.8
    top = 0.9
    g.floor(s, "Landing", z, z + 3, W, top, "Materials/FloorBlue", wall_material="Materials/Wall")
    s.checkpoints.add(c.checkpoint("Landing", [0, top + 0.6, z + 1.5], [7, 1, 2]))
    z += 3

    # Sliders across a gap.
    g.canyon(s, "Gorge1", z, z + 9.5, 6.6, top, "Materials/Purple")
    g.chance_jump(triggers, "JumpSlider0", z, top, 13)
    zs = z + 0.5
    for i, m in enumerate(["Materials/FloorPink", "Materials/FloorMint"]):
        x0, x1 = (-1.0, 1.0) if i % 2 == 0 else (1.0, -1.0)
        g.slider(s, "Slider%d" % (i + 1), zs, zs + 4.0, top, 11, x0, x1, m, speed=1.5)
        g.chance_jump(triggers, "JumpSlider%d" % (i + 1), zs + 4.0, top, 13)
        zs += 4.5
    z = zs
    g.floor(s, "Yard", z, z + 5, 13.2, top, "Materials/FloorBlue", wall_material="Materials/Wall")
    s.checkpoints.add(c.checkpoint("Yard", [0, top + 0.6, z + 2.5], [9, 1, 2]))
    z += 5

    # The drawbridge: two halves meeting in the middle, 8 wide, over a gap.
    g.canyon(s, "Gorge2", z, z + 8.6, 4.3, top, "Materials/Purple")
    shoulders(s, "YardFront", z, 6.6, 4.3 + 0.8, top)
    s.add(c.prefab("Obstacles/Drawbridge", "Drawbridge", [0, top, z + 4.3], scale=[2, 1, 1]))
    z += 8.6
    g.floor(s, "Terrace", z, z + 6, 13.2, top, "Materials/FloorBlue", wall_material="Materials/Wall")
    s.checkpoints.add(c.checkpoint("Terrace", [0, top + 0.6, z + 2], [9, 1, 2]))
    # Push pads throw runners up onto the upper terrace; the ramp beside them is the slow way.
    for x in (-4.0, 0.0, 4.0):
        s.add(c.prefab("Obstacles/PushPad", "PushPad%d" % int(x + 4), [x, top, z + 4.5]))
    z += 6
    g.ramp(s, "Ramp", z, z + 6, top, 3.0, 13.2, "Materials/FloorLemon", wall_material="Materials/Wall")
    z += 6
    top = 3.0
    # The push pads throw a runner well past the top of the ramp: the plateau is long enough to land on.
    # Up here there are no checkpoints: a contestant always comes back at height 1, under these floors, so
    # a fall from the upper half starts again on the terrace below the ramp.
    g.floor(s, "Plateau", z, z + PLATEAU, 13.2, top, "Materials/FloorBlue", wall_material="Materials/Wall")
    z += PLATEAU

    # The upper half: a ferry over a gap, then a second drawbridge on the way to the top.
    g.canyon(s, "Gorge3", z, z + 6.5, 6.6, top, "Materials/Purple")
    g.chance_jump(triggers, "JumpFerry", z, top, 13)
    g.ferry(s, "Ferry", z + 0.5, z + 5.5, top, 10, 1.2, "Materials/FloorPeach")
    g.chance_jump(triggers, "JumpFerryOff", z + 5.5, top, 13)
    z += 7.2
    g.floor(s, "UpperYard", z, z + 5, 13.2, top, "Materials/FloorBlue", wall_material="Materials/Wall")
    z += 5
    g.canyon(s, "Gorge4", z, z + 8.6, 4.3, top, "Materials/Purple")
    shoulders(s, "UpperYardFront", z, 6.6, 4.3 + 0.8, top)
    s.add(c.prefab("Obstacles/Drawbridge", "Drawbridge2", [0, top, z + 4.3], scale=[2, 1, 1]))
    z += 8.6
    g.goal(s, z, z + 12, top, 14, "Materials/FloorViolet",
           flag_materials=["Materials/Red", "Materials/Yellow", "Materials/Green", "Materials/Blue"])
    s.add(c.decor("TopRock", [0, -5.0, z + 6], [14, 16, 12], "Materials/Tan"))
    g.pit(s, -10, z + 15)
    return s
