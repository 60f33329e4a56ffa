"""Parts shared by the arena minigames (the elimination floors, the coin arena and the daisy meadow).

Not a course itself: build.py skips files whose name starts with an underscore.
"""
import course as c

# A match tile is 3.6 wide; tiles 3.7 apart leave a thin groove that reads as a grid but is narrower
# than a navigation cell, so the bots' walkable surface stays one piece across the whole floor.
MATCH_SPACING = 3.7


def pit(stage, size, y=-30.0, material="Materials/Pit"):
    """The far-away floor of the pit: looks only, so that the arena does not float over nothing."""
    return stage.add(c.decor("PitFloor", [0, y, 0], [size, 1, size], material))


def elimination(stage, y, size=160.0, name="Elimination"):
    """The drop-out volume under an arena. Wide, because blasts throw contestants far."""
    return stage.add(c.eliminate(name, [0, y, 0], [size, 2, size]))


def kerb(name, pos, scale, material="Materials/Wall", walkable=False):
    """A low wall that stops a walking contestant but not a thrown one."""
    return c.box(name, pos, scale, material, walkable=walkable)


def ring_of_kerbs(parent, half_x, half_z, height=0.9, thickness=0.6, material="Materials/Wall",
                  sides=("N", "S", "E", "W"), walkable=False):
    """Kerbs along the edges of a rectangular floor whose top is at y = 0."""
    y = height / 2
    t = thickness
    if "N" in sides:
        parent.add(kerb("KerbN", [0, y, half_z + t / 2], [2 * half_x + 2 * t, height, t], material, walkable))
    if "S" in sides:
        parent.add(kerb("KerbS", [0, y, -half_z - t / 2], [2 * half_x + 2 * t, height, t], material, walkable))
    if "E" in sides:
        parent.add(kerb("KerbE", [half_x + t / 2, y, 0], [t, height, 2 * half_z], material, walkable))
    if "W" in sides:
        parent.add(kerb("KerbW", [-half_x - t / 2, y, 0], [t, height, 2 * half_z], material, walkable))


def pillar(name, pos, top, bottom, width=1.2, material="Materials/Wall"):
    """A column from `bottom` up to `top` under something that would otherwise hang in the air."""
    return c.decor(name, [pos[0], (top + bottom) / 2, pos[1]], [width, top - bottom, width], material)


# --- the match-image floor ---------------------------------------------------------------------------

def match_floor(name, cells, sprites, board_distance, pedestal="Materials/Wall", max_match=None):
    """A floor of match tiles at the given (column, row) cells, centred on the origin, with a board on
    each side. `sprites` is the picture set the tiles and boards draw from."""
    cols = [x for x, _ in cells]
    rows = [z for _, z in cells]
    cx = (min(cols) + max(cols)) / 2
    cz = (min(rows) + max(rows)) / 2
    floor = c.Node(name)
    tiles = []
    for (x, z) in cells:
        tile = "Tile %d-%d" % (z + 1, x + 1)
        tiles.append(tile)
        floor.add(c.prefab("Obstacles/MatchTile", tile, [(x - cx) * MATCH_SPACING, 0, (z - cz) * MATCH_SPACING]))
    boards = []
    for board, pos, rot in (("Board North", [0, 0, board_distance], [0, 180, 0]),
                            ("Board South", [0, 0, -board_distance], [0, 0, 0]),
                            ("Board East", [board_distance, 0, 0], [0, -90, 0]),
                            ("Board West", [-board_distance, 0, 0], [0, 90, 0])):
        boards.append(board)
        floor.add(c.prefab("Obstacles/MatchBoard", board, pos, rot))
        # The board stands on a column that goes down into the pit.
        floor.add(c.decor(board + " Column", [pos[0], -6.0, pos[2]], [2.4, 12, 2.4], pedestal))
    # References in a template are paths from the template's root, where this floor is a child.
    fields = {"matchIndicatorObjects": [name + "/" + b for b in boards],
              "matchGroundObjects": [name + "/" + t for t in tiles], "matchSprites": list(sprites)}
    if max_match is not None:
        fields["maxMatchCount"] = max_match
    floor.components.append(c.comp("MatchLevelObject", **fields))
    return floor


def match_stage(file_name, stage_name, cells, sprites, rim, pit_material="Materials/Pit", pedestal="Materials/Wall",
                timer=120):
    """A whole match-floor minigame: the floor, a start area over its middle, the drop-out volume."""
    s = c.Stage(file_name, stage_name, timer, True)
    cols = [x for x, _ in cells]
    rows = [z for _, z in cells]
    half_x = (max(cols) - min(cols) + 1) * MATCH_SPACING / 2
    half_z = (max(rows) - min(rows) + 1) * MATCH_SPACING / 2
    board = max(half_x, half_z) + 3.0
    s.add(match_floor("Match Floor", cells, sprites, board, pedestal))
    # Everybody starts on the floor itself: there is no safe ground to wait on.
    s.checkpoints.add(c.checkpoint("Start", [0, 0.6, 0], [2 * half_x - 4, 1, 2 * half_z - 4]))
    # A frame round the floor at the tiles' depth, below their tops: it marks the arena's edge without
    # giving anyone a ledge to stand on.
    frame = s.add(c.Node("Frame"))
    t = 0.8
    frame.add(c.decor("FrameN", [0, -0.9, half_z + t / 2], [2 * half_x + 2 * t, 0.6, t], rim))
    frame.add(c.decor("FrameS", [0, -0.9, -half_z - t / 2], [2 * half_x + 2 * t, 0.6, t], rim))
    frame.add(c.decor("FrameE", [half_x + t / 2, -0.9, 0], [t, 0.6, 2 * half_z], rim))
    frame.add(c.decor("FrameW", [-half_x - t / 2, -0.9, 0], [t, 0.6, 2 * half_z], rim))
    elimination(s, -9.0)
    pit(s, 120, -14.0, pit_material)
    return s


# --- the hexagon floors ------------------------------------------------------------------------------

HEX_COLUMN = 1.5
HEX_ROW = 1.7321


def hex_floor(name, y, columns, per_column, material):
    """One floor of hexagon tiles: a HexagonGroupObject over columns of hexagons (group, rows,
    hexagons, as the group colours them). Its tops are at y."""
    group = c.Node(name, pos=[0, y - 0.25, 0], components=[c.comp("HexagonGroupObject", material=material)])
    x0 = -(columns - 1) * HEX_COLUMN / 2
    z0 = -(per_column - 1) * HEX_ROW / 2 - HEX_ROW / 4
    for i in range(columns):
        row = group.add(c.Node("Row %d" % (i + 1), pos=[x0 + i * HEX_COLUMN, 0, 0]))
        shift = HEX_ROW / 2 if i % 2 else 0.0
        for j in range(per_column):
            row.add(c.prefab("Obstacles/HexTile", "Hex %d" % (j + 1), [0, 0, z0 + j * HEX_ROW + shift]))
    return group


# --- the bomb and hammer arenas ----------------------------------------------------------------------

def chase_trigger(name, pos, size):
    """Hands every bot that starts here its first target on the coin and daisy stages."""
    return c.trigger(name, pos, size, "NavMeshActiveTrigger")
