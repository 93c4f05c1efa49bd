"""The town's dressing for the scene generator: the cloud cover over unbuilt areas with its mask
images, and the crowd figures on the pavement of the first area.

Masks are binary grey images (PGM "P5"), 255 where there is cloud (start mask) or where a region
lies (area masks). They map the cloud plane's texture coordinates: u runs west to east along the
plane, v from the street side to the back; the image's first row is the back (v = 1). Region n is
area n + 2; area 1 is open from the start and has none. The plane and the masks come from the same
numbers, so they cannot drift apart.
"""
import scenegen as sg

CLOUD_HEIGHT = 24.0     # above the tallest building, below the camera
CLOUD_MARGIN = 10.0     # the plane reaches this far beyond the town
MASK_UNIT = 4.0         # world units per mask pixel
CLOUD_MAT = "Assets/Package/Effect/Mat/M_Cloud"
CLOUD_DIR = "Effect/Cloud"                       # below Assets/Package
CROWD_CTL = "Assets/Package/Prefabs/Role/Crowd/CrowdAnimCtl"
CROWD_MAT = "Assets/Package/Prefabs/Role/Crowd/Materials/npc"


def cloud_extent(n, rows):
    """World rectangle (x0, x1, z0, z1) the cloud plane covers, before any half turn."""
    north = sg.BACK0 + rows * sg.ROW_PITCH
    east = sg.area_x(n) + sg.HALF + sg.LANE
    return (sg.HQ_WEST - CLOUD_MARGIN, east + CLOUD_MARGIN, -sg.ROAD_HALF - CLOUD_MARGIN, north + CLOUD_MARGIN)


def mask_size(extent):
    x0, x1, z0, z1 = extent
    return int(round((x1 - x0) / MASK_UNIT)), int(round((z1 - z0) / MASK_UNIT))


def region_mask(extent, area):
    """255 over area `area`'s block (street to last lane), anti-aliased at its west and east edges."""
    x0, x1, _, _ = extent
    w, h = mask_size(extent)
    a0, a1 = sg.area_x(area) - sg.HALF, sg.area_x(area) + sg.HALF
    row = []
    for px in range(w):
        c0 = x0 + px * (x1 - x0) / w
        c1 = x0 + (px + 1) * (x1 - x0) / w
        cover = max(0.0, min(c1, a1) - max(c0, a0)) / (c1 - c0)
        row.append(int(round(255 * cover)))
    return w, h, [list(row) for _ in range(h)]


def pgm(w, h, rows):
    """rows[0] is v = 0; the file's first row is the top (v = 1)."""
    data = bytearray(b"P5\n%d %d\n255\n" % (w, h))
    for r in reversed(rows):
        data.extend(bytes(r))
    return bytes(data)


def mask_path(town, name):
    return "%s/%s/%s.pgm" % (CLOUD_DIR, town, name)


def cloud_masks(town, n, rows):
    """{asset path below Assets/Package: PGM bytes}: one mask per region and the start mask."""
    extent = cloud_extent(n, rows)
    out = {}
    start = None
    for area in range(2, n + 1):
        w, h, img = region_mask(extent, area)
        out[mask_path(town, "Area%d" % area)] = pgm(w, h, img)
        start = img if start is None else [[max(a, b) for a, b in zip(r0, r1)] for r0, r1 in zip(start, img)]
    w, h = mask_size(extent)
    out[mask_path(town, "Start")] = pgm(w, h, start if start is not None else [[0] * w for _ in range(h)])
    return out


def cloud_cover(town, n, rows):
    x0, x1, z0, z1 = cloud_extent(n, rows)
    masks = ["Assets/Package/" + mask_path(town, "Area%d" % a) for a in range(2, n + 1)]
    return sg.node("云层", pos=((x0 + x1) / 2, CLOUD_HEIGHT, (z0 + z1) / 2), scale=(x1 - x0, 1, z1 - z0),
                   components=[dict(sg.mesh("Plane", CLOUD_MAT), enabled=False),
                               sg.comp("CloudMask", areaMasks=masks,
                                       orgMaskmap="Assets/Package/" + mask_path(town, "Start"),
                                       cloudMat=CLOUD_MAT, cloudMask="Morvenfold/CloudMask")])


# Figures on the first area's pavement, in little groups; each group's first child is the figure.
CROWD = [  # group, figure, x in area 1, clip (None: the controller's own)
    ("路人组1", "路人_挥手", -6.0, ("CrowdWave", 2.0)),
    ("路人组2", "路人_聊天", 2.0, ("CrowdTalk", 3.0)),
    ("路人组3", "路人_张望", 12.0, ("CrowdLook", 2.5)),
    ("路人组4", "路人_站立", 22.0, None),
]


def crowd():
    pave_z = (sg.ROAD_HALF + sg.FRONT) / 2
    groups, clips = [], {}
    for k, (group, figure, x, clip) in enumerate(CROWD):
        body = sg.comp("SkinnedMeshRenderer", mesh="Npc_%d" % (k % 3 + 1), materials=[CROWD_MAT])
        groups.append(sg.node(group, pos=(x, 0, pave_z), rot=(0, 180, 0),
                              children=[sg.node(figure, components=[body])]))
        clips[figure] = None if clip is None else {"clip": clip[0], "length": clip[1], "loop": True}
    return sg.node("人群", components=[sg.comp("GroupAnim", _AnimClips=clips, _RuntimeAnimatorController=CROWD_CTL)],
                   children=groups)
