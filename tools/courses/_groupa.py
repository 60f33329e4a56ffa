"""Pieces shared by the see-saw, door, slime and platform courses (a helper module: build.py skips
files whose name starts with an underscore).

The bots run forward along +z with a sideways drift they redraw every few seconds, so every stretch a
bot can fall from has walls at its sides, and every gap has a jump trigger in front of it."""
import math

import course as c

WALL_H = 1.2
SEESAW_HALF = 4.5  # half the length of a see-saw board


def walls(parent, name, z0, z1, half_width, top, material, height=WALL_H, thick=0.5):
    """Side walls along z0..z1 whose inner faces stand `half_width` from the course axis."""
    length = z1 - z0
    for side, sx in (("L", -1), ("R", 1)):
        parent.add(c.box("%s%s" % (name, side), [sx * (half_width + thick / 2), top + height / 2, (z0 + z1) / 2],
                         [thick, height, length], material))


def floor(parent, name, z0, z1, width, top, material, thick=1.0, wall_material=None, x=0.0):
    """A level slab from z0 to z1 whose top is at `top`, with side walls when a wall material is given."""
    parent.add(c.box(name, [x, top - thick / 2, (z0 + z1) / 2], [width, thick, z1 - z0], material))
    if wall_material:
        walls(parent, name + "Wall", z0, z1, width / 2, top, wall_material)


def ramp(parent, name, z0, z1, bottom, top, width, material, wall_material=None, thick=0.6):
    """A straight ramp rising from `bottom` at z0 to `top` at z1 (walkable below 45 degrees)."""
    run, rise = z1 - z0, top - bottom
    slope = math.hypot(run, rise)
    angle = -math.degrees(math.atan2(rise, run))  # a turn about x that lifts the far end
    # The slab's top face passes through the two edges; its centre sits half a thickness below.
    nx, ny = rise / slope, -run / slope  # downward normal in (z, y)
    cz, cy = (z0 + z1) / 2 + nx * thick / 2, (bottom + top) / 2 + ny * thick / 2
    parent.add(c.box(name, [0, cy, cz], [width, thick, slope], material, rot=[angle, 0, 0]))
    if wall_material:
        for side, sx in (("L", -1), ("R", 1)):
            parent.add(c.box("%sWall%s" % (name, side), [sx * (width / 2 + 0.25), cy + WALL_H / 2 + thick / 2, cz],
                             [0.5, WALL_H + 0.2, slope], wall_material, rot=[angle, 0, 0]))


def start(stage, material, wall_material, width=14.0, depth=14.0, z_end=8.0):
    """The start pad around the first checkpoint, walled on three sides."""
    z0 = z_end - depth
    stage.add(c.box("StartPad", [0, -0.5, (z0 + z_end) / 2], [width, 1, depth], material))
    walls(stage, "StartWall", z0, z_end, width / 2, 0, wall_material)
    stage.add(c.box("StartBack", [0, WALL_H / 2, z0 - 0.25], [width + 1, WALL_H, 0.5], wall_material))
    stage.checkpoints.add(c.checkpoint("Start", [0, 0.6, (z0 + z_end) / 2], [width - 4, 1, depth - 4]))


def funnel(parent, name, z0, z1, top, from_half, to_half, material, height=WALL_H):
    """Two angled walls that lead a wide field into a narrow passage."""
    length = z1 - z0
    dx = from_half - to_half
    wall_len = math.hypot(length, dx)
    angle = math.degrees(math.atan2(dx, length))
    for side, sx in (("L", -1), ("R", 1)):
        x = sx * ((from_half + to_half) / 2 + 0.25)
        # A turn of +angle about y swings a wall's far end towards +x: the right wall turns by -angle so
        # that it closes in towards the axis (turned the other way it flares out and leaves a wedge
        # against the side wall that nobody gets out of).
        parent.add(c.box("%s%s" % (name, side), [x, top + height / 2, (z0 + z1) / 2], [0.5, height, wall_len],
                         material, rot=[0, -sx * angle, 0]))


