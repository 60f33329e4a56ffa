"""Color Guess: stand on the right colour of a six-by-four floor of colour swatches."""
import _arenas as a

ROUNDS = [1, 2]

COLOURS = ["Color/Red", "Color/Blue", "Color/Green", "Color/Yellow", "Color/Orange", "Color/Purple",
           "Color/Pink", "Color/Cyan"]


def build():
    cells = [(x, z) for z in range(4) for x in range(6)]
    return a.match_stage("ColorGuess", "Color Guess", cells, COLOURS, rim="Materials/Teal",
                         pedestal="Materials/FloorPink")
