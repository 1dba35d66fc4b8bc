#!/usr/bin/env python3
"""Writes the nigiri kitchen's per-fish content from the aquarium's fish.

For every fish template of the aquarium (assets/archives/aquarium_scene/templates/fish_<fish>.json)
this writes into assets/archives/nigiri_scene/:
  meshes/fishmesh_<fish>.mesh.json   the fish's coloured parts as one closed mesh, lying on its side
  textures/fishtex_<fish>.texture.json  a palette cell per part colour and the fish's flesh below
  materials/fishmat_<fish>.mat
  templates/caught_<fish>.json       the whole fish that drops onto the cutting board
  templates/cuttable_<fish>.json     what it becomes once it lies there: the cuttable fish
  templates/neta_<fish>.json         the soft topping slice of the stacking phase
  templates/nigiri_config_<fish>.json  the kitchen's configuration of that fish
and the slice shapes meshes/slice_<shape>.mesh.json.

Rerun after changing a fish in the aquarium or a flesh colour below:
  python3 tools/content/nigiri_fish.py
"""
import glob
import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
AQUARIUM = os.path.join(ROOT, "assets/archives/aquarium_scene")
OUT = os.path.join(ROOT, "assets/archives/nigiri_scene")

# Flesh of each fish: base colour, line colour, line period and width (texture u), slant, the
# slice shape, and whether the kitchen skips cutting (shells and soft bodies are served whole).
FLESH = {
    "Tuna": ("#C8323C", "#A82832", 0.12, 0.015, 0.6, "slice", False),
    "Hamachi": ("#F2C4B4", "#D88880", 0.5, 0.06, 0.0, "slice", False),
    "Salmon": ("#FF8A5C", "#FFE2D0", 0.14, 0.03, 0.7, "slice", False),
    "Shrimp": ("#F8EEE4", "#F06446", 0.22, 0.09, 0.0, "slice_shrimp", True),
    "Octopus": ("#F4ECE6", "#A8303E", 1.0, 0.0, 0.0, "slice_octopus", False),
    "Aji": ("#E2A8A0", "#B4C4D2", 0.2, 0.1, 0.2, "slice", False),
    "Snapper": ("#F8ECEA", "#F09AA4", 0.2, 0.03, 0.4, "slice", False),
    "Eel": ("#8A4A22", "#5E3214", 0.16, 0.04, 0.0, "slice_eel", False),
    "Scallop": ("#F8EAD2", "#EEDCBE", 0.25, 0.05, 0.0, "round", True),
    "Squid": ("#F6F2EA", "#D8CFBF", 0.09, 0.012, 1.0, "slice", False),
    "Crab": ("#F6F2EE", "#E05038", 0.3, 0.1, 0.0, "slice_shrimp", True),
    "Hirame": ("#F8F4EE", "#EAE2D6", 0.12, 0.02, 0.5, "slice", False),
    "Kawahagi": ("#F4F0EA", "#E4DACC", 0.14, 0.02, 0.4, "slice", False),
    "Jellyfish": ("#CFE6F8", "#A8CCF0", 0.12, 0.04, 0.0, "slice", True),
    "Harisenbon": ("#F4F0E4", "#DDD2B8", 0.16, 0.02, 0.3, "slice", False),
    "Kasago": ("#F8EEE8", "#D05038", 0.35, 0.08, 0.2, "slice", False),
    "Ankou": ("#F4EEE6", "#C8B8A0", 0.18, 0.03, 0.3, "slice", False),
    "Blobfish": ("#F2B4BA", "#E8909A", 0.2, 0.05, 0.2, "slice", False),
    "BobbitWorm": ("#9A6AB8", "#6A3A8A", 0.16, 0.07, 0.0, "slice", False),
    "Viperfish": ("#3A4A6A", "#7FE8FF", 0.2, 0.02, 0.3, "slice", False),
    "GiantIsopod": ("#E8DCC8", "#C8B8A0", 0.18, 0.07, 0.0, "slice", False),
    "Piranha": ("#F4D8D0", "#E84030", 0.3, 0.05, 0.3, "slice", False),
    "Pirarucu": ("#F0E0D0", "#C86A50", 0.24, 0.04, 0.5, "slice", False),
    "AlligatorGar": ("#F0ECD8", "#B8B090", 0.16, 0.03, 0.4, "slice", False),
    "RedtailCatfish": ("#F6F0EA", "#E04020", 0.4, 0.04, 0.3, "slice", False),
    "ElectricEel": ("#F0D8B0", "#F8F060", 0.16, 0.04, 0.0, "slice_eel", False),
    "Budai": ("#E8F4F0", "#88D8D0", 0.2, 0.05, 0.4, "slice", False),
    "Gurukun": ("#F8E0E0", "#F08090", 0.2, 0.04, 0.4, "slice", False),
    "Mibai": ("#F8E8C8", "#E8A030", 0.2, 0.04, 0.4, "slice", False),
    "Kahaja": ("#F8D8C0", "#E86040", 0.2, 0.05, 0.4, "slice", False),
    "Kure": ("#F0F0F8", "#4A6CD0", 0.2, 0.03, 0.4, "slice", False),
    "AncientFish1": ("#E0D0B8", "#8A7A60", 0.2, 0.05, 0.3, "slice", False),
    "AncientFish2": ("#F0E8E0", "#2A5A8A", 0.2, 0.04, 0.3, "slice", False),
    "AncientFish3": ("#E8C898", "#A07848", 0.2, 0.06, 0.0, "slice", False),
    "AncientFish4": ("#F0E4CC", "#B86A40", 0.2, 0.06, 0.0, "slice", False),
    "AncientFish5": ("#D8C8C8", "#4A4048", 0.2, 0.04, 0.3, "slice", False),
}

