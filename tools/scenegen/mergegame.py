"""The mini-game's content for the scene generator: the scene "SmallGame" with its tray, and the
templates it drops and plays: the food boxes of the seven groups and their stacks, the two bombs and
the packing, merge and explosion effects.

The tray is sized for the mini-game camera: at 1080 x 1920 the walls' inner faces sit 81 pixels in
from the screen's sides, the floor's top 250 pixels up and the end line two thirds up, where the
controller also puts them from the screen's corners at run time. A box is 0.22 wide and 0.16 high, so
the tray holds about six columns of eleven boxes.
"""
import json
import os

import scenegen as sg

MG_ORIGIN = (0.0, -1000.0, 0.0)
LAYER = "MergeGame"
FOODS = "MergeGame/3D/Foods"
BOX = (0.22, 0.16, 0.22)          # one takeout box; a stack of n is n boxes high
STACK_SUFFIX = ["A", "B", "C", "d", "e", "f", "g"]
GROUP_COLOURS = [(0.93, 0.36, 0.30), (0.98, 0.72, 0.25), (0.45, 0.78, 0.36), (0.30, 0.62, 0.92),
                 (0.68, 0.45, 0.86), (0.95, 0.55, 0.75), (0.55, 0.50, 0.45)]


def folder(g):
    return "waimaizuhe%02d" % g


def element_name(g, e):
    return "waimaizuhe_%02d%s" % (g, "abcde"[e])


def stack_name(g, level):
    return "%dlayers1_%s" % (level, STACK_SUFFIX[g - 1])


def template(root):
    return {"format": "morvenfold-template", "version": 1, "root": root}


def material(colour):
    return {"format": "morvenfold-material", "version": 1, "shader": "Standard", "color": list(colour) + [1.0]}


def renderer(mesh_name, mat, size):
    return sg.comp("MeshRenderer", mesh=mesh_name, material=mat, meshSize=sg.v3(*size))


def food(name, g, layers, shade):
    size = (BOX[0], BOX[1] * layers, BOX[2])
    mat = "Assets/Package/%s/%s/M_%s" % (FOODS, folder(g), folder(g))
    return template(sg.node(name, layer=LAYER, components=[
        sg.box_collider(size, (0, 0, 0)),
        renderer("TakeoutBox%d" % layers if layers > 1 else "TakeoutBox_%s" % "abcde"[shade], mat, size),
    ]))


def effect(name, children=(), mesh_mat=None, duration=1.0):
    comps = [sg.comp("ParticleSystem", duration=duration, loop=False, playOnAwake=False)]
    if mesh_mat:
        # The particles are drawn as a mesh; the packing copies the packed stack's mesh in.
        comps.append(renderer("TakeoutBox", mesh_mat, BOX))
    return template(sg.node(name, components=comps, children=list(children)))


def particle_child(name, scale):
    return sg.node(name, scale=(scale, scale, scale),
                   components=[sg.comp("ParticleSystem", duration=1.0, loop=False, playOnAwake=False)])


def area_bomb():
    # Made at scale 5: the box is 0.3 wide in the tray, the blast reaches 0.45 around it.
    blast = sg.node("Blast", layer=LAYER, components=[
        sg.comp("SphereCollider", center=sg.v3(0, 0, 0), radius=0.09, isTrigger=True, enabled=False),
        sg.comp("Rigidbody", isKinematic=True, useGravity=False),
    ])
    return template(sg.node("AreaBomb", layer=LAYER, components=[
        sg.comp("BoxCollider", center=sg.v3(0, 0, 0), size=sg.v3(0.06, 0.06, 0.04), isTrigger=False, enabled=False),
        renderer("Bomb", "Assets/Package/MergeGame/3D/Materials/M_Bomb", (0.06, 0.06, 0.06)),
    ], children=[blast, particle_child("Fx_Blast", 1.0),
                 sg.node("Fuse", components=[renderer("Fuse", "Assets/Package/MergeGame/3D/Materials/M_Bomb",
                                                      (0.01, 0.02, 0.01))])]))


