#!/usr/bin/env python3
"""Writes the level scenes and the boot scene under Assets/Scenes/Morvenfold/.

The towns' areas, restaurants and residential buildings come from the town description that the
table generator reads too, so the scenes and the tables cannot disagree. The build never runs this;
the generated files are committed. Run: python3 tools/scenegen/scenegen.py [--description FILE]
"""
import argparse
import json
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "Assets", "Scenes", "Morvenfold")
TOWNS = ["shipin", "Sanya", "Haerbin", "wulumuqi", "Shanghai"]
# Bubble rotation per town; the town camera looks along the same yaw.
TOWN_YAW = {"shipin": 180, "Haerbin": -7, "Sanya": 0, "wulumuqi": 0, "Shanghai": 180}
CAMERA_PITCH = 40.5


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


# Types the scene loader knows: the platform's and the game's registered components. Looks (meshes,
# lights, particles, animators) join once the engine has them.
KNOWN_TYPES = {"Camera", "BoxCollider", "SphereCollider", "CapsuleCollider", "AudioSource",
               "MainEntry", "SceneAdapter", "EasyCamera", "EasyInput", "CompanyRoomSeat"}


def comp(type_name, **fields):
    if type_name not in KNOWN_TYPES:
        return None
    out = {"type": type_name}
    out.update(fields)
    return out


def box_collider(size, center=None, trigger=False):
    c = center if center is not None else (0, size[1] / 2.0, 0)
    return comp("BoxCollider", center=v3(*c), size=v3(*size), isTrigger=trigger)


def mesh(shape, material):
    return comp("MeshRenderer", mesh=shape, material=material)


def walkable():
    return comp("NavMeshWalkable")


def camera(depth, fov=30.0, clear="Skybox", mask=None):
    fields = dict(fieldOfView=fov, depth=depth, clearFlags=clear, nearClipPlane=0.3, farClipPlane=1000.0)
    if mask:
        fields["cullingMask"] = mask
    return comp("Camera", **fields)


def scene(name, roots):
    return {"format": "morvenfold-scene", "version": 1, "objects": roots}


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


# ---- town scene ---------------------------------------------------------------------------------
AREA_PITCH = 64.0    # spacing of area blocks along the main street
ROAD_WIDTH = 12.0
BLOCK_DEPTH = 56.0


def area_origin(i):
    """Areas line the north side of one main street that runs along +x; area 1 starts at x = 0."""
    return ((i - 1) * AREA_PITCH, 0.0, ROAD_WIDTH / 2 + 4.0)


def leveled_building(name, pos, size, look, extra_children=()):
    """A tappable building: collider, four level models (names end in 1..4), arrival point toward the street."""
    models = [node("model%d" % k, components=[mesh("Building_%s_%d" % (look, k), "M_Town")],
                   active=(k == 1)) for k in range(1, 5)]
    arrive = node("zuobiaodian", pos=(0, 0, -size[2] / 2 - 1.5))
    return node(name, pos=pos, components=[box_collider(size)],
                children=models + [arrive] + list(extra_children))


def area_tree(i, rests):
    n = len(rests)
    branch = leveled_building("区域%d" % i, (-AREA_PITCH / 2 + 8, 0, 4), (10, 8, 8), "Rest")
    spacing = (AREA_PITCH - 22.0) / max(n, 1)
    shops = []
    groups = []
    for j, (rname, residents) in enumerate(rests, start=1):
        x = -AREA_PITCH / 2 + 18 + (j - 0.5) * spacing
        shop = leveled_building(rname, (x, 0, 4), (6, 6, 6), "Shop",
                                extra_children=[node("Fx_Flow", pos=(0, 7, 0),
                                                     components=[comp("ParticleSystem", playOnAwake=False)])])
        shops.append(shop)
        homes = []
        for m, res in enumerate(residents):
            homes.append(leveled_building(res, (0, 0, 16 + m * 7.0), (5, 10 + 2 * (m % 3), 5), "Resident"))
        groups.append(node("商店%d" % j, pos=(x, 0, 0), children=homes))
    pavement = node("人行道%d" % i, pos=(0, 0.02, 0), scale=(AREA_PITCH, 0.05, 3.0),
                    components=[mesh("Cube", "M_Pavement"), box_collider((1, 1, 1), (0, 0, 0)),
                                walkable()])
    return node("区域%dTree" % i, pos=area_origin(i),
                children=[branch, node("商店", children=shops), node("居民楼", children=groups), pavement])


