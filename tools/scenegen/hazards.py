"""The town hazards' content for the scene generator: the area roads as unscaled objects with their
road-damage children, the tornado's paths and the landing points of flung riders, the deceleration
zones, and the tornado template.

A road object is not scaled: its box collider has the road's size and its surface is a scaled child,
so bubbles and reward numbers placed under the road keep their own shape. Its children:
  "路面"                the drawn surface
  "RoadDamageUI"        where the road damage's bubble floats
  "RoadDamageCollider"  the hazard zone, off until a road damage switches it on: a trigger tagged
                        "RoadCollider" with a kinematic body, since two colliders without bodies never meet
Hazard zones carry the kinematic body, not the riders, so riders stay cheap static colliders; they
are on the layer that taps pass through.
"""
import json

import scenegen as sg



def _known():
    # Called before use: this module is imported while the generator is still being defined.
    sg.KNOWN_TYPES.update({"Spline", "Rigidbody", "DecelerationBuff"})

ROAD_MAT = "RoadMaterial/M_RoadBase"
BUBBLE_HEIGHT = 6.0
ZONE_HEIGHT = 4.0
TORNADO = "Prefabs/P_Tronado"
# Hazard zones let taps through to the roads and buildings they cover.
NO_TAPS = "Ignore Raycast"
TORNADO_RADIUS = 3.0
TORNADO_HEIGHT = 12.0



def kinematic():
    return sg.comp("Rigidbody", isKinematic=True, useGravity=False)


def zone_box(size):
    return sg.comp("BoxCollider", center=sg.v3(0, size[1] / 2.0, 0), size=sg.v3(*size), isTrigger=True)


def road(name, x0, x1, z0, z1, top, thickness=0.05):
    """An area road: the walkable box, its surface and its road-damage children."""
    _known()
    w, d = x1 - x0, z1 - z0
    hazard = sg.node("RoadDamageCollider", active=False, tag="RoadCollider", layer=NO_TAPS,
                     pos=(0, thickness / 2.0, 0), components=[zone_box((w, ZONE_HEIGHT, d)), kinematic()])
    return sg.node(name, pos=((x0 + x1) / 2.0, top - thickness / 2.0, (z0 + z1) / 2.0),
                   components=[sg.comp("BoxCollider", center=sg.v3(0, 0, 0), size=sg.v3(w, thickness, d),
                                       isTrigger=False)],
                   children=[sg.node("路面", scale=(w, thickness, d), components=[sg.mesh("Cube", ROAD_MAT)]),
                             sg.node("RoadDamageUI", pos=(0, BUBBLE_HEIGHT, 0)),
                             hazard])


def _spline(name, points):
    return sg.node(name, components=[sg.comp("Spline")],
                   children=[sg.node("点%d" % (k + 1), pos=p) for k, p in enumerate(points)])


def tornado_paths(n, rows):
    """Two paths: along the main street and along the first back lane, weaving a little."""
    west, east = sg.area_x(1) - sg.HALF + 6, sg.area_x(n) + sg.HALF - 6
    steps = max(2, 2 * n)
    street, lane = [], []
    lane_z = sg.BACK0 + sg.LANE / 2.0
    for k in range(steps + 1):
        x = west + (east - west) * k / steps
        weave = 2.0 if k % 2 else -2.0
        street.append((x, 0, weave))
        lane.append((x, 0, lane_z + weave / 2.0))
    return sg.node("TornadoPathTree", children=[_spline("路径1", street), _spline("路径2", lane)])


def landing_points(n, rows):
    """On every area's pavement, both ends, and on its first back lane."""
    pave_z = (sg.ROAD_HALF + sg.FRONT) / 2.0
    lane_z = sg.BACK0 + sg.LANE / 2.0
    points = []
    for i in range(1, n + 1):
        x = sg.area_x(i)
        points += [(x - 20, sg.PAVE_TOP, pave_z), (x + 20, sg.PAVE_TOP, pave_z), (x, sg.PAVE_TOP, lane_z)]
    return sg.node("FallDownTree", children=[sg.node("落点%d" % (k + 1), pos=p) for k, p in enumerate(points)])


def deceleration_zones(n):
    """One stretch of each area's main street slows the fastest riders."""
    zones = [sg.node("减速带%d" % i, pos=(sg.area_x(i) + 12, sg.ROAD_TOP, 0), layer=NO_TAPS,
                     components=[zone_box((6.0, ZONE_HEIGHT, 2 * sg.ROAD_HALF)), kinematic(),
                                 sg.comp("DecelerationBuff", DecelrationSpeed=10.0)])
             for i in range(1, n + 1)]
    return sg.node("减速带", children=zones)


def town_roots(n, rows):
    """The hazards' root objects of a town scene, in plan coordinates (before any half turn)."""
    _known()
    return [landing_points(n, rows), tornado_paths(n, rows), deceleration_zones(n)]


def _template(root):
    return {"format": "morvenfold-template", "version": 1, "root": root}


def tornado_template():
    # The first child is the funnel; its first six children are hidden when the tornado is cleared.
    parts = [{"name": "风柱%d" % (k + 1), "transform": {"position": [0, 2.0 * k, 0]},
              "components": [{"type": "ParticleSystem", "loop": True, "playOnAwake": True, "duration": 1.5}]}
             for k in range(6)]
    return _template({
        "name": "P_Tronado", "tag": "Tornado", "layer": NO_TAPS,
        "components": [
            {"type": "CapsuleCollider", "center": [0, TORNADO_HEIGHT / 2.0, 0], "radius": TORNADO_RADIUS,
             "height": TORNADO_HEIGHT, "isTrigger": True},
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        ],
        "children": [{"name": "Tornado", "children": parts}],
    })


def templates():
    """{asset path below Assets/Package: text} of the hazards' templates."""
    docs = {TORNADO + ".prefab": tornado_template()}
    return {rel: json.dumps(doc, ensure_ascii=False, indent=2) + "\n" for rel, doc in sorted(docs.items())}
