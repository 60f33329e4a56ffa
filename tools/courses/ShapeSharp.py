"""Shape Sharp: stand on the right shape; every shape is drawn in the same colour, so only the outline
tells them apart. The floor is a cross of tiles, five wide, without its corners."""
import _arenas as a

ROUNDS = [1, 2]

SHAPES = ["Shape/Purple Star", "Shape/Purple Circle", "Shape/Purple Triangle", "Shape/Purple Square",
          "Shape/Purple Diamond", "Shape/Purple Hexagon", "Shape/Purple Cross", "Shape/Purple Moon"]


def build():
    corners = {(0, 0), (4, 0), (0, 4), (4, 4)}
    cells = [(x, z) for z in range(5) for x in range(5) if (x, z) not in corners]
    return a.match_stage("ShapeSharp", "Shape Sharp", cells, SHAPES, rim="Materials/Lime",
                         pedestal="Materials/FloorBlue")
