"""The models the window draws: one file per mesh name that our scenes and templates give a renderer,
written to Assets/Package/Models/<name>.model (format in Assets/README.md, section "Models").

Models are built from a few simple solids (boxes, prisms, cylinders) in the sizes the scene generator
places them at: a restaurant fills its 6 x 6 x 6 collider, a branch its 10 x 8 x 8 one, the
headquarters its 16 x 14 x 14 one; figures stand 1.8 tall. Fronts face -z (the street), y is up,
the origin sits on the ground under the model's middle. Parts flagged "material" take the renderer's
material colour (uniforms, trays), the others keep their own colours so a kind of building reads.
"""
import colorsys
import json
import math
import os
import re

MODEL_DIR = os.path.join("Package", "Models")  # below Assets

BUILT_IN = {"Cube", "Plane", "Quad"}


def _c(rgb):
    return [round(float(v), 3) for v in rgb]


def _v(p):
    return [round(float(p[0]), 3), round(float(p[1]), 3), round(float(p[2]), 3)]


class Model:
    def __init__(self, draw=None):
        self.parts = []
        self.draw = draw

    def part(self, color, vertices, faces, material=False, two_sided=False, overlay=False):
        p = {"color": _c(color), "vertices": [_v(v) for v in vertices], "faces": faces}
        if material:
            p["material"] = True
        if two_sided:
            p["twoSided"] = True
        if overlay:
            p["overlay"] = True
        self.parts.append(p)
        return self

    def box(self, center, size, color, **kw):
        cx, cy, cz = center
        hx, hy, hz = size[0] / 2.0, size[1] / 2.0, size[2] / 2.0
        v = [(cx + sx * hx, cy + sy * hy, cz + sz * hz) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
        # index = 4 * (x > 0) + 2 * (y > 0) + (z > 0); faces counter-clockwise seen from outside
        faces = [[4, 6, 7, 5], [0, 1, 3, 2], [2, 3, 7, 6], [0, 4, 5, 1], [1, 5, 7, 3], [0, 2, 6, 4]]
        return self.part(color, v, faces, **kw)

    def slab(self, x0, x1, y0, y1, z0, z1, color, **kw):
        return self.box(((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2), (x1 - x0, y1 - y0, z1 - z0), color, **kw)

    def gable(self, center, width, depth, height, color):
        """A roof ridge along x over a width x depth rectangle whose bottom is at center."""
        cx, cy, cz = center
        w, d = width / 2.0, depth / 2.0
        v = [(cx - w, cy, cz - d), (cx + w, cy, cz - d), (cx + w, cy, cz + d), (cx - w, cy, cz + d),
             (cx - w, cy + height, cz), (cx + w, cy + height, cz)]
        faces = [[0, 4, 5, 1], [2, 5, 4, 3], [0, 3, 4], [1, 5, 2], [0, 1, 2, 3]]
        return self.part(color, v, faces)

    def cylinder(self, center, radius, length, axis, color, segments=12, **kw):
        """A cylinder along axis "x", "y" or "z" centred on center."""
        cx, cy, cz = center
        v = []
        for end in (-1, 1):
            for k in range(segments):
                a = 2 * math.pi * k / segments
                r0, r1, t = radius * math.cos(a), radius * math.sin(a), end * length / 2.0
                if axis == "x":
                    v.append((cx + t, cy + r0, cz + r1))
                elif axis == "y":
                    v.append((cx + r1, cy + t, cz + r0))
                else:
                    v.append((cx + r0, cy + r1, cz + t))
        n = segments
        faces = [[k, (k + 1) % n, n + (k + 1) % n, n + k] for k in range(n)]
        faces.append(list(range(n - 1, -1, -1)))
        faces.append(list(range(n, 2 * n)))
        return self.part(color, v, faces, **kw)

    def windows(self, x0, x1, y0, y1, z, cols, rows, color, size=(1.0, 1.1)):
        """Window panes on a front face at z (facing -z), laid out in a grid."""
        ww, wh = size
        for r in range(rows):
            for k in range(cols):
                x = x0 + (k + 0.5) * (x1 - x0) / cols
                y = y0 + (r + 0.5) * (y1 - y0) / rows
                v = [(x - ww / 2, y - wh / 2, z), (x - ww / 2, y + wh / 2, z), (x + ww / 2, y + wh / 2, z),
                     (x + ww / 2, y - wh / 2, z)]
                self.part(color, v, [[0, 1, 2, 3]], overlay=True)
        return self

    def doc(self):
        out = {"format": "morvenfold-model", "version": 1}
        if self.draw:
            out["draw"] = self.draw
        out["parts"] = self.parts
        return out


def hue(h, s=0.55, v=0.85):
    return colorsys.hsv_to_rgb(h % 1.0, s, v)


GLASS = (0.36, 0.52, 0.68)
DARK_GLASS = (0.22, 0.3, 0.42)
ROOF = (0.55, 0.3, 0.24)
CONCRETE = (0.72, 0.7, 0.66)
TRUNK = (0.2, 0.2, 0.22)


def shop(look, level):
    """A restaurant: a body in its look's colour, taller and finer with each level, a door and windows."""
    m = Model()
    body = hue(look / 12.0, 0.45, 0.88)
    trim = hue(look / 12.0, 0.6, 0.55)
    top = 3.8 + 0.55 * level
    m.slab(-2.8, 2.8, 0, top, -2.8, 2.8, body)
    m.slab(-3.0, 3.0, top, top + 0.35, -3.0, 3.0, trim)
    if level >= 3:
        m.slab(-1.6, 1.6, top + 0.35, top + 1.0, -1.0, 1.6, CONCRETE)
    m.windows(-2.4, 2.4, 0.2, 2.2, -2.81, 1, 1, DARK_GLASS, size=(1.2, 2.0))
    m.windows(-2.4, 2.4, 2.7, top - 0.2, -2.81, 1 + level // 2, 1 + (level - 1) // 2, GLASS)
    return m


def awning(level):
    m = Model()
    color = hue(0.02 + 0.08 * level, 0.7, 0.9)
    v = [(-2.6, 0.5, 0.6), (2.6, 0.5, 0.6), (2.6, -0.1, -0.6), (-2.6, -0.1, -0.6)]
    return m.part(color, v, [[0, 1, 2, 3]], two_sided=True)


def shop_decor(level):
    """Tables and a parasol in front of the shop, more of them at higher levels."""
    m = Model()
    for k in range(level):
        x = -2.2 + k * 1.45
        m.cylinder((x, 0.4, -0.3), 0.35, 0.8, "y", (0.85, 0.82, 0.76), segments=8)
        if k % 2 == 0:
            m.cylinder((x, 1.6, -0.3), 0.05, 1.6, "y", TRUNK, segments=4)
            m.cylinder((x, 2.3, -0.3), 0.8, 0.12, "y", hue(0.1 * k + 0.55, 0.6, 0.9), segments=8)
    return m


def resident(look, height):
    """A block of flats as tall as its collider (roof included): floors of windows under a roof in
    one of six house colours."""
    m = Model()
    palette = [(0.88, 0.8, 0.66), (0.78, 0.62, 0.52), (0.7, 0.76, 0.82), (0.86, 0.72, 0.7),
               (0.74, 0.8, 0.66), (0.9, 0.86, 0.78)]
    body = palette[(look - 1) % len(palette)]
    gabled = look % 2
    top = height - (1.6 if gabled else 0.3)
    m.slab(-2.4, 2.4, 0, top, -2.4, 2.4, body)
    if gabled:
        m.gable((0, top, 0), 5.0, 5.0, 1.6, ROOF)
    else:
        m.slab(-2.5, 2.5, top, top + 0.3, -2.5, 2.5, (0.5, 0.5, 0.52))
    floors = int(top // 2.2)
    m.windows(-2.2, 2.2, 0.6, top - 0.4, -2.41, 3, floors, GLASS, size=(0.8, 0.9))
    return m


def branch(level):
    """The branch office: a glass-fronted block with a blue band, more floors per level."""
    m = Model()
    top = 4.5 + 0.9 * level
    m.slab(-4.8, 4.8, 0, top, -3.8, 3.8, (0.88, 0.9, 0.93))
    m.slab(-5.0, 5.0, top - 1.0, top, -4.0, 4.0, (0.2, 0.45, 0.85))
    m.windows(-4.4, 4.4, 0.3, top - 1.3, -3.81, 4, max(1, level), GLASS, size=(1.6, 1.2))
    return m


def construction_site():
    m = Model()
    m.slab(-4.8, 4.8, 0, 0.3, -3.8, 3.8, (0.6, 0.52, 0.4))
    for x in (-4.5, 4.5):
        for z in (-3.5, 3.5):
            m.slab(x - 0.15, x + 0.15, 0, 5.0, z - 0.15, z + 0.15, (0.95, 0.75, 0.1))
    m.slab(-4.8, 4.8, 4.8, 5.1, -3.8, 3.8, (0.95, 0.75, 0.1))
    m.slab(-2.5, 1.0, 0.3, 2.0, -2.0, 1.5, (0.7, 0.7, 0.7))
    return m


def company(level):
    """The headquarters: a tall block with glass bands and a roof sign, grander per level."""
    m = Model()
    top = 9.5 + 1.2 * level
    m.slab(-7.8, 7.8, 0, top, -6.8, 6.8, (0.95, 0.93, 0.88))
    m.windows(-7.2, 7.2, 1.0, top - 0.6, -6.81, 5, 2 + level, (0.3, 0.5, 0.8), size=(2.2, 1.4))
    m.slab(-8.0, 8.0, top, top + 0.5, -7.0, 7.0, (0.9, 0.3, 0.2))
    m.slab(-3.0, 3.0, top + 0.5, top + 2.0, -0.4, 0.4, (1.0, 0.8, 0.1))
    m.slab(-1.8, 1.8, 0, 3.0, -7.1, -6.8, (0.25, 0.25, 0.3))
    return m


def figure(shirt, trousers=(0.2, 0.24, 0.35), skin=(0.98, 0.82, 0.68), draw="top", helmet=None):
    """A standing person 1.8 tall; the shirt takes the material colour."""
    m = Model(draw=draw)
    m.slab(-0.28, -0.04, 0, 0.85, -0.13, 0.13, trousers)
    m.slab(0.04, 0.28, 0, 0.85, -0.13, 0.13, trousers)
    m.slab(-0.32, 0.32, 0.85, 1.45, -0.17, 0.17, shirt, material=True)
    m.slab(-0.42, -0.32, 0.9, 1.42, -0.1, 0.1, shirt, material=True)
    m.slab(0.32, 0.42, 0.9, 1.42, -0.1, 0.1, shirt, material=True)
    m.slab(-0.16, 0.16, 1.45, 1.8, -0.16, 0.16, skin)
    if helmet:
        m.slab(-0.19, 0.19, 1.68, 1.86, -0.19, 0.19, helmet)
    return m


def vehicle(kind):
    """Riders' vehicles, about two units long along +z."""
    m = Model(draw="top")
    fast = kind.startswith("Super")
    base = kind[5:] if fast else kind
    paint = (0.95, 0.3, 0.2) if fast else (0.95, 0.78, 0.15)
    wheel = (0.1, 0.1, 0.12)
    if base in ("Bicycle", "Skate"):
        if base == "Skate":
            m.slab(-0.2, 0.2, 0.08, 0.14, -0.45, 0.45, paint, material=True)
            for z in (-0.35, 0.35):
                m.cylinder((0, 0.05, z), 0.05, 0.36, "x", wheel, segments=6)
        else:
            for z in (-0.55, 0.55):
                m.cylinder((0, 0.35, z), 0.35, 0.06, "x", wheel, segments=10)
            m.slab(-0.04, 0.04, 0.35, 0.75, -0.55, 0.55, paint, material=True)
    elif base in ("Motor", "Electric"):
        for z in (-0.6, 0.6):
            m.cylinder((0, 0.3, z), 0.3, 0.14, "x", wheel, segments=10)
        m.slab(-0.2, 0.2, 0.3, 0.8, -0.7, 0.6, paint, material=True)
        m.slab(-0.3, 0.3, 0.8, 1.25, -0.75, -0.25, (0.9, 0.9, 0.9))
    else:  # FlyCar, FlyMachine: hover craft
        m.slab(-0.6, 0.6, 0.3, 0.7, -0.9, 0.9, paint, material=True)
        m.slab(-0.45, 0.45, 0.7, 1.05, -0.4, 0.5, GLASS)
        for x in (-0.8, 0.8):
            m.cylinder((x, 0.45, 0), 0.25, 1.2, "z", (0.3, 0.3, 0.35), segments=8)
    return m


def bus():
    m = Model(draw="top")
    m.slab(-1.25, 1.25, 0.4, 3.2, -4.0, 4.0, (0.2, 0.6, 0.35))
    for z in (-2.8, 2.8):
        for x in (-1.2, 1.2):
            m.cylinder((x, 0.45, z), 0.45, 0.3, "x", (0.1, 0.1, 0.12), segments=10)
    m.slab(-1.27, 1.27, 1.7, 2.8, -3.6, 3.6, GLASS)
    return m


def parcel(quality, fly=False):
    colors = {"Normal": (0.85, 0.65, 0.4), "Advanced": (0.35, 0.7, 0.35), "Rare": (0.3, 0.5, 0.95),
              "Legend": (0.7, 0.35, 0.9), "Hero": (1.0, 0.75, 0.1)}
    m = Model(draw="top")
    s = 0.8 if fly else 0.6
    m.box((0, s / 2, 0), (s, s, s), colors[quality])
    m.slab(-s / 2 - 0.01, s / 2 + 0.01, s * 0.8, s * 0.9, -0.08, 0.08, (0.95, 0.95, 0.9))
    return m


def coin():
    m = Model(draw="top")
    return m.cylinder((0, 0.5, 0), 0.5, 0.12, "z", (1.0, 0.8, 0.15), segments=16)


def signboard(name):
    """A flat board over the shop front in a colour of its dish."""
    h = (sum(ord(ch) for ch in name) % 360) / 360.0
    m = Model()
    m.slab(-2.2, 2.2, -0.6, 0.6, -0.1, 0.1, hue(h, 0.7, 0.95))
    m.slab(-1.8, 1.8, -0.35, 0.35, -0.12, -0.1, (1, 1, 1), overlay=True)
    return m


def takeout_box():
    m = Model(draw="top")
    m.box((0, 0, 0), (0.5, 0.4, 0.5), (0.95, 0.55, 0.2), material=True)
    return m


def office_floor(level):
    m = Model()
    tone = 0.6 + 0.08 * level
    return m.slab(-14, 14, -0.05, 0, -13, 13, (tone, tone * 0.9, tone * 0.8))


def furniture(level):
    m = Model()
    for k in range(level + 1):
        x = -10.5 + k * 7.0
        m.slab(x - 1.5, x + 1.5, 0, 0.9, 8.0, 9.5, hue(0.08 + 0.1 * k, 0.35, 0.75), material=True)
    return m


def desk():
    m = Model()
    m.slab(-2.5, 2.5, 0, 1.1, -0.8, 0.8, (0.6, 0.42, 0.28))
    return m


def reception_sign():
    m = Model()
    return m.slab(-6, 6, -1.2, 1.2, -0.2, 0.2, (0.9, 0.3, 0.2))


def airplane():
    """The advert aeroplane, flying along +z."""
    m = Model(draw="top")
    m.cylinder((0, 0, 0), 0.9, 9.0, "z", (0.95, 0.95, 0.97), segments=10)
    m.slab(-6.0, 6.0, -0.15, 0.15, -1.0, 1.2, (0.8, 0.82, 0.86))
    m.slab(-0.1, 0.1, 0.0, 2.2, -4.5, -3.2, (0.9, 0.3, 0.2))
    return m


def airship():
    m = Model(draw="top")
    m.cylinder((0, 0, 0), 2.5, 14.0, "z", (0.85, 0.85, 0.9), segments=12)
    m.slab(-1.0, 1.0, -3.4, -2.4, -2.0, 2.0, (0.3, 0.3, 0.35))
    m.slab(-3.5, 3.5, -1.6, 1.6, -0.05, 0.05, (1.0, 0.8, 0.1))
    return m


def advert_car():
    """The rival's advert car, 3 x 3 x 5, with a board on its roof."""
    m = Model(draw="top")
    m.slab(-1.4, 1.4, 0.4, 1.8, -2.4, 2.4, (1, 1, 1), material=True)
    m.slab(-1.2, 1.2, 1.8, 2.6, -1.2, 1.4, GLASS)
    m.slab(-0.1, 0.1, 2.6, 3.6, -2.0, 2.0, (1.0, 0.85, 0.2))
    for z in (-1.6, 1.6):
        for x in (-1.3, 1.3):
            m.cylinder((x, 0.4, z), 0.4, 0.3, "x", (0.1, 0.1, 0.12), segments=10)
    return m


def bear():
    """The leaflet bear: a round brown figure."""
    m = Model(draw="top")
    fur = (0.55, 0.36, 0.2)
    m.slab(-0.6, 0.6, 0, 1.5, -0.45, 0.45, fur, material=True)
    m.slab(-0.45, 0.45, 1.5, 2.3, -0.4, 0.4, fur, material=True)
    for x in (-0.35, 0.35):
        m.slab(x - 0.12, x + 0.12, 2.3, 2.55, -0.1, 0.1, fur, material=True)
    return m


RIDER_SHIRTS = {"Waimaiyuan": (1, 1, 1)}


def model_for(name):
    """The model of a mesh name, or None when it is built in or unknown."""
    m = re.fullmatch(r"Shop_(\d+)_(\d)", name)
    if m:
        return shop(int(m.group(1)), int(m.group(2)))
    m = re.fullmatch(r"(Awning|ShopDecor|Branch|Company|Floor|Furniture)_(\d)", name)
    if m:
        k = int(m.group(2))
        return {"Awning": awning, "ShopDecor": shop_decor, "Branch": branch, "Company": company,
                "Floor": office_floor, "Furniture": furniture}[m.group(1)](k)
    m = re.fullmatch(r"Resident_(\d)_([\d.]+)", name)  # look, height
    if m:
        return resident(int(m.group(1)), float(m.group(2)))
    m = re.fullmatch(r"TrayBlock_([\d.]+)x([\d.]+)x([\d.]+)", name)  # a mini-game tray side, its collider's size
    if m:
        return Model().box((0, 0, 0), tuple(float(g) for g in m.groups()), (1, 1, 1), material=True)
    m = re.fullmatch(r"(DeliveryPack|DeliveryPackFly)_(\w+)", name)
    if m:
        return parcel(m.group(2), fly=m.group(1) == "DeliveryPackFly")
    m = re.fullmatch(r"Npc_(\d)", name)
    if m:
        shirts = [(0.3, 0.55, 0.85), (0.85, 0.35, 0.35), (0.45, 0.75, 0.4)]
        return figure(shirts[(int(m.group(1)) - 1) % 3], draw=None)
    if name.startswith("Zhaopai_"):
        return signboard(name)
    if re.fullmatch(r"(Super)?(Bicycle|Motor|Electric|FlyCar|FlyMachine)|Skate", name):
        return vehicle(name)
    simple = {"ConstructionSite": construction_site, "Bus": bus, "Coin": coin, "TakeoutBox": takeout_box,
              "Desk": desk, "Sign_Reception": reception_sign, "Airplane": airplane,
              "Airship_feiting_01a": airship, "GuangGaoChe": advert_car, "GuangGaoChe_01": advert_car,
              "Xiong": bear}
    if name == "XiaoTou":  # the food thief, dressed dark
        return figure((1, 1, 1), trousers=(0.15, 0.15, 0.18))
    if name in ("FoodBag", "Loudspeaker"):  # markers floating over an incident's walker
        m = Model(draw="top")
        if name == "FoodBag":
            return m.box((0, 0.3, 0), (0.6, 0.6, 0.4), (0.95, 0.75, 0.3))
        return m.cylinder((0, 0.3, 0), 0.35, 0.6, "z", (0.95, 0.95, 0.95), segments=10)
    if name in simple:
        return simple[name]()
    if name == "S_Waimaixiang":  # the delivery box on a rider's back
        m = Model(draw="top")
        return m.slab(-0.3, 0.3, 1.0, 1.55, 0.17, 0.7, (1, 1, 1), material=True)
    # Riders and the star and hero figures: helmeted people in their outfit's colour.
    return figure((1, 1, 1), helmet=(0.95, 0.8, 0.1))


def mesh_names(assets_root, scenes):
    """Every mesh name the scenes and templates being written (bytes) or a template under the asset
    root give a renderer."""
    pattern = re.compile(r'"mesh": ?"([^"]+)"')
    names = set()
    for data in scenes:
        names.update(pattern.findall(data.decode("utf-8")))
    for folder, _, files in os.walk(assets_root):
        for f in files:
            if f.endswith(".prefab"):
                with open(os.path.join(folder, f), encoding="utf-8") as fh:
                    names.update(pattern.findall(fh.read()))
    return sorted(names - BUILT_IN)


def model_files(assets_root, scenes):
    """{path: bytes} of every model file, for the scene generator's write-or-check pass."""
    out = {}
    for name in mesh_names(assets_root, scenes):
        doc = model_for(name).doc()
        text = json.dumps(doc, ensure_ascii=False, separators=(",", ":")) + "\n"
        out[os.path.join(assets_root, MODEL_DIR, name + ".model")] = text.encode("utf-8")
    return out
