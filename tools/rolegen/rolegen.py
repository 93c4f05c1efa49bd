#!/usr/bin/env python3
"""Writes the rider's content: the rider template, the vehicle templates, the star, hero and box
models, the trail effect, the body and vehicle animation controllers and their materials; and the
headquarters staff figure: its template, its controller and the seat pose table.

  python3 tools/rolegen/rolegen.py          write the files under Assets/Package
  python3 tools/rolegen/rolegen.py --check  fail when a committed file differs
"""
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "Assets", "Package"))
PKG = "Assets/Package/"

files = {}


def put(path, doc):
    files[path] = json.dumps(doc, ensure_ascii=False, indent=2) + "\n"


def obj(name, components=(), children=(), position=None, euler=None, scale=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    t = {}
    if position:
        t["position"] = position
    if euler:
        t["euler"] = euler
    if scale:
        t["scale"] = scale
    if t:
        o["transform"] = t
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def template(path, root):
    put(path + ".prefab", {"format": "morvenfold-template", "version": 1, "root": root})


def material(path, colour, shader):
    put(path + ".mat", {"format": "morvenfold-material", "version": 1, "shader": shader, "color": colour})


def mat_ref(path):
    return PKG + path


# --- materials
TRAILS = {
    "Waite_Alpha": [1, 1, 1, 0.6],
    "Blue_Add": [0.2, 0.5, 1, 1], "Blue_Alpha": [0.2, 0.5, 1, 0.6],
    "Purple_Add": [0.6, 0.2, 1, 1], "Purple_Alpha": [0.6, 0.2, 1, 0.6],
    "Gold_Add": [1, 0.8, 0.2, 1], "Gold_Alpha": [1, 0.8, 0.2, 0.6],
}
for name, colour in TRAILS.items():
    material("Effect/Mat/M_Trail_" + name, colour, "Particles/Additive" if name.endswith("Add") else "Particles/Alpha Blended")

OUTFIT = "Prefabs/Role/Waimaiyuan/Materials/"
for name, colour in {"waimaiyuan_chuji": [0.9, 0.9, 0.9, 1], "waimaiyuan_gaoji": [0.2, 0.5, 1, 1],
                     "waimaiyuan_xiyou": [0.6, 0.2, 1, 1], "waimaiyuan_chuanshuo": [1, 0.8, 0.2, 1],
                     "waimaiyuan_body": [1, 0.85, 0.1, 1], "waimaiyuan_face": [1, 0.8, 0.7, 1],
                     "mingxing": [0.95, 0.3, 0.4, 1], "hero": [0.8, 0.1, 0.1, 1],
                     "waimaixiang": [1, 0.85, 0.1, 1]}.items():
    material(OUTFIT + name, colour, "Standard")
CARRIER_MAT = "Prefabs/Role/Carrier/Materials/carrier"
material(CARRIER_MAT, [0.3, 0.3, 0.35, 1], "Standard")


# --- controllers
def controller(path, name, prefix, take=1.6666666, throw=1.0, extra_params=()):
    params = [{"name": "running", "type": "bool", "default": False},
              {"name": "take", "type": "trigger"}, {"name": "throw", "type": "trigger"}]
    params += list(extra_params)
    states = [{"name": "Idle", "clip": prefix + "Idle", "length": 1.0, "loop": True},
              {"name": "Run", "clip": prefix + "Run", "length": 0.8, "loop": True},
              {"name": "Take", "clip": prefix + "Take", "length": take, "loop": False},
              {"name": "Throw", "clip": prefix + "Throw", "length": throw, "loop": False}]
    transitions = [{"from": "Any", "to": "Take", "conditions": [{"parameter": "take"}]},
                   {"from": "Any", "to": "Throw", "conditions": [{"parameter": "throw"}]},
                   {"from": "Idle", "to": "Run", "conditions": [{"parameter": "running"}]},
                   {"from": "Run", "to": "Idle", "conditions": [{"parameter": "running", "mode": "ifNot"}]},
                   {"from": "Take", "to": "Idle", "exitTime": 1.0},
                   {"from": "Throw", "to": "Idle", "exitTime": 1.0}]
    put(path + ".controller", {"name": name, "defaultState": "Idle", "parameters": params, "states": states,
                               "transitions": transitions})


# The body on foot also drives the headquarters figures and the scenery men (ManAnim).
MAN_ANIM = [{"name": "Vehicle", "type": "int", "default": 0}, {"name": "IsIdle", "type": "bool", "default": True},
            {"name": "GotoIdle", "type": "trigger"}]
BODY = [
    ("Prefabs/Role/Waimaiyuan/ManAnimCtl", "ManAnimCtl", "", MAN_ANIM),
    ("Prefabs/Role/HuaBan/OnSkateAnimCtl", "OnSkateAnimCtl", "Skate", ()),
    ("Prefabs/Role/Danche/OnBicycleAnimator", "OnBicycleAnimator", "Bicycle", ()),
    ("Prefabs/Role/Waimaiche/OnMotorAnimCtl", "OnMotorAnimCtl", "Motor", ()),
    ("Prefabs/Role/FeiXinBeiBao/OnFlyMachineAnimCtl", "OnFlyMachineAnimCtl", "FlyMachine", ()),
    ("Prefabs/Role/XuanFuChe/OnFlyCarAnimator", "OnFlyCarAnimator", "FlyCar", ()),
]
for path, name, prefix, extra in BODY:
    controller(path, name, prefix, extra_params=extra)

VEHICLE_CTL = {
    "Skate": "Prefabs/Role/HuaBan/SkateAnimCtl",
    "Bicycle": "Prefabs/Role/Danche/BicycleAnimCtl",
    "Motor": "Prefabs/Role/Waimaiche/MotorAnimCtl",
    "FlyMachine": "Prefabs/Role/FeiXinBeiBao/FlyMachineAnimCtl",
    "FlyCar": "Prefabs/Role/XuanFuChe/FlyCarAnimCtl",
}
for family, path in VEHICLE_CTL.items():
    controller(path, path.rsplit("/", 1)[1], family + "Vehicle")


def flung(path, name, clip):
    # While a tornado flings a rider: one looping clip; the rider still passes "running".
    put(path + ".controller", {
        "name": name, "defaultState": "Fly",
        "parameters": [{"name": "running", "type": "bool", "default": False},
                       {"name": "take", "type": "trigger"}, {"name": "throw", "type": "trigger"}],
        "states": [{"name": "Fly", "clip": clip, "length": 1.2, "loop": True}],
        "transitions": []})


flung("Prefabs/Role/Waimaiyuan/ManInTornadoAnimCtl", "ManInTornadoAnimCtl", "ManInTornadoIdle")
flung("Prefabs/Role/Waimaiche/TwoWheelInTornadoCtl", "TwoWheelInTornadoCtl", "TwoWheelInTornado")


# --- trails
def trail_pair(prefix, tint):
    # The white trail has one blended material for both renderers, as the quality table uses it.
    add = "Alpha" if tint == "Waite" else "Add"
    return [obj(prefix + "_Add", [{"type": "TrailRenderer", "material": mat_ref("Effect/Mat/M_Trail_%s_%s" % (tint, add)),
                                   "time": 0.5}]),
            obj(prefix + "_Alpha", [{"type": "TrailRenderer", "material": mat_ref("Effect/Mat/M_Trail_%s_Alpha" % tint),
                                     "time": 0.5}])]


template("Effect/Particle/P_Ttail_Blue",
         obj("P_Ttail_Blue", [{"type": "ParticleSystem", "loop": True, "playOnAwake": True}],
             trail_pair("Trail", "Blue")))


# --- bodies: the bone chain the rider code walks
def bones(neck_children=(), head_children=()):
    head = obj("Bip001 Head", children=head_children, position=[0.25, 0, 0])
    neck = obj("Bip001 Neck", children=[head] + list(neck_children), position=[0.3, 0, 0])
    spine1 = obj("Bip001 Spine1", children=[neck], position=[0.25, 0, 0])
    spine = obj("Bip001 Spine", children=[spine1], position=[0.15, 0, 0])
    pelvis = obj("Bip001 Pelvis", children=[spine], euler=[0, 0, 90])
    return obj("root_bip", children=[obj("Bip001", children=[pelvis], position=[0, 1.0, 0])])


def skin(name, mats):
    return obj(name, [{"type": "SkinnedMeshRenderer", "mesh": name, "materials": [mat_ref(OUTFIT + m) for m in mats]}])


BOX_POS = [0.49399942, 0.28099996, 0]
BOX_EULER = [270.03955, 89.999825, 0]
box = obj("S_Waimaixiang", [{"type": "MeshRenderer", "mesh": "S_Waimaixiang", "material": mat_ref(OUTFIT + "waimaixiang")}],
          position=BOX_POS, euler=BOX_EULER)
template("Prefabs/Role/Waimaiyuan/S_Waimaixiang.FBX",
         obj("S_Waimaixiang", [{"type": "MeshRenderer", "mesh": "S_Waimaixiang",
                                "material": mat_ref(OUTFIT + "waimaixiang")}]))

standard = obj("S_Waimaiyuan", children=[
    # Slots: body, face, hat, head; the outfit colour goes on the last two.
    skin("Waimaiyuan", ["waimaiyuan_body", "waimaiyuan_face", "waimaiyuan_chuji", "waimaiyuan_chuji"]),
    bones(neck_children=[obj("Ttail_Body", children=trail_pair("Ttail_Body", "Waite"), position=[0, -0.11, 0],
                             euler=[0, 270, 180]),
                         box],
          head_children=[obj("Ttail_Hat", children=trail_pair("Ttail_Hat", "Waite"), position=[0, -0.32, 0],
                             euler=[0, 90, 0])]),
])
template("Prefabs/Role/DeliveryRider", obj("DeliveryRider", [
    {"type": "DeliveryRider"},
    {"type": "NavMeshAgent", "speed": 3.5, "acceleration": 99999, "angularSpeed": 720, "stoppingDistance": 0.1},
], [
    # The hazard zones know a rider by its collider's tag.
    dict(obj("Collider", [{"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8}]),
         tag="DelvieryCollider"),
    standard,
]))

# --- headquarters staff figure: the rider's body on a navigation agent; its driver adds the animator.
template("Prefabs/Role/DeliveryManInCompany", obj("DeliveryManInCompany", [
    {"type": "NavMeshAgent", "speed": 6.0, "acceleration": 99999, "angularSpeed": 720, "stoppingDistance": 0.05},
], [standard]))

# Walking on "running", the seat's pose on "rest"; the seats' own clips override "rest".
put("Prefabs/Role/Waimaiyuan/ManInCompanyAnimCtl.controller", {
    "name": "ManInCompanyAnimCtl", "defaultState": "Idle",
    "parameters": [{"name": "running", "type": "bool", "default": False},
                   {"name": "rest", "type": "bool", "default": False}],
    "states": [{"name": "Idle", "clip": "Idle", "length": 1.0, "loop": True},
               {"name": "Run", "clip": "Run", "length": 0.8, "loop": True},
               {"name": "Rest", "clip": "rest", "length": 2.0, "loop": True}],
    "transitions": [{"from": "Any", "to": "Rest", "conditions": [{"parameter": "rest"}]},
                    {"from": "Rest", "to": "Idle", "conditions": [{"parameter": "rest", "mode": "ifNot"}]},
                    {"from": "Idle", "to": "Run", "conditions": [{"parameter": "running"}]},
                    {"from": "Run", "to": "Idle", "conditions": [{"parameter": "running", "mode": "ifNot"}]}]})

# Seat poses by seat kind (E_RoomSeat names): the clip a seated figure plays, and its place on the
# seat (local to the seat; the sauna bench places in world space beside it, turned as the seat).
SEAT_POSES = [
    ("Stand", "RestStand", 2.0, [0, 0, 0], [0, 180, 0]),
    ("StandPlay", "RestStandPlay", 2.0, [0, 0, 0.6], [0, 180, 0]),
    ("LyingLongSit", "RestLyingLongSit", 2.0, [0, 0.45, 0], [0, 180, 0]),
    ("Sit", "RestSit", 2.0, [0, 0.45, 0.1], [0, 180, 0]),
    ("LyingSpa", "RestLyingSpa", 3.0, [0, 0.3, 0], [-90, 180, 0]),
    ("LyingBath", "RestLyingBath", 3.0, [0, 0.2, 0], [-80, 180, 0]),
    ("LyingSauna", "RestLyingSauna", 3.0, [0, 0.5, 0.4], [0, 0, 0]),
]
put("Prefabs/Room Seat Animation Config.asset", {
    "type": "RoomSeatAnimationConfig",
    "animations": [{"kind": kind, "clip": {"name": clip, "length": length, "loop": True}, "offset": offset,
                    "rotation": rotation} for kind, clip, length, offset, rotation in SEAT_POSES]})

# Star and hero models: their own meshes on the same bone chain; the look adds box and trails.
MODELS = {
    "Hero/NanMingXing": "mingxing", "Hero/NvMingXing": "mingxing",
    "Hero/LeiTing": "hero", "Hero/LieYan": "hero", "Hero/XingChen": "hero", "Hero/CangQiong": "hero",
}
for model, mat in MODELS.items():
    name = model.rsplit("/", 1)[1]
    template("Prefabs/Role/Waimaiyuan/%s.FBX" % model,
             obj(name, children=[skin(name, [mat, "waimaiyuan_face"]), bones()]))


# --- vehicles: mesh, animator and the effect trails the FX kinds show
def vehicle(name, family, trails):
    children = [obj(name + "_Mesh", [{"type": "MeshRenderer", "mesh": name, "material": mat_ref(CARRIER_MAT)}])]
    for side, pos in trails:
        children.append(obj("Trail_" + side, children=trail_pair("Trail_" + side, "Blue"), position=pos))
    template("Prefabs/Role/Carrier/" + name,
             obj(name, [{"type": "Animator", "controller": PKG + VEHICLE_CTL[family]}], children))


WHEELS = [("L", [-0.2, 0.1, -0.5]), ("R", [0.2, 0.1, -0.5])]
JETS = [("L", [-0.15, -0.3, 0]), ("R", [0.15, -0.3, 0])]
for name, family, trails in [
        ("Skate", "Skate", WHEELS), ("Bicycle", "Bicycle", WHEELS), ("SuperBicycle", "Bicycle", WHEELS),
        ("Motor", "Motor", WHEELS), ("SuperMotor", "Motor", WHEELS), ("Electric", "Motor", WHEELS),
        ("SuperElectric", "Motor", WHEELS), ("FlyMachine", "FlyMachine", JETS),
        ("SuperFlyMachine", "FlyMachine", JETS), ("FlyCar", "FlyCar", WHEELS), ("SuperFlyCar", "FlyCar", WHEELS)]:
    vehicle(name, family, trails)


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for rel, text in sorted(files.items()):
        path = os.path.join(ROOT, rel)
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == text:
            continue
        if check:
            stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    if stale:
        print("out of date (run tools/rolegen/rolegen.py):\n  " + "\n  ".join(stale))
        return 1
    if not check:
        print("%d files under %s" % (len(files), ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