def colour_bomb():
    return template(sg.node("ColorBomb", layer=LAYER, components=[
        sg.comp("BoxCollider", center=sg.v3(0, 0, 0), size=sg.v3(0.06, 0.06, 0.04), isTrigger=False, enabled=False),
        renderer("ColorBomb", "Assets/Package/MergeGame/3D/Materials/M_ColorBomb", (0.06, 0.06, 0.06)),
    ], children=[sg.node("Ring", components=[renderer("ColorBombRing",
                                                      "Assets/Package/MergeGame/3D/Materials/M_ColorBomb",
                                                      (0.07, 0.01, 0.07))])]))


def small_game_scene():
    def part(name, pos, size, children=None, tag="Untagged"):
        return sg.node(name, pos=pos, tag=tag, layer=LAYER, children=children,
                       components=[sg.mesh("TrayBlock_%gx%gx%g" % size, "M_Tray"), sg.box_collider(size, (0, 0, 0))])

    # Sides and floor are a unit thick: the controller places their centres half a unit beyond the
    # screen points, so their inner faces lie on them.
    bottom_trigger = sg.node("TriggerBomb", pos=(0, 0.55, 0), layer=LAYER, tag="TriggerBomb",
                             components=[sg.box_collider((3.0, 0.1, 1.0), (0, 0, 0), True)])
    end_line = sg.node("EndLine", pos=(0, 0.86, 0), layer=LAYER, components=[
        sg.box_collider((3.0, 0.02, 1.0), (0, 0, 0), True),
        sg.comp("Rigidbody", isKinematic=True, useGravity=False)])
    tray = sg.node("GameObject", layer=LAYER, children=[
        part("Wall (2)", (1.231, 0.2, 0), (1.0, 3.2, 1.0)),
        part("Wall (3)", (-1.231, 0.2, 0), (1.0, 3.2, 1.0)),
        part("Wall (4)", (0, -1.43, 0), (3.0, 1.0, 1.0), children=[bottom_trigger]),
        # Clear panes before and behind the boxes keep them in one row of depth.
        sg.node("Glass (front)", pos=(0, 0, -0.2), layer=LAYER, components=[sg.box_collider((3.0, 4.0, 0.05), (0, 0, 0))]),
        sg.node("Glass (back)", pos=(0, 0, 0.2), layer=LAYER, components=[sg.box_collider((3.0, 4.0, 0.05), (0, 0, 0))]),
        sg.node("fire", pos=(0, -1.41, 0), layer=LAYER, components=[sg.comp("ParticleSystem", playOnAwake=False)]),
        end_line,
        sg.node("waimaixiang", pos=(0, 1.2, 0), layer=LAYER, components=[sg.mesh("TakeoutBox", "M_Tray")]),
        sg.node("BoxTarget", pos=(0.6, 1.3, 0), layer=LAYER),
    ])
    # The screen points of the wall placement are cast onto this plane through the boxes' middle.
    screen_plane = sg.node("ScreenPlane", layer=LAYER,
                           components=[sg.box_collider((20.0, 20.0, 0.01), (0, 0, 0), True)])
    game = sg.node("MergeGame3D", pos=MG_ORIGIN, layer=LAYER, children=[tray, screen_plane])
    bg = sg.node("bg", pos=(MG_ORIGIN[0], MG_ORIGIN[1], 5), children=[sg.node("Panel", children=[sg.node("Image")])])
    cam = sg.node("Main Camera", pos=(MG_ORIGIN[0], MG_ORIGIN[1] + 0.2, -4.2), layer=LAYER,
                  components=[sg.camera(1, fov=40.0, clear="Depth", mask=[LAYER])])
    return sg.scene("SmallGame", [game, bg, cam])


# ---- the dormant flat variant (built-in resources) ----------------------------------------------
FLAT = "MergeGame"               # below Assets/Resources
FLAT_GROUPS = ["Rice", "Noodle", "Drink"]
FLAT_SCALE = 0.01                # canvas units to world units: a piece of 100 is one unit wide


def plain(type_name, **fields):
    """A component of a type the scene generator's check does not list (canvas and 2-D physics)."""
    out = {"type": type_name}
    out.update(fields)
    return out


def flat_piece(name, height):
    return template(sg.node(name, components=[
        plain("Image", color=[1.0, 1.0, 1.0, 1.0]),
        plain("RectTransform", sizeDelta=[100.0, 100.0 * height]),
        plain("BoxCollider2D", size=[100.0, 100.0 * height]),
        plain("Rigidbody2D", freezeRotation=True),
    ]))


