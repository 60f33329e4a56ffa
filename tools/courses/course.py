"""Building blocks for the stage courses.

Each course is a small Python script next to this file (tools/courses/<Stage>.py) that describes the
course with these helpers and writes assets/Stages/<Stage>.json. The scripts are the source; the JSON
is what the game loads and what is committed next to them, so that a build never needs Python.

    python3 tools/courses/build.py            # writes every course
    python3 tools/courses/build.py GateCrash  # writes one

Conventions of the game's world: y up, x to the right, z forward (along the course). Euler angles in
degrees, applied z, then x, then y. An area node (checkpoint, goal area, destination) gives its centre by
its position and its extent by its scale in x and z. A box mesh and a box collider are unit cubes scaled
by the node's scale.
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
STAGES = os.path.join(ROOT, "assets", "Stages")


def _vec(v):
    return [round(float(x), 4) for x in v]


class Node:
    """One scene object of a template."""

    def __init__(self, name, pos=None, rot=None, scale=None, components=None, children=None,
                 prefab=None, set=None, tag=None, layer=None, active=None):
        self.name = name
        self.pos = pos
        self.rot = rot
        self.scale = scale
        self.components = list(components or [])
        self.children = list(children or [])
        self.prefab = prefab
        self.set = set
        self.tag = tag
        self.layer = layer
        self.active = active

    def add(self, *nodes):
        """Adds children; returns the last one added, for chaining."""
        for n in nodes:
            self.children.append(n)
        return nodes[-1] if nodes else None

    def to_json(self):
        d = {}
        if self.prefab:
            d["prefab"] = self.prefab
        d["name"] = self.name
        if self.tag:
            d["tag"] = self.tag
        if self.layer:
            d["layer"] = self.layer
        if self.active is not None:
            d["active"] = self.active
        if self.pos is not None:
            d["position"] = _vec(self.pos)
        if self.rot is not None:
            d["rotation"] = _vec(self.rot)
        if self.scale is not None:
            d["scale"] = _vec(self.scale)
        if self.set:
            d["set"] = self.set
        if self.components:
            d["components"] = self.components
        if self.children:
            d["children"] = [c.to_json() for c in self.children]
        return d


# --- components -------------------------------------------------------------------------------------

def comp(kind, **fields):
    d = {"type": kind}
    d.update(fields)
    return d


def mesh(kind="box", material="Materials/FloorBlue", shadows=True):
    out = [comp("MeshHolder", mesh=kind), comp("MeshRenderer", material=material)]
    if not shadows:
        out[1]["castShadows"] = False
    return out


# --- solid pieces -----------------------------------------------------------------------------------

def box(name, pos, scale, material="Materials/FloorBlue", rot=None, walkable=True, collider=True,
        shadows=True, extra=None):
    """A solid box. `walkable` marks it as navigation geometry for the bots."""
    cs = mesh("box", material, shadows)
    if collider:
        cs.append(comp("BoxCollider"))
    if walkable:
        cs.append(comp("NavSourceMarker"))
    cs += list(extra or [])
    return Node(name, pos=pos, rot=rot, scale=scale, components=cs)


def cylinder(name, pos, scale, material="Materials/FloorBlue", rot=None, walkable=True, collider=True,
             extra=None):
    cs = mesh("cylinder", material)
    if collider:
        cs.append(comp("CylinderCollider"))
    if walkable:
        cs.append(comp("NavSourceMarker"))
    cs += list(extra or [])
    return Node(name, pos=pos, rot=rot, scale=scale, components=cs)


def decor(name, pos, scale, material, kind="box", rot=None):
    """Looks only: no collider, not walkable, casts no shadow."""
    return Node(name, pos=pos, rot=rot, scale=scale, components=mesh(kind, material, shadows=False))


def moving_platform(name, pos, scale, offset, speed=2.0, material="Materials/FloorPink", rot=None,
                    angular_speed=0.0, is_round=False, walkable=True):
    """A kinematic platform that travels from its place to place + offset and back."""
    cs = mesh("box", material) + [
        comp("BoxCollider"),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("MovingPlatform", speed=speed, angularSpeed=angular_speed, isRound=is_round),
    ]
    if walkable:
        cs.append(comp("NavSourceMarker"))
    n = Node(name, pos=pos, rot=rot, scale=scale, components=cs)
    n.add(Node("From"), Node("To", pos=[offset[i] / (scale[i] or 1) for i in range(3)]))
    return n


def prefab(path, name, pos=None, rot=None, scale=None, set=None, components=None, children=None):
    """A copy of another template (an obstacle from assets/Obstacles, say)."""
    return Node(name, pos=pos, rot=rot, scale=scale, prefab=path, set=set, components=components,
                children=children)


# --- course volumes ---------------------------------------------------------------------------------

def checkpoint(name, pos, size):
    """A checkpoint area: contestants who fall come back at a random point of it."""
    return Node(name, pos=pos, scale=size, components=[comp("BoxCollider", isTrigger=True),
                                                      comp("CheckpointObject")])


def goal(name, pos, size):
    return Node(name, pos=pos, scale=size, components=[comp("BoxCollider", isTrigger=True), comp("GoalObject")])


def death(name, pos, size):
    return Node(name, pos=pos, scale=size, components=[comp("BoxCollider", isTrigger=True), comp("DeathObject")])


def eliminate(name, pos, size):
    return Node(name, pos=pos, scale=size,
                components=[comp("BoxCollider", isTrigger=True), comp("EliminateObject")])


def trigger(name, pos, size, kind, **fields):
    """A bot trigger volume: NavMeshActiveTrigger, ChanceJumpTrigger or JumpTrigger."""
    return Node(name, pos=pos, scale=size, components=[comp("BoxCollider", isTrigger=True), comp(kind, **fields)])


# --- the stage --------------------------------------------------------------------------------------

class Stage(Node):
    """The root of a course: its StageObject, the "CamyTest" node and the navigation surface."""

    def __init__(self, file_name, stage_name, timer, is_elimination, first_checkpoint="Checkpoints/Start",
                 camy_rot=(0, 0, 0), nav=None, extra=None):
        nav_fields = dict(nav or {})
        super().__init__(file_name, components=[
            comp("StageObject", stageName=stage_name, stageSprite="Stages/" + stage_name, stageTimer=timer,
                 isElimination=is_elimination, firstCheckpointObject=first_checkpoint),
            comp("NavMeshSurface", **nav_fields),
        ] + list(extra or []))
        self.file_name = file_name
        self.add(Node("CamyTest", pos=[0, 2, 0], rot=list(camy_rot)))
        self.checkpoints = self.add(Node("Checkpoints"))

    def write(self):
        path = os.path.join(STAGES, self.file_name + ".json")
        write_if_changed(path, dumps(self.to_json()) + "\n")
        return path


# --- output -----------------------------------------------------------------------------------------

def write_if_changed(path, text):
    """Replaces the file in one rename, and only when its text changes: a game booting meanwhile
    loads every template, and must never read one half written."""
    try:
        with open(path) as f:
            if f.read() == text:
                return
    except OSError:
        pass
    temporary = path + ".tmp"
    with open(temporary, "w") as f:
        f.write(text)
    os.replace(temporary, path)


def dumps(value, indent=0):
    """JSON with short arrays and small objects kept on one line, so a course reads as a list of parts."""
    flat = json.dumps(value)
    if len(flat) + indent <= 110 and not (isinstance(value, dict) and "children" in value):
        return flat
    pad = "  " * (indent + 1)
    end = "  " * indent
    if isinstance(value, dict):
        items = [pad + json.dumps(k) + ": " + dumps(v, indent + 1) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + end + "}"
    if isinstance(value, list):
        return "[\n" + ",\n".join(pad + dumps(v, indent + 1) for v in value) + "\n" + end + "]"
    return flat
