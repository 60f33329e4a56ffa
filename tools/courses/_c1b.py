"""Parts of the disappearing-platform and sliding-block eliminations.

Not a course itself: build.py skips files whose name starts with an underscore.
"""
import math

import course as c


def sweeper_arm(name, pivot, length, heading, speed, increase, height=0.8, thickness=0.6, y=0.0):
    """A bar on one side of a post at `pivot` (x, z), `length` long, lying along `heading` degrees
    (0 is +z, 90 is +x) at GO. The bar turns only from GO on, so where it starts decides when it
    first comes round; a bar low enough to jump leaves a careful player a way to stay."""
    m = "Materials/Obstacles/"
    # Along the arm's local z, from the post outwards.
    arm = c.Node("Arm", rot=[0, heading, 0], components=[
        c.comp("Rigidbody", isKinematic=True),
        c.comp("JumpObject", speedRotate=speed, increaseSpeed=increase, isIncrease=True),
    ], children=[
        c.Node("Bar", pos=[0, height, length / 2], scale=[thickness, thickness, length],
               components=c.mesh("box", m + "SweeperBar") + [c.comp("BoxCollider")]),
        c.Node("Post", pos=[0, (height + 0.4) / 2 + 0.1, 0], scale=[1.4, height + 0.6, 1.4],
               components=c.mesh("cylinder", m + "SweeperPost") + [c.comp("CylinderCollider")]),
        c.Node("Cap", pos=[0, height + 0.8, 0], scale=[1.2] * 3, components=c.mesh("sphere", m + "SweeperBar")),
    ])
    return c.Node(name, pos=[pivot[0], y, pivot[1]], children=[arm])


def seconds_to_reach(start_heading, target_heading, speed, increase, fps=60.0):
    """When a bar that starts at `start_heading` and turns clockwise first lies along
    `target_heading`: its spin grows by `increase` every frame."""
    turn = (target_heading - start_heading) % 360.0
    t, angle, spin = 0.0, 0.0, speed
    while angle < turn:
        angle += spin / fps
        spin += increase
        t += 1.0 / fps
    return t


def heading_to(pivot, point):
    return math.degrees(math.atan2(point[0] - pivot[0], point[1] - pivot[1])) % 360.0
