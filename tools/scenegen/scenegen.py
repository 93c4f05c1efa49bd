#!/usr/bin/env python3
"""Writes the level scenes and the boot scene under Assets/Scenes/Morvenfold/.

The towns' areas, restaurants and residential buildings come from the town description that the
table generator reads too, so the scenes and the tables cannot disagree. The build never runs this;
the generated files are committed. Run: python3 tools/scenegen/scenegen.py [--description FILE] [--check]
(--check writes nothing and fails when a committed scene differs from what would be written).
"""
import argparse
import json
import math
import os
import sys

import advertising
import dressing
import hazards
import incidents
import models
import mergegame

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "Assets", "Scenes", "Morvenfold")
TOWNS = ["shipin", "Sanya", "Haerbin", "wulumuqi", "Shanghai"]
# Bubble rotation per town (pitch -40.5 and these yaws). A bubble shows its face on the side its
# forward axis points away from, so the town camera looks the opposite way: half a turn from the
# bubbles' yaw, pitched down as far as they are pitched up.
TOWN_YAW = {"shipin": 180, "Haerbin": -7, "Sanya": 0, "wulumuqi": 0, "Shanghai": 180}
CAMERA_PITCH = 40.5


def camera_yaw(town):
    """The town camera's yaw in (-180, 180]: facing the town's bubbles."""
    yaw = (TOWN_YAW[town] + 180) % 360
    return yaw - 360 if yaw > 180 else yaw


# ---- scene schema -------------------------------------------------------------------------------
def v3(x, y, z):
    return [round(float(x), 3), round(float(y), 3), round(float(z), 3)]


def node(name, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1), components=None, children=None,
         active=True, layer="Default", tag="Untagged"):
    """One scene object; fields at their defaults are left out."""
    out = {"name": name}
    if not active:
        out["active"] = False
    if layer != "Default":
        out["layer"] = layer
    if tag != "Untagged":
        out["tag"] = tag
    transform = {}
    if tuple(pos) != (0, 0, 0):
        transform["position"] = v3(*pos)
    if tuple(rot) != (0, 0, 0):
        transform["euler"] = v3(*rot)
    if tuple(scale) != (1, 1, 1):
        transform["scale"] = v3(*scale)
    if transform:
        out["transform"] = transform
    components = [c for c in (components or []) if c is not None]
    if components:
        out["components"] = components
    if children:
        out["children"] = children
    return out


# Types the scene loader knows: the platform's components and the game's registered ones. A name
# outside this set is a slip in this file; it stops the run instead of vanishing from the scene.
KNOWN_TYPES = {"Camera", "BoxCollider", "SphereCollider", "CapsuleCollider", "AudioSource",
               "MeshRenderer", "ParticleSystem", "NavMeshSurface",
               "MainEntry", "SceneAdapter", "EasyCamera", "EasyInput", "CompanyRoomSeat",
               "SkinnedMeshRenderer", "CloudMask", "Rigidbody", "GroupAnim", "CarPath", "NodeScript"}


def comp(type_name, **fields):
    if type_name not in KNOWN_TYPES:
        raise SystemExit("scenegen: component type %r is not registered for scene files" % type_name)
    out = {"type": type_name}
    out.update(fields)
    return out


def box_collider(size, center=None, trigger=False):
    c = center if center is not None else (0, size[1] / 2.0, 0)
    return comp("BoxCollider", center=v3(*c), size=v3(*size), isTrigger=trigger)


def mesh(shape, material):
    return comp("MeshRenderer", mesh=shape, material=material)


def particles(loop=False, duration=1.0):
    return comp("ParticleSystem", playOnAwake=False, loop=loop, duration=duration)


def camera(depth, fov=30.0, clear="Skybox", mask=None):
    fields = dict(fieldOfView=fov, depth=depth, clearFlags=clear, nearClipPlane=0.3, farClipPlane=1000.0)
    if mask:
        fields["cullingMask"] = mask
    return comp("Camera", **fields)


def scene(name, roots):
    return {"format": "morvenfold-scene", "version": 1, "objects": roots}