# Creatures that sit on the board the way they swim rather than on their side.
UPRIGHT = {"Octopus", "Crab", "Jellyfish", "Scallop", "GiantIsopod", "AncientFish3", "AncientFish4"}

# Slice shapes, in kitchen units (the rice is about 0.9 long); their texture coordinates land in
# the flesh area of the fish's texture.
FLESH_RECT = [0.03, 0.03, 0.94, 0.66]
# Long slices rest bent, their ends hanging over the ends of the rice: the soft body keeps that
# shape, so a slice lands draped instead of lying on the rice like a board.
SLICES = {
    "slice": {"shape": "roundedBox", "size": [1.1, 0.1, 0.5], "radius": 0.045, "segments": 3, "arch": 0.07},
    "slice_eel": {"shape": "roundedBox", "size": [1.2, 0.12, 0.46], "radius": 0.05, "segments": 3, "arch": 0.08},
    "slice_octopus": {"shape": "roundedBox", "size": [1.0, 0.12, 0.46], "radius": 0.055, "segments": 3, "arch": 0.07},
    "slice_shrimp": {"shape": "roundedBox", "size": [1.05, 0.1, 0.42], "radius": 0.05, "segments": 3, "arch": 0.07},
    "round": {"shape": "cylinder", "radius": 0.28, "height": 0.16, "segments": 24},
}

# Where the cut faces sample: inside the flesh area, clear of the palette's edge.
CUT_FACE_START = [0.08, 0.08]
CUT_FACE_SIZE = [0.84, 0.56]
PALETTE_COLUMNS = 8


def snake(name):
    out = ""
    for i, ch in enumerate(name):
        if ch.isupper() and i:
            out += "_"
        out += ch.lower()
    return out


# --- 4x4 matrices, column-major lists as the baker reads them ---------------------------------

def mat_mul(a, b):
    out = [0.0] * 16
    for c in range(4):
        for r in range(4):
            out[c * 4 + r] = sum(a[k * 4 + r] * b[c * 4 + k] for k in range(4))
    return out


def rot(axis, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    m = [1.0, 0, 0, 0, 0, 1.0, 0, 0, 0, 0, 1.0, 0, 0, 0, 0, 1.0]
    i, j = (axis + 1) % 3, (axis + 2) % 3
    m[i * 4 + i] = c
    m[j * 4 + i] = -s  # row i, column j
    m[i * 4 + j] = s   # row j, column i
    m[j * 4 + j] = c
    return m


def trs(t):
    p = t.get("position", [0, 0, 0])
    e = t.get("rotation", [0, 0, 0])
    s = t.get("scale", [1, 1, 1])
    # The game applies Euler angles Z, then X, then Y.
    r = mat_mul(rot(1, e[1]), mat_mul(rot(0, e[0]), rot(2, e[2])))
    m = list(r)
    for c in range(3):
        for k in range(3):
            m[c * 4 + k] *= s[c]
    m[12], m[13], m[14] = p
    return m


def apply(m, p):
    return [m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r] for r in range(3)]


# --- the fish -----------------------------------------------------------------------------------

def mesh_desc(path):
    desc = json.load(open(os.path.join(AQUARIUM, path.replace(".glb", ".mesh.json"))))
    if desc.get("shape") == "lathe":
        # Close the turned outline at both ends: a cut through it must find a closed surface.
        prof = desc["profile"]
        if prof[0][0] > 0:
            prof.insert(0, [0.0, prof[0][1]])
        if prof[-1][0] > 0:
            prof.append([0.0, prof[-1][1]])
    return desc