def flat_path(rel):
    return "Assets/Resources/%s/%s" % (FLAT, rel)


def flat_game():
    cfgs = []
    for g in FLAT_GROUPS:
        cfgs.append({"ItemElements": [flat_path("Items/%s_%d" % (g, e)) for e in range(1, 4)],
                     "Level2": flat_path("Items/%s_L2" % g), "Level3": flat_path("Items/%s_L3" % g)})
    wall = lambda name, pos, size: sg.node(name, pos=pos, components=[plain("BoxCollider2D", size=list(size))])
    panel = sg.node("Panel", components=[plain("Image", color=[1.0, 1.0, 1.0, 0.2]),
                                         plain("RectTransform", sizeDelta=[800.0, 1200.0])], children=[
        wall("Left", (-405, 0, 0), (10, 1200)),
        wall("Right", (405, 0, 0), (10, 1200)),
        wall("Bottom", (0, -605, 0), (820, 10)),
        # Pieces that stay up here blink while their time runs out.
        sg.node("Line", pos=(0, 450, 0), components=[plain("BoxCollider2D", size=[800.0, 20.0], isTrigger=True)]),
    ])
    root = sg.node("MergeGame", scale=(FLAT_SCALE, FLAT_SCALE, FLAT_SCALE),
                   components=[plain("Canvas", renderMode=2), plain("MergeGameMain", Thickness=5.0, Cfgs=cfgs)],
                   children=[panel])
    return template(root)


def render(doc):
    return (json.dumps(doc, ensure_ascii=False, indent=None, separators=(",", ":")) + "\n").encode("utf-8")


def files(root):
    """Every generated file of the mini-game: path -> bytes."""
    out = {os.path.join(root, "Assets", "Scenes", "Morvenfold", "SmallGame.scene"): render(small_game_scene())}
    package = os.path.join(root, "Assets", "Package")

    def put(rel, doc, ext):
        out[os.path.join(package, rel + ext)] = render(doc)

    for g in range(1, 8):
        base = "%s/%s/" % (FOODS, folder(g))
        put(base + "M_" + folder(g), material(GROUP_COLOURS[g - 1]), ".mat")
        for e in range(5):
            put(base + element_name(g, e), food(element_name(g, e), g, 1, e), ".prefab")
        for level in (2, 3, 4):
            put(base + stack_name(g, level), food(stack_name(g, level), g, level, 0), ".prefab")
    put("MergeGame/3D/Materials/M_Bomb", material((0.2, 0.2, 0.22)), ".mat")
    put("MergeGame/3D/Materials/M_ColorBomb", material((0.9, 0.3, 0.9)), ".mat")
    put("MergeGame/3D/AreaBomb", area_bomb(), ".prefab")
    put("MergeGame/3D/ColorBomb", colour_bomb(), ".prefab")
    put("Effect/Particle/Fx_Mod", effect("Fx_Mod", [particle_child("Fx_Glow", 0.5)],
                                          mesh_mat="Assets/Package/%s/%s/M_%s" % (FOODS, folder(1), folder(1))), ".prefab")
    put("Effect/Particle/Fx_Explosion_02", effect("Fx_Explosion_02", [particle_child("Fx_Sparks", 1.0)]), ".prefab")
    put("Effect/Particle/Fx_Pack", effect("Fx_Pack", [], duration=1.5), ".prefab")
    put("Effect/Particle/Fx_MergeUp", effect("Fx_MergeUp", [particle_child("Fx_Particle", 0.5),
                                                            particle_child("Fx_Stars", 0.5)], duration=1.5), ".prefab")
    resources = os.path.join(root, "Assets", "Resources", FLAT)
    out[os.path.join(resources, "MergeGame.prefab")] = render(flat_game())
    for g in FLAT_GROUPS:
        pieces = [("%s_%d" % (g, e), 1) for e in range(1, 4)] + [("%s_L2" % g, 2), ("%s_L3" % g, 3)]
        for name, height in pieces:
            out[os.path.join(resources, "Items", name + ".prefab")] = render(flat_piece(name, height))
    return out