def road(i):
    x, _, _ = area_origin(i)
    return node("区域%droad" % i, pos=(x, 0.01, 0), scale=(AREA_PITCH, 0.05, ROAD_WIDTH),
                components=[mesh("Cube", "RoadMaterial/M_RoadBase"), box_collider((1, 1, 1), (0, 0, 0)),
                            walkable()])


def company():
    models = []
    for d in range(1, 5):
        models.append(node("公司外观%d" % d, active=(d == 1),
                           components=[mesh("Company_%d" % d, "M_Town"), comp("Animator", controller="Prefabs/CompanyAnim")],
                           children=[node("出生点 (%d)" % d, pos=(0, 0, -9))]))
    return node("公司", pos=(-AREA_PITCH + 8, 0, ROAD_WIDTH / 2 + 14), components=[box_collider((16, 14, 14))],
                children=models + [node("出生点", pos=(0, 0, -9)), node("zuobiaodian", pos=(0, 0, -9))])


def town_camera(town, centre, distance=70.0):
    yaw = math.radians(TOWN_YAW[town])
    pitch = math.radians(CAMERA_PITCH)
    fwd = (math.sin(yaw) * math.cos(pitch), -math.sin(pitch), math.cos(yaw) * math.cos(pitch))
    pos = tuple(centre[k] - fwd[k] * distance for k in range(3))
    return node("Main Camera", pos=pos, rot=(CAMERA_PITCH, TOWN_YAW[town], 0), tag="MainCamera",
                components=[camera(-1, fov=30.0), comp("EasyCamera"), comp("EasyInput")])


def town_scene(town, areas):
    n = len(areas)
    trees = [area_tree(i, rests) for i, rests in enumerate(areas, start=1)]
    roads = [road(i) for i in range(1, n + 1)]
    length = (n + 1) * AREA_PITCH
    centre = (length / 2 - AREA_PITCH, 0, 20)
    ground = node("地面", pos=(centre[0], -0.05, 20), scale=(length + 80, 0.1, 160),
                  components=[mesh("Cube", "M_Grass"), box_collider((1, 1, 1), (0, 0, 0))])
    street_end = node("公司路口", pos=(-AREA_PITCH + 8, 0.01, 0), scale=(AREA_PITCH, 0.05, ROAD_WIDTH),
                      components=[mesh("Cube", "RoadMaterial/M_RoadBase"), walkable()])
    bgm = node("全局", children=[node("BGM", components=[comp("AudioSource", clip="Sound/bgm_%s" % town,
                                                             loop=True, playOnAwake=True, volume=1.0)])])
    roots = [
        node("Directional Light", rot=(50, -30, 0), components=[comp("Light", kind="Directional", intensity=1.0)]),
        town_camera(town, centre),
        bgm,
        ground,
        node("城镇", children=trees),
        node("道路", children=roads),
        street_end,
        company(),
        node("SubCanvas"),
        node("PopCanvas"),
        node("SceneAdapter", components=[comp("SceneAdapter")]),
    ]
    return scene(town, roots)


# ---- headquarters -------------------------------------------------------------------------------
ROOMS = [  # object, seat kind (E_RoomSeat value), seats per furniture level, jumping point (rest rooms only)
    ("经理室", None, 0, None),
    ("外观装潢", None, 0, None),
    ("培训室", None, 0, None),
    ("人力资源部", None, 0, None),
    ("科研室", None, 0, None),
    ("沙发室", 2, 2, "墙面/SM_Bld_Floor_Carpet_01 (122)"),
    ("街机室", 1, 2, "墙面/SM_Bld_Floor_Carpet_01 (60)"),
    ("桑拿室", 6, 2, "墙面/SM_Bld_Door_02 (1)"),
    ("水疗室", 4, 2, "墙面/SM_Bld_Door_02 (2)"),
]
HQ_ORIGIN = (0.0, 0.0, 3000.0)  # far from the town so that taps and cameras never overlap


