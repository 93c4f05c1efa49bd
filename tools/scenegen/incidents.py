"""The town incidents' content for the scene generator: the food thief and the rival advert car
templates (navigation agent, animator, tap collider; a first child hidden on success and a second
child switched off at the first tap), the fire set with its five flames, the smoke and tap effects,
and the flood pieces on every road.

Roads are flat plates scaled to their size, so road children are placed in the plate's unit space:
piece k covers a quarter of the road; the flood's own object is the first child and carries the
flood's bubble, so its scale undoes the plate's and it stays a unit object in the world.
"""
import json

import scenegen as sg

PKG = "Assets/Package/"
FLOOD = "积水"            # the road's first child: the flood's object
WATER = "积水面"          # its first child, hidden when the flood is cleared
PIECES = 4                # road pieces besides the flood's object
PIECE_RISE = 1.2          # pieces stand a little proud of the road so a swipe's ray meets them first
THIEF_CTL = "Prefabs/Role/XiaoTou/ThiefAnimCtl"
CAR_CTL = "Prefabs/Role/GuangGao/CompetitionCarAnimCtl"
INCIDENT_MAT = "Prefabs/Role/XiaoTou/Materials/thief"
CAR_MAT = "Prefabs/Role/GuangGao/Materials/car"
THIEF_AHEAD = 5.0          # the thief starts at its restaurant's door, not inside it
FLAMES = [(-3.0, 8.0, -2.0), (3.0, 8.0, -2.0), (-2.0, 4.0, -4.2), (2.5, 5.0, -4.2), (0.0, 8.5, 2.0)]


def _template(root):
    return {"format": "morvenfold-template", "version": 1, "root": root}


def _controller(name):
    return {"name": name, "defaultState": "Run",
            "parameters": [{"name": "running", "type": "bool", "default": True}],
            "states": [{"name": "Run", "clip": name + "Run", "length": 0.8, "loop": True}],
            "transitions": []}


def _effect(name, loop=False, duration=1.0):
    return _template(sg.node(name, components=[{"type": "ParticleSystem", "loop": loop, "playOnAwake": True,
                                               "duration": duration}]))


def _walker(name, controller, mat, body, marker, size, speed, ahead=0.0):
    """`ahead`: how far in front of the object it is made under the walker starts (the front is -z)."""
    w, h, d = size
    return _template(sg.node(name, pos=(0, 0, -ahead), components=[
        {"type": "NavMeshAgent", "speed": speed, "acceleration": 99999, "angularSpeed": 720,
         "stoppingDistance": 0.5},
        {"type": "Animator", "controller": PKG + controller},
        {"type": "BoxCollider", "center": [0, h / 2.0, 0], "size": [w, h, d], "isTrigger": False},
    ], children=[
        sg.node(body, components=[{"type": "MeshRenderer", "mesh": body, "material": PKG + mat}]),
        sg.node(marker, pos=(0, h + 0.5, 0), components=[{"type": "MeshRenderer", "mesh": marker, "material": PKG + mat}]),
    ]))


def templates():
    """{asset path below Assets/Package: text} of the incidents' templates, controllers and materials."""
    docs = {
        "Prefabs/Role/XiaoTou/P_Thief.prefab": _walker("P_Thief", THIEF_CTL, INCIDENT_MAT, "XiaoTou", "FoodBag",
                                                       (2.0, 3.0, 2.0), 3.0, ahead=THIEF_AHEAD),
        "Prefabs/Role/GuangGao/CompetitionCar.prefab": _walker("CompetitionCar", CAR_CTL, CAR_MAT, "GuangGaoChe",
                                                               "Loudspeaker", (3.0, 3.0, 5.0), 4.0),
        THIEF_CTL + ".controller": _controller("ThiefAnimCtl"),
        CAR_CTL + ".controller": _controller("CompetitionCarAnimCtl"),
        INCIDENT_MAT + ".mat": {"format": "morvenfold-material", "version": 1, "shader": "Standard",
                                "color": [0.2, 0.2, 0.25, 1]},
        CAR_MAT + ".mat": {"format": "morvenfold-material", "version": 1, "shader": "Standard",
                           "color": [0.9, 0.2, 0.2, 1]},
        "Prefabs/FireSet.prefab": _template(sg.node("FireSet", children=[
            sg.node("Fire_%02d" % (k + 1), pos=pos, components=[{"type": "ParticleSystem", "loop": True,
                                                                 "playOnAwake": True, "duration": 1.5}])
            for k, pos in enumerate(FLAMES)])),
        "Effect/Particle/Fx_Smoke_Small.prefab": _effect("Fx_Smoke_Small", duration=2.0),
        "Effect/Particle/P_Dianji_V.prefab": _effect("P_Dianji_V", loop=True),
        "Effect/Particle/P_Dianji.prefab": _effect("P_Dianji", loop=True),
    }
    return {rel: json.dumps(doc, ensure_ascii=False, indent=2) + "\n" for rel, doc in sorted(docs.items())}


def flood_pieces(road):
    """The flood's object and the road pieces as children of a road plate."""
    scale = road.get("transform", {}).get("scale")
    if scale is None:
        # An unscaled road object (its collider has the road's size): children in world units.
        sx, sy, sz = _road_size(road)
        water = sg.node(WATER, scale=(sx * 0.9, 0.02, sz * 0.6), components=[sg.mesh("Cube", "M_Water")])
        flood = sg.node(FLOOD, pos=(0, 0.5 * sy, 0), children=[water])
        pieces = [sg.node("路段%d" % (k + 1), pos=((-0.5 + (k + 0.5) / PIECES) * sx, 0, 0),
                          scale=(sx / PIECES, sy * PIECE_RISE, sz),
                          components=[sg.mesh("Cube", "RoadMaterial/M_RoadBase")]) for k in range(PIECES)]
        return [flood] + pieces
    sx, sy, sz = scale
    water = sg.node(WATER, scale=(sx * 0.9, 0.02, sz * 0.6), components=[sg.mesh("Cube", "M_Water")])
    flood = sg.node(FLOOD, pos=(0, 0.5, 0), scale=(1.0 / sx, 1.0 / sy, 1.0 / sz), children=[water])
    pieces = [sg.node("路段%d" % (k + 1), pos=(-0.5 + (k + 0.5) / PIECES, 0, 0), scale=(1.0 / PIECES, PIECE_RISE, 1),
                      components=[sg.mesh("Cube", "RoadMaterial/M_RoadBase")]) for k in range(PIECES)]
    return [flood] + pieces


def _road_size(road):
    for c in road.get("components", []):
        if c.get("type") == "BoxCollider":
            return c["size"]
    return None


def dress_roads(roots):
    """Adds the flood pieces to every area road "区域{i}road" of a town scene's objects."""
    def walk(o):
        name = o.get("name", "")
        if name.startswith("区域") and name.endswith("road") and ("scale" in o.get("transform", {}) or _road_size(o)):
            o["children"] = flood_pieces(o) + o.get("children", [])
        for c in o.get("children", []):
            walk(c)
    for r in roots:
        walk(r)
    return roots