# ---- navigation ---------------------------------------------------------------------------------
# The bake takes the solid boxes below the surface's object: there only flat plates (roads,
# pavements, lanes, floors) live, so their tops are the walkable area. Buildings stand beside the
# plates, outside that subtree, and never cut into the mesh; the lint test checks that no plate
# runs under a building. Half-metre cells keep every lane several cells wide after erosion; long
# outline edges stay whole, since splitting them makes the bake grow with the cube of a street's
# length.
NAV_CELL = 0.5
NAV_CELL_HEIGHT = 0.1


def nav_surface():
    return comp("NavMeshSurface", agentRadius=0.5, agentHeight=2.0, agentClimb=0.4, agentSlope=45.0,
                cellSize=NAV_CELL, cellHeight=NAV_CELL_HEIGHT, maxEdgeLength=0.0)


def plate(name, x0, x1, z0, z1, material, top, thickness=0.05, extra=()):
    """A flat box from (x0, z0) to (x1, z1), its top at `top`: a unit collider scaled to size."""
    return node(name, pos=((x0 + x1) / 2.0, top - thickness / 2.0, (z0 + z1) / 2.0),
                scale=(x1 - x0, thickness, z1 - z0),
                components=[mesh("Cube", material), box_collider((1, 1, 1), (0, 0, 0))] + list(extra))


# ---- town description ---------------------------------------------------------------------------
def load_description(path):
    """Town -> list of areas (ascending), each a list of restaurants, each (name, [resident names])."""
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    by_scene = {t["scene"]: t for t in data["towns"]}
    towns = {}
    for town in TOWNS:
        areas = sorted(by_scene[town]["areas"], key=lambda a: a["area"])
        if [a["area"] for a in areas] != list(range(1, len(areas) + 1)):
            raise SystemExit("%s: areas must be numbered 1..N" % town)
        towns[town] = [[(r["name"], list(r["residents"])) for r in a["restaurants"]] for a in areas]
    return towns


# ---- town plan ----------------------------------------------------------------------------------
# World x runs along the main street, z away from it (north). Each area is a block AREA_PITCH wide
# whose x runs from -32 to 32 around its centre:
#   z -6..6     main street (the area's road "区域iroad")
#   z  6..11    pavement; the branch and the restaurants face it, their fronts on z = 11
#   z 20..24    first back lane; residential buildings line the north side of every back lane,
#               eight to a row, fronts on the lane's north edge; further lanes every ROW_PITCH
#   x -32..-28  cross lane joining the pavement to the back lanes (one more east of the last area)
# The headquarters stands west of area 1 on its own stretch of street and pavement.
# Arrival points ("zuobiaodian") lie 1.5 in front of a building's face, inside its pavement or lane.
AREA_PITCH = 64.0
HALF = AREA_PITCH / 2
ROAD_HALF = 6.0
FRONT = 11.0            # street-front faces; the pavement runs from the road to here
LANE = 4.0
BACK0 = 20.0            # south edge of the first back lane
ROW_PITCH = 10.0
SLOTS_PER_ROW = 8
SLOT = 7.0
RES_SIZE = 5.0
# Low enough that the town camera (pitched 40.5 degrees) sees over a row to the middle of the next.
RES_HEIGHTS = (6.0, 8.0, 7.0, 9.0)
ARRIVE = 1.5
ROAD_TOP = 0.05
PAVE_TOP = 0.08
HQ_X = -56.0
HQ_WEST = -88.0


def area_x(i):
    return (i - 1) * AREA_PITCH