def room(index, name, seat_kind, seats, jump):
    col, row = index % 3, index // 3
    pos = (col * 36.0, 0, row * 32.0)
    children = []
    if name == "外观装潢":
        children.append(node("门头", active=False, components=[mesh("Sign_Reception", "M_Office")]))
    seat_no = 0
    for lv in range(1, 5):
        furniture = [node("Furniture_%s_%d" % (name, lv), components=[mesh("Furniture_%d" % lv, "M_Office")])]
        if name == "外观装潢" and lv == 1:
            furniture.append(node("SM_Prop_Desk_06", pos=(0, 0, -6), components=[mesh("Desk", "M_Office")]))
        for _ in range(seats):
            seat_no += 1
            furniture.append(node("Seat%d" % seat_no, pos=(-8 + seat_no * 3.0, 0, 4),
                                  components=[comp("CompanyRoomSeat", Kind=seat_kind)],
                                  children=[node("ArriveTarget", pos=(0, 0, -1.5))]))
        children.append(node("等级%02d" % lv, active=(lv == 1), children=furniture))
    if name == "外观装潢":
        children.append(node("地面", children=[node("等级%d" % k, active=(k == 1), pos=(0, 0.01, 0),
                                                   components=[mesh("Floor_%d" % k, "M_Office")]) for k in range(1, 5)]))
    if jump:
        wall, point = jump.split("/")
        children.append(node(wall, children=[node(point, pos=(0, 0, -5))]))
    return node(name, pos=pos, components=[box_collider((30, 12, 26))], children=children, layer="公司内部")


def hq_scene():
    rooms = [room(k, *r) for k, r in enumerate(ROOMS)]
    outside = node("公司外部", pos=(36, 0, -20), children=[node("入口", children=[node("CubeBorn")])])
    floor = node("Floor", pos=(36, -0.05, 30), scale=(120, 0.1, 100),
                 components=[mesh("Cube", "M_Office"), box_collider((1, 1, 1), (0, 0, 0)), walkable()])
    inside = node("公司内部", pos=HQ_ORIGIN, layer="公司内部", children=[node("Room", children=rooms), outside, floor])
    cam = node("Main Camera", pos=(HQ_ORIGIN[0] + 36, 80, HQ_ORIGIN[2] - 40), rot=(55, 0, 0),
               components=[camera(-1, fov=35.0)])
    return scene("gongsishinei", [inside, cam])


# ---- mini-game ----------------------------------------------------------------------------------
MG_ORIGIN = (0.0, -1000.0, 0.0)


def small_game_scene():
    wall = lambda name, pos, size, tag="Untagged": node(
        name, pos=pos, tag=tag, layer="MergeGame",
        components=[mesh("Cube", "M_Tray"), box_collider(size, (0, 0, 0))])
    tray = node("GameObject", layer="MergeGame", children=[
        wall("Wall (2)", (1.05, 0.5, 0), (0.1, 2.4, 1.0)),
        wall("Wall (3)", (-1.05, 0.5, 0), (0.1, 2.4, 1.0)),
        wall("Wall (4)", (0, -0.7, 0), (2.2, 0.1, 1.0)),
        node("fire", pos=(0, 0.75, 0), layer="MergeGame", components=[comp("ParticleSystem", playOnAwake=False)]),
        node("EndLine", pos=(0, 0.7, 0), layer="MergeGame", components=[box_collider((2.0, 0.02, 1.0), (0, 0, 0), True)]),
        node("waimaixiang", pos=(0, 1.2, 0), layer="MergeGame", components=[mesh("TakeoutBox", "M_Tray")]),
        node("BoxTarget", pos=(0.8, 1.4, 0), layer="MergeGame"),
    ])
    game = node("MergeGame3D", pos=MG_ORIGIN, layer="MergeGame", children=[tray])
    bg = node("bg", pos=(MG_ORIGIN[0], MG_ORIGIN[1], 5), children=[node("Panel", children=[node("Image")])])
    cam = node("Main Camera", pos=(MG_ORIGIN[0], MG_ORIGIN[1] + 0.2, -4.2), layer="MergeGame",
               components=[camera(1, fov=40.0, clear="Depth", mask=["MergeGame"])])
    return scene("SmallGame", [game, bg, cam])


def boot_scene():
    return scene("SceneManager", [node("MainEntry", components=[comp("MainEntry")])])


# ---- output -------------------------------------------------------------------------------------
def write(rel, doc):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=None, separators=(",", ":"))
        f.write("\n")
    return path


def main(argv):
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--description", default=os.path.join(ROOT, "tools", "tablegen", "towns.json"))
    args = p.parse_args(argv)
    towns = load_description(args.description)
    for town in TOWNS:
        write(os.path.join(town, town + ".scene"), town_scene(town, towns[town]))
    write("gongsishinei.scene", hq_scene())
    write("SmallGame.scene", small_game_scene())
    write("SceneManager.scene", boot_scene())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
