"""Match Image: remember where your picture was on a five-by-five floor of picture tiles."""
import _arenas as a

ROUNDS = [1, 2]

PICTURES = ["Match/Apple", "Match/Fish", "Match/Mushroom", "Match/Crown", "Match/Heart", "Match/Star",
            "Match/Moon", "Match/Cherry"]


def build():
    cells = [(x, z) for z in range(5) for x in range(5)]
    return a.match_stage("MatchImage", "Match Image", cells, PICTURES, rim="Materials/Orange",
                         pedestal="Materials/FloorViolet")