def corners(desc):
    """Points that bound a unit primitive description (enough for a box collider)."""
    if desc["shape"] == "box":
        h = [v / 2 for v in desc.get("size", [1, 1, 1])]
    elif desc["shape"] == "sphere":
        h = [desc.get("radius", 0.5)] * 3
    elif desc["shape"] == "cylinder":
        r = desc.get("radius", 0.5)
        h = [r, desc.get("height", 1) / 2, r]
    elif desc["shape"] == "lathe":
        r = max(p[0] for p in desc["profile"])
        ys = [p[1] for p in desc["profile"]]
        return [[x, y, z] for x in (-r, r) for y in (min(ys), max(ys)) for z in (-r, r)]
    else:
        h = [0.5, 0.5, 0.5]
    return [[x, y, z] for x in (-h[0], h[0]) for y in (-h[1], h[1]) for z in (-h[2], h[2])]


def collect_parts(obj, parent, out):
    m = mat_mul(parent, trs(obj.get("transform", {})))
    mesh = color = None
    for c in obj.get("components", []):
        if c["type"] == "MeshFilter":
            mesh = c["fields"]["sharedMesh"]
        if c["type"] == "AquariumFishSkin":
            color = c["fields"]["color"]
    if mesh and color:
        out.append((obj["name"], mesh, color.upper(), m))
    for ch in obj.get("children", []):
        collect_parts(ch, m, out)


def fmt(x):
    return float("%.5g" % x)


def write_json(rel, doc):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def write_line(rel, doc):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(json.dumps(doc) + "\n")