def seesaw(parent, name, pivot_z, pivot_y, width_scale=2.0, rail_material="Materials/White"):
    """A see-saw twice the prefab's width with low rails on the board, so drifting bots stay on it."""
    n = c.prefab("Obstacles/SeeSaw", name, [0, pivot_y, pivot_z], scale=[width_scale, 1, 1])
    board_half_x = 2.0  # the prefab's board is 4 wide
    for side, sx in (("L", -1), ("R", 1)):
        n.add(c.Node("Rail" + side, pos=[sx * (board_half_x - 0.05), 0.45, 0], scale=[0.1, 0.5, 9.0],
                     components=c.mesh("box", rail_material) + [c.comp("BoxCollider")]))
    parent.add(n)
    return n


def goal(stage, z0, z1, top, width, material, arch_material="Materials/Goal", flag_materials=()):
    """The finish: a floor, the goal volume over it and an arch with flags in front of it."""
    stage.add(c.box("Finish", [0, top - 0.5, (z0 + z1) / 2], [width, 1, z1 - z0], material))
    walls(stage, "FinishWall", z0, z1, width / 2, top, "Materials/Wall")
    stage.add(c.box("FinishBack", [0, top + 1.5, z1 + 0.25], [width + 1, 3, 0.5], "Materials/Wall"))
    g = stage.add(c.Node("Goal"))
    g.add(c.goal("GoalArea", [0, top + 1.0, z0 + 3.0 + (z1 - z0 - 3.0) / 2], [width - 1, 2, z1 - z0 - 3.0]))
    half = width / 2 - 0.4
    g.add(c.decor("ArchTop", [0, top + 4.4, z0 + 2.0], [width, 0.7, 0.7], arch_material))
    g.add(c.decor("ArchSign", [0, top + 5.2, z0 + 2.0], [4.0, 1.0, 0.3], arch_material))
    g.add(c.decor("ArchLeft", [-half, top + 2.0, z0 + 2.0], [0.7, 4.2, 0.7], arch_material))
    g.add(c.decor("ArchRight", [half, top + 2.0, z0 + 2.0], [0.7, 4.2, 0.7], arch_material))
    for i, m in enumerate(flag_materials):
        x = -half + 1.0 + i * (2 * half - 2.0) / max(1, len(flag_materials) - 1)
        g.add(c.decor("Pole%d" % i, [x, top + 1.5, z1 - 0.6], [0.12, 3.0, 0.12], "Materials/White", kind="cylinder"))
        g.add(c.decor("Flag%d" % i, [x + 0.45, top + 2.6, z1 - 0.6], [0.9, 0.6, 0.05], m))


def pit(stage, z0, z1, width=70.0, depth=-8.0):
    """The death volume under the whole course and the far-down floor that shows where you would land."""
    stage.add(c.death("Death", [0, depth, (z0 + z1) / 2], [width, 2, z1 - z0 + 20]))
    stage.add(c.decor("PitFloor", [0, depth - 5, (z0 + z1) / 2], [width, 1, z1 - z0 + 20], "Materials/Pit"))


def canyon(parent, name, z0, z1, half_width, top, material, floor_y=-13.0, thick=0.8):
    """Walls that rise from the pit floor to just above the course, so a course over a pit runs in a
    walled gorge instead of between floating rails."""
    height = top + WALL_H - floor_y
    for side, sx in (("L", -1), ("R", 1)):
        parent.add(c.box("%s%s" % (name, side), [sx * (half_width + thick / 2), floor_y + height / 2, (z0 + z1) / 2],
                         [thick, height, z1 - z0], material))


def slider(parent, name, z0, z1, top, width, x_from, x_to, material, speed=2.0):
    """A platform that shuttles sideways from x_from to x_to and back, top at `top`, from z0 to z1."""
    n = c.moving_platform(name, [x_from, top - 0.5, (z0 + z1) / 2], [width, 1, z1 - z0], [x_to - x_from, 0, 0],
                          speed=speed, material=material, walkable=False)
    parent.add(n)
    return n


def ferry(parent, name, z0, z1, top, width, dz, material, speed=1.5):
    """A platform that shuttles along the course by dz and back."""
    n = c.moving_platform(name, [0, top - 0.5, (z0 + z1) / 2], [width, 1, z1 - z0], [0, 0, dz], speed=speed,
                          material=material, walkable=False)
    parent.add(n)
    return n


def chance_jump(parent, name, z_edge, top, width, depth=1.0):
    """A chance-jump volume just in front of an edge at z_edge."""
    parent.add(c.trigger(name, [0, top + 0.8, z_edge - depth / 2 - 0.1], [width, 1.6, depth], "ChanceJumpTrigger"))