def resident_rows(areas):
    """Back lanes per area: as many as the fullest area needs, so the lane grid is regular."""
    most = max(sum(len(res) for _, res in rests) for rests in areas)
    return max(1, -(-most // SLOTS_PER_ROW))


def arrival(depth):
    return node("zuobiaodian", pos=(0, 0, -depth / 2.0 - ARRIVE))


def branch(i):
    w, h, d = 10.0, 8.0, 8.0
    models = [node("model%d" % k, active=False, components=[mesh("Branch_%d" % k, "M_Town")]) for k in range(1, 5)]
    children = ([node("UITarget", pos=(0, h + 4, 0), children=[node("BuildUI")]),
                 node("wangdianchushi", components=[mesh("ConstructionSite", "M_Town")])]
                + models
                + [node("Fx_Build", pos=(0, h, 0), components=[particles()]), arrival(d)])
    return node("区域%d" % i, pos=(-21.0, 0, FRONT + d / 2), components=[box_collider((w, h, d))],
                children=children)


def restaurant(name, x, look):
    w, h, d = 6.0, 6.0, 6.0
    # Variants first: their names end in a digit too, and the later child of a digit fills the
    # building's level-model slot, which must be the model.
    variants = [node("门前装饰_v%d" % k, pos=(0, 0, -d / 2 - 0.8), active=False,
                     components=[mesh("ShopDecor_%d" % k, "M_Town")]) for k in range(1, 5)]
    models = []
    for k in range(1, 5):
        models.append(node("model%d" % k, active=(k == 1), children=[
            node("zhaopai", pos=(0, h + 0.5, -d / 2 - 0.2)),
            node("雨棚", pos=(0, 2.6, -d / 2 - 0.6), components=[mesh("Awning_%d" % k, "M_Town")]),
            node("楼体", components=[mesh("Shop_%d_%d" % (look, k), "M_Town")]),
        ]))
    effects = [
        node("Hud"),
        node("effectSign", pos=(0, h + 1, -d / 2), children=[
            node("Fx_Sign", components=[particles()])]),
        node("Fx_Flow", pos=(0, h + 2, 0), components=[particles(duration=2.0)]),
        node("Fx_Particle", pos=(0, 0.5, -d / 2 - 1), components=[particles()]),
    ]
    return node(name, pos=(x, 0, FRONT + d / 2), components=[box_collider((w, h, d))],
                children=variants + models + [arrival(d)] + effects)


def resident(name, pos, height, look):
    return node(name, pos=pos, components=[box_collider((RES_SIZE, height, RES_SIZE))],
                children=[node("Root_Minju", components=[mesh("Resident_%d_%g" % (look, height), "M_Town")]),
                          arrival(RES_SIZE)])


def slot_position(s):
    """Rows are staggered by half a slot, so the town camera sees between the row in front."""
    row, col = divmod(s, SLOTS_PER_ROW)
    x = -HALF + LANE + 1 + RES_SIZE / 2 + col * SLOT + (row % 2) * SLOT / 2
    z = BACK0 + row * ROW_PITCH + LANE + RES_SIZE / 2
    return x, z


def area_tree(i, rests):
    n = len(rests)
    first, last = -14.0, HALF - 2
    spacing = (last - first) / max(n, 1)
    shops, groups = [], []
    slot = 0
    for j, (rname, residents) in enumerate(rests, start=1):
        x = first + (j - 0.5) * spacing
        shops.append(restaurant(rname, x, (i + j) % 12 + 1))
        homes = []
        for m, res in enumerate(residents):
            rx, rz = slot_position(slot)
            slot += 1
            homes.append(resident(res, (rx - x, 0, rz), RES_HEIGHTS[m % len(RES_HEIGHTS)], (slot % 6) + 1))
        groups.append(node("商店%d" % j, pos=(x, 0, 0), children=homes))
    return node("区域%dTree" % i, pos=(area_x(i), 0, 0),
                children=[branch(i), node("商店", children=shops), node("居民楼", children=groups)])


def streets(n, rows):
    """The walkable network under the navigation surface, in world coordinates."""
    north = BACK0 + (rows - 1) * ROW_PITCH + LANE
    roads = [hazards.road("区域%droad" % i, area_x(i) - HALF, area_x(i) + HALF, -ROAD_HALF, ROAD_HALF, ROAD_TOP)
             for i in range(1, n + 1)]
    pavements = [plate("公司人行道", HQ_WEST, -HALF, ROAD_HALF, FRONT, "M_Pavement", PAVE_TOP)]
    pavements += [plate("人行道%d" % i, area_x(i) - HALF, area_x(i) + HALF, ROAD_HALF, FRONT, "M_Pavement", PAVE_TOP)
                  for i in range(1, n + 1)]
    lanes = []
    for i in range(1, n + 2):
        x0 = area_x(i) - HALF
        z0 = ROAD_HALF if i <= n else BACK0
        lanes.append(plate("横街%d" % i, x0, x0 + LANE, z0, north, "M_Pavement", PAVE_TOP))
    for i in range(1, n + 1):
        for r in range(rows):
            z0 = BACK0 + r * ROW_PITCH
            lanes.append(plate("后街%d-%d" % (i, r + 1), area_x(i) - HALF, area_x(i) + HALF + LANE, z0, z0 + LANE,
                               "M_Pavement", PAVE_TOP))
    hq_road = plate("公司路口", HQ_WEST, -HALF, -ROAD_HALF, ROAD_HALF, "RoadMaterial/M_RoadBase", ROAD_TOP)
    return node("街道", components=[nav_surface()], children=[
        node("道路", children=roads), hq_road, node("人行道", children=pavements), node("巷道", children=lanes)])


def company():
    w, h, d = 16.0, 14.0, 14.0
    spawn = (0, 0, -d / 2 - 2)
    models = []
    for k in range(1, 5):
        models.append(node("公司外观%d" % k, active=(k == 1), components=[mesh("Company_%d" % k, "M_Town")],
                           children=[node("出生点 (%d)" % k, pos=spawn)]))
    return node("公司", pos=(HQ_X, 0, FRONT + d / 2), components=[box_collider((w, h, d))],
                children=models + [node("出生点", pos=spawn), node("zuobiaodian", pos=spawn)])


# The town camera rig (EasyCamera) with its default ranges: at the first enable it takes the middle
# of its zoom range (pitch and distance halfway along RIG_PITCH and RIG_DISTANCE). When it starts it
# puts its look-at centre CAMERA_DISTANCE * sin(pitch) (the camera's height) along its view, which
# leaves the centre above the ground; the view through the centre then meets the ground further on.
# Centring a building (SetCenterPos) puts the centre on the ground at the building.
RIG_PITCH = (30.0, 60.0)
RIG_DISTANCE = (30.0, 100.0)
CAMERA_DISTANCE = 70.0
BUILDING_PAD = 6.0      # the camera may show a building's far side, not only its middle


def rig_start():
    """Pitch and distance of the rig after its first enable."""
    return (RIG_PITCH[0] + RIG_PITCH[1]) / 2.0, (RIG_DISTANCE[0] + RIG_DISTANCE[1]) / 2.0


def ground_dir(yaw_deg):
    yaw = math.radians(yaw_deg)
    return math.sin(yaw), math.cos(yaw)


def town_camera(town, first_area, points):
    """The town camera, starting on the branch of the first area to build, with pan bounds that let
    the rig centre every listed building: right after the level starts (centre above the ground,
    at any pitch of the zoom) and after the rig was centred on a building (centre on the ground)."""
    yaw = camera_yaw(town)
    dx, dz = ground_dir(yaw)
    pitch0 = math.radians(CAMERA_PITCH)
    height = CAMERA_DISTANCE * math.sin(pitch0)
    lift = height * (1 - math.sin(pitch0))  # the rig's centre above the ground when it starts
    start_pitch, start_distance = rig_start()
    reach = lambda pitch_deg: lift / math.tan(math.radians(pitch_deg))  # centre to the ground it shows
    # The centre that shows the first area at the start zoom, and the camera that starts there.
    cx, cz = first_area[0] - dx * reach(start_pitch), first_area[1] - dz * reach(start_pitch)
    # The rig puts its centre `height` along the view from the camera.
    pos = (cx - dx * height * math.cos(pitch0), height, cz - dz * height * math.cos(pitch0))
    centres = []
    for (x, z) in points:
        centres.append((x, z))
        for pitch in RIG_PITCH:
            centres.append((x - dx * reach(pitch), z - dz * reach(pitch)))
    xs = [c[0] for c in centres]
    zs = [c[1] for c in centres]
    # The z bound is corrected inward by d / sin p - d / tan p = d tan(p / 2); allow for it at the
    # start zoom.
    margin = start_distance * math.tan(math.radians(start_pitch) / 2)
    x_range = [round(min(xs) - BUILDING_PAD, 3), round(max(xs) + BUILDING_PAD, 3)]
    z_range = [round(min(zs) - BUILDING_PAD - margin, 3), round(max(zs) + BUILDING_PAD + margin, 3)]
    rig = comp("EasyCamera", xRange2=x_range, zRange2=z_range)
    return node("Main Camera", pos=pos, rot=(CAMERA_PITCH, yaw, 0), tag="MainCamera",
                components=[camera(-1, fov=30.0), rig, comp("EasyInput")])


def world_points(root, names):
    """World (x, z) of the named objects below root; the trees turn only about the vertical axis."""
    found = {}

    def walk(obj, origin, yaw):
        t = obj.get("transform", {})
        lx, _, lz = t.get("position", [0, 0, 0])
        ex, ey, ez = t.get("euler", [0, 0, 0])
        c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
        pos = (origin[0] + c * lx + s * lz, origin[1] - s * lx + c * lz)
        if obj["name"] in names:
            found.setdefault(obj["name"], pos)
        if ex or ez:
            return  # no building below a tilted object
        for child in obj.get("children", []):
            walk(child, pos, yaw + ey)

    walk(root, (0.0, 0.0), 0.0)
    return found


def half_turn(obj):
    """Turns a root object half a turn about the world's vertical axis through the origin."""
    t = obj.setdefault("transform", {})
    x, y, z = t.get("position", [0, 0, 0])
    t["position"] = v3(-x, y, -z)
    t["euler"] = v3(0, 180, 0)
    return obj


# ---- path follower ------------------------------------------------------------------------------
# A bus loops along the main street: east in the south lane, a U-turn past the last area, west in the
# north lane, a U-turn in front of the headquarters; it stops smoothly at one bus stop each way round.
# Waypoint curve ends are world points, so a turned town stores them turned.
ROUTE = "车辆路线"
BUS_Y = ROAD_TOP
BUS_SPEED = 8.0
BUS_TURN = 3.0
BUS_LANE = 3.0


def bus_route(n, turned):
    west, east = HQ_WEST + 8, area_x(n) + HALF - 8
    stop_x = area_x(2)
    # name, plan position (x, z), curve point, stop
    plan = [("Node1", (west, -BUS_LANE), True, False),
            ("Node2", (stop_x, -BUS_LANE), False, True),
            ("Node3", (east, -BUS_LANE), True, False),
            ("Node4", (east, BUS_LANE), True, False),
            ("Node5", (stop_x, BUS_LANE), False, True),
            ("Node6", (west, BUS_LANE), True, False)]
    world = (lambda x, z: (-x, BUS_Y, -z)) if turned else (lambda x, z: (x, BUS_Y, z))

    def toward(a, b, distance):
        dx, dz = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dz)
        return (a[0] + dx / length * distance, a[1] + dz / length * distance)

    ref = lambda name: {"ref": "%s/NodeParent/%s" % (ROUTE, name)}
    nodes = []
    for i, (name, at, curve, stop) in enumerate(plan):
        before, after = plan[i - 1], plan[(i + 1) % len(plan)]
        start = toward(at, before[1], BUS_TURN) if curve else at
        end = toward(at, after[1], BUS_TURN) if curve else at
        fields = dict(CurvePoint=curve, StopPoint=stop, SmoothStopping=stop, StopTime=3.0 if stop else 0.0,
                      EntryDistance=BUS_TURN if curve else 0.0, ExitDistance=BUS_TURN if curve else 0.0,
                      Speed=BUS_SPEED, BefNode=ref(before[0]), AftNode=ref(after[0]),
                      CurveStartPoint=v3(*world(*start)), CurveEndPoint=v3(*world(*end)),
                      Car={"ref": ROUTE + "/Bus"})
        nodes.append(node(name, pos=(at[0], BUS_Y, at[1]), components=[comp("NodeScript", **fields)]))
    first_start = toward(plan[0][1], plan[-1][1], BUS_TURN)
    bus = node("Bus", pos=(first_start[0], BUS_Y, first_start[1]), rot=(0, 90, 0), components=[
        mesh("Bus", "M_Town"),
        comp("CarPath", Nodes=[ref(p[0]) for p in plan], NodeParent={"ref": ROUTE + "/NodeParent"},
             NumberOfTurnPoints=30, Repeat=True)])
    return node(ROUTE, children=[node("NodeParent", children=nodes), bus])


# Towns with a path follower.
BUS_TOWNS = {"shipin"}


def town_scene(town, areas):
    n = len(areas)
    rows = resident_rows(areas)
    trees = [area_tree(i, rests) for i, rests in enumerate(areas, start=1)]
    east = area_x(n) + HALF + LANE
    north = BACK0 + rows * ROW_PITCH
    centre = ((HQ_WEST + east) / 2, 0, north / 2)
    # The plan faces -z. Where the town's camera looks along -z too, the whole plan turns half a
    # turn, so that the camera still sees the street side of the buildings.
    turned = abs(camera_yaw(town)) > 90
    placed = half_turn if turned else (lambda obj: obj)
    ground = node("地面", pos=(centre[0], -0.05, north / 2), scale=(east - HQ_WEST + 40, 0.1, north + 60),
                  components=[mesh("Cube", "M_Grass"), box_collider((1, 1, 1), (0, 0, 0))])
    bgm = node("全局", children=[node("BGM", components=[comp("AudioSource", clip="Sound/bgm_%s" % town,
                                                             loop=True, playOnAwake=True, volume=1.0)])])
    town_root = placed(node("城镇", children=trees))
    hq = placed(company())
    buildings = ["区域%d" % i for i in range(1, n + 1)]
    buildings += [r for rests in areas for r, _ in rests]
    buildings += [res for rests in areas for _, residents in rests for res in residents]
    found = world_points(town_root, set(buildings))
    found.update(world_points(hq, {"公司"}))
    missing = [b for b in buildings if b not in found]
    if missing:
        raise SystemExit("%s: buildings not placed: %s" % (town, ", ".join(missing)))
    roots = [
        node("Directional Light", rot=(50, -30, 0)),
        town_camera(town, found["区域1"], [found[b] for b in buildings + ["公司"]]),
        bgm,
        placed(ground),
        town_root,
        placed(streets(n, rows)),
        hq,
        placed(dressing.cloud_cover(town, n, rows)),
        placed(dressing.crowd()),
        *advertising.scenery(n, rows, trees, placed),
    ] + [placed(o) for o in hazards.town_roots(n, rows)] + ([placed(bus_route(n, turned))] if town in BUS_TOWNS else []) + [
        node("SubCanvas"),
        node("PopCanvas"),
        node("SceneAdapter", components=[comp("SceneAdapter")]),
    ]
    return scene(town, incidents.dress_roads(roots))


# ---- headquarters -------------------------------------------------------------------------------
# Seat kinds (E_RoomSeat): Stand 0, StandPlay 1, LyingLongSit 2, Sit 3, LyingSpa 4, LyingBath 5,
# LyingSauna 6.
ROOMS = [  # object, centre (x, z) inside the interior, seat kinds in turn, jumping point (rest rooms only)
    ("经理室", (-38.5, 50.5), (), None),
    ("外观装潢", (-68.9, 14.19), (), None),
    ("培训室", (-48.96, -24.43), (), None),
    ("人力资源部", (20.4, -21.9), (), None),
    ("科研室", (-76.5, 52.8), (), None),
    ("沙发室", (73.9, -5.65), (2, 3), "墙面/SM_Bld_Floor_Carpet_01 (122)"),
    ("街机室", (73.8, 40.59), (1,), "墙面/SM_Bld_Floor_Carpet_01 (60)"),
    ("桑拿室", (4.52, 62.2), (6,), "墙面/SM_Bld_Door_02 (1)"),
    ("水疗室", (42.8, 60.8), (4, 5), "墙面/SM_Bld_Door_02 (2)"),
]
SEATS_PER_GROUP = 2
ROOM_W, ROOM_D, ROOM_H = 28.0, 26.0, 12.0
HQ_ORIGIN = (0.0, 0.0, 3000.0)  # far from the town so that taps and cameras never overlap
HQ_FLOOR = (-95.0, 92.0, -45.0, 80.0)  # x0, x1, z0, z1
HQ_DOOR = (-10.0, -40.0)


def room(name, centre, seat_kinds, jump):
    """Room objects sit at the interior's origin with their contents around the room's centre, so
    the bubble holders the rooms place in interior coordinates float over them."""
    cx, cz = centre
    children = []
    if name == "外观装潢":
        children.append(node("门头", active=False, pos=(cx, 8, cz - ROOM_D / 2),
                             components=[mesh("Sign_Reception", "M_Office")]))
    seat_no = 0
    for lv in range(1, 5):
        furniture = [node("Furniture_%s_%d" % (name, lv), components=[mesh("Furniture_%d" % lv, "M_Office")])]
        if name == "外观装潢" and lv == 1:
            furniture.append(node("SM_Prop_Desk_06", pos=(0, 0, -6), components=[mesh("Desk", "M_Office")]))
        for _ in range(SEATS_PER_GROUP if seat_kinds else 0):
            seat_no += 1
            col, row = (seat_no - 1) % 4, (seat_no - 1) // 4
            furniture.append(node("Seat%d" % seat_no, pos=(-10.5 + col * 7.0, 0, 5.0 - row * 9.0),
                                  components=[comp("CompanyRoomSeat", Kind=seat_kinds[(seat_no - 1) % len(seat_kinds)])],
                                  children=[node("ArriveTarget", pos=(0, 0, -1.5))]))
        children.append(node("等级%02d" % lv, pos=(cx, 0, cz), active=(lv == 1), children=furniture))
    if name == "外观装潢":
        children.append(node("地面", pos=(cx, 0.01, cz), children=[
            node("等级%d" % k, active=(k == 1), components=[mesh("Floor_%d" % k, "M_Office")]) for k in range(1, 5)]))
    if jump:
        wall, point = jump.split("/")
        children.append(node(wall, pos=(cx, 0, cz), children=[node(point, pos=(0, 0, -ROOM_D / 2 + 1))]))
    return node(name, components=[box_collider((ROOM_W, ROOM_H, ROOM_D), (cx, ROOM_H / 2, cz))],
                children=children, layer="公司内部")


def hq_scene():
    rooms = [room(*r) for r in ROOMS]
    outside = node("公司外部", pos=(HQ_DOOR[0], 0, HQ_DOOR[1]), layer="公司内部",
                   children=[node("入口", children=[node("CubeBorn")])])
    x0, x1, z0, z1 = HQ_FLOOR
    # Staff figures walk the open floor: the surface bakes the floor's own box alone.
    floor = plate("Floor", x0, x1, z0, z1, "M_Office", 0.0, thickness=0.1, extra=[nav_surface()])
    inside = node("公司内部", pos=HQ_ORIGIN, layer="公司内部", children=[node("Room", children=rooms), outside, floor])
    centre = (HQ_ORIGIN[0] + (x0 + x1) / 2, 0, HQ_ORIGIN[2] + (z0 + z1) / 2)
    pitch, distance = 55.0, 170.0
    cam = node("Main Camera", pos=(centre[0], distance * math.sin(math.radians(pitch)),
                                   centre[2] - distance * math.cos(math.radians(pitch))),
               rot=(pitch, 0, 0), components=[camera(-1, fov=35.0)])
    return scene("gongsishinei", [inside, cam])


def boot_scene():
    return scene("SceneManager", [node("MainEntry", components=[comp("MainEntry")])])


# ---- output -------------------------------------------------------------------------------------
def render(doc):
    return json.dumps(doc, ensure_ascii=False, indent=None, separators=(",", ":")) + "\n"


def main(argv):
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--description", default=os.path.join(ROOT, "tools", "tablegen", "towns.json"))
    p.add_argument("--check", action="store_true")
    args = p.parse_args(argv)
    towns = load_description(args.description)
    outputs = {os.path.join(town, town + ".scene"): town_scene(town, towns[town]) for town in TOWNS}
    outputs["gongsishinei.scene"] = hq_scene()
    outputs["SceneManager.scene"] = boot_scene()
    files = {os.path.join(OUT, rel): render(doc).encode("utf-8") for rel, doc in outputs.items()}
    files.update(mergegame.files(ROOT))
    for town in TOWNS:
        for rel, data in dressing.cloud_masks(town, len(towns[town]), resident_rows(towns[town])).items():
            files[os.path.join(ROOT, "Assets", "Package", rel)] = data
    files.update({os.path.join(ROOT, "Assets", "Package", rel): t.encode("utf-8") for rel, t in incidents.templates().items()})
    files.update({os.path.join(ROOT, "Assets", "Package", rel): t.encode("utf-8") for rel, t in hazards.templates().items()})
    files.update(models.model_files(os.path.join(ROOT, "Assets"), [d for p, d in files.items() if p.endswith((".scene", ".prefab"))]))
    stale = []
    for path, data in files.items():
        try:
            with open(path, "rb") as f:
                current = f.read()
        except FileNotFoundError:
            current = None
        if current == data:
            continue
        stale.append(os.path.relpath(path, ROOT))
        if not args.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
    if args.check and stale:
        print("stale scenes (run python3 tools/scenegen/scenegen.py): " + ", ".join(stale))
        return 1
    print("%d files, %d written" % (len(files), 0 if args.check else len(stale)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