def build_fish(template_path):
    doc = json.load(open(template_path))
    fish = os.path.basename(template_path)[len("fish_"):-len(".json")]
    neta = next(c for c in doc["components"] if c["type"] == "AquariumFish")["fields"]["netaType"]
    model = next(ch for ch in doc.get("children", []) if ch["name"] == "Model")
    parts = []
    # On the board a fish lies on its left flank: head to the left (-x), back away (+z); the
    # creatures that are no fish stand as they swim, head to the left.
    pose = rot(1, -90) if neta in UPRIGHT else mat_mul(rot(0, 90), rot(1, -90))
    collect_parts(model, pose, parts)

    colors = []
    for _, _, color, _ in parts:
        if color not in colors:
            colors.append(color)
    if len(colors) > 2 * PALETTE_COLUMNS:
        raise SystemExit(f"{fish}: more than {2 * PALETTE_COLUMNS} colours")

    def cell(i):
        return [(i % PALETTE_COLUMNS + 0.5) / PALETTE_COLUMNS, 1 - (i // PALETTE_COLUMNS + 0.5) / PALETTE_COLUMNS]

    base, line, period, width, slant, slice_shape, skip = FLESH[neta]
    # The palette on top, the flesh below it.
    rects = [{"rect": [0, 0, 1, 0.75], "color": base,
              "stripes": {"color": line, "period": period, "width": width, "slant": slant}}]
    if slice_shape == "slice_octopus":
        # Octopus: white flesh under a band of purple-red skin along one edge.
        rects = [{"rect": [0, 0, 1, 0.75], "color": base}, {"rect": [0, 0.5, 1, 0.25], "color": line}]
    for i, c in enumerate(colors):
        rects.append({"rect": [(i % PALETTE_COLUMNS) / PALETTE_COLUMNS, 1 - (i // PALETTE_COLUMNS + 1) / PALETTE_COLUMNS,
                               1 / PALETTE_COLUMNS, 1 / PALETTE_COLUMNS], "color": c})
    # Wide enough for the burner: its dab is sized for a 512 texture and grows as the texture shrinks.
    write_line(f"textures/fishtex_{fish}.texture.json", {"size": [256, 256], "fill": base, "rects": rects})
    write_line(f"materials/fishmat_{fish}.mat",
               # A little below white: the kitchen is lit by its own light and the counter's.
               {"shader": "Standard", "color": "#DADADA", "floats": {"_Glossiness": 0.35},
                "mainTexture": f"textures/fishtex_{fish}.png"})

    mesh_parts = []
    lo, hi = [1e9] * 3, [-1e9] * 3
    for _, mesh, color, m in parts:
        desc = mesh_desc(mesh)
        for p in corners(desc):
            q = apply(m, p)
            lo = [min(a, b) for a, b in zip(lo, q)]
            hi = [max(a, b) for a, b in zip(hi, q)]
        uv = cell(colors.index(color))
        part = dict(desc)
        part["matrix"] = [fmt(v) for v in m]
        part["uvRect"] = [fmt(uv[0]), fmt(uv[1]), 0, 0]
        mesh_parts.append(part)
    write_json(f"meshes/fishmesh_{fish}.mesh.json", {"shape": "compound", "parts": mesh_parts})

    center = [fmt((a + b) / 2) for a, b in zip(lo, hi)]
    size = [fmt(max(b - a, 0.05)) for a, b in zip(lo, hi)]
    label = doc["name"].replace("Fish_", "")
    mesh_ref = f"meshes/fishmesh_{fish}.glb"
    mat_ref = f"materials/fishmat_{fish}.mat"
    slice_ref = f"meshes/{slice_shape}.glb"

    write_json(f"templates/caught_{fish}.json", {
        "name": f"Caught_{label}",
        "tag": "Fish",
        "components": [
            {"type": "Rigidbody", "fields": {"mass": 1, "angularDrag": 0.5}},
            {"type": "BoxCollider", "fields": {"center": center, "size": size}},
            # Enabled at the first touch of the board, once the box has done its job.
            {"type": "MeshColliderSource", "fields": {"mesh": mesh_ref}},
            {"type": "MeshCollider", "enabled": False, "fields": {"convex": True}},
            {"type": "CuttableReplacer", "fields": {"CuttablePrefab": {"asset": f"templates/cuttable_{fish}"}}},
        ],
        "children": [{
            "name": "Model",
            "components": [{"type": "SkinnedMeshRenderer",
                            "fields": {"sharedMesh": mesh_ref, "sharedMaterials": [mat_ref]}}],
        }],
    })

    write_json(f"templates/cuttable_{fish}.json", {
        "name": f"Cuttable_{label}",
        "tag": "Fish",
        "components": [
            # A body of its own, so the pieces of a cut slide apart on the board and stop there.
            {"type": "Rigidbody", "fields": {"mass": 1, "drag": 6, "angularDrag": 6, "isKinematic": True,
                                             "constraints": 112}},
            {"type": "MeshFilter", "fields": {"sharedMesh": mesh_ref}},
            {"type": "MeshRenderer", "fields": {"sharedMaterials": [mat_ref]}},
            {"type": "MeshColliderSource"},
            {"type": "MeshCollider"},
            {"type": "MeshSplitter"},
            # Cut faces show the flesh under the palette.
            {"type": "CutFaceUvMapper", "fields": {"targetStart": CUT_FACE_START, "targetSize": CUT_FACE_SIZE}},
        ],
    })

    write_json(f"templates/neta_{fish}.json", {
        "name": f"Neta_{label}",
        "tag": "Neta",
        "components": [
            {"type": "Rigidbody", "fields": {"mass": 0.2, "angularDrag": 1}},
            {"type": "MeshColliderSource", "fields": {"mesh": slice_ref}},
            {"type": "MeshCollider", "fields": {"convex": True}},
            {"type": "NetaDragger"},
            {"type": "SoftbodySleeper"},
            {"type": "SoftbodyPhaseSetter", "fields": {"initialPhase": 1}},
            {"type": "NigiriNeta", "fields": {"netaType": neta}},
        ],
        "children": [{
            "name": "Softbody",
            "tag": "Neta",
            "components": [
                {"type": "SkinnedMeshRenderer", "fields": {"sharedMesh": slice_ref, "sharedMaterials": [mat_ref]}},
                {"type": "SoftBody", "fields": {"particleSpacing": 0.1, "particleRadius": 0.05, "clusterRadius": 0.25,
                                                "maxParticles": 64, "deformationResistance": 0.5}},
                {"type": "ParticleSkinner"},
                # The middle of the slice goes where its rigid body goes (the holder, the finger, the
                # fall); without it the particles drop away on their own while the slice waits.
                {"type": "ParticleAttachment", "fields": {"target": {"object": "", "component": "Transform"},
                                                          "attachmentType": "Static", "radius": 0.2}},
                # The burner paints here. Paint kept out of sight: the plate goes on to the counter.
                {"type": "DynamicCanvas", "fields": {"paintSet": [{"useMainPaint": True}],
                                                     "resetTexureOnInvisible": False}},
                # Filled by the settling slice's baked mesh; the link then lets later slices rest on it.
                {"type": "MeshCollider", "enabled": False},
                {"type": "ParticleColliderLink", "enabled": False},
            ],
        }],
    })

    config = {"netaType": neta, "CaughtFishPrefab": {"asset": f"templates/caught_{fish}"},
              "NetaPrefab": {"asset": f"templates/neta_{fish}"}, "initialPositionOffset": [0, 0, 0],
              "skipCutPhase": skip}
    write_json(f"templates/nigiri_config_{fish}.json", {
        "name": f"NigiriNetaConfig_{label}",
        "components": [{"type": "NigiriNetaConfig", "fields": dict({"itemType": neta}, **config)}],
    })
    return neta


def main():
    for name, desc in SLICES.items():
        d = dict(desc)
        d["uvRect"] = FLESH_RECT
        write_line(f"meshes/{name}.mesh.json", d)
    seen = []
    for path in sorted(glob.glob(os.path.join(AQUARIUM, "templates/fish_*.json"))):
        seen.append(build_fish(path))
    missing = sorted(set(FLESH) - set(seen))
    if missing:
        print("flesh colours without an aquarium fish:", ", ".join(missing))
    print(f"{len(seen)} fish written to {OUT}")


if __name__ == "__main__":
    main()
