#!/usr/bin/env python3
"""Gives the aquarium's true fish fins: a forked tail, a swept dorsal fin and two pectoral fins,
blades from the baker's `fin` shape, in place of the two tail slabs and the dorsal slab.

Rewrites assets/archives/aquarium_scene/templates/fish_*.json (only fish with the two-slab tail)
and writes the fin meshes. Rerunnable. Afterwards rerun tools/content/nigiri_fish.py, whose
caught fish are made of the same parts.
"""
import glob
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
A = os.path.join(ROOT, "assets/archives/aquarium_scene")

# Outlines as [z, y] in a unit square, the root end at +z (towards the head).
MESHES = {
    "aqua_fin_tail": {"shape": "fin", "root": [0.35, 0], "thickness": 1, "edge": 0.3,
                      "outline": [[0.5, -0.12], [0.5, 0.12], [0.1, 0.3], [-0.5, 0.5], [-0.32, 0.2], [-0.2, 0],
                                  [-0.32, -0.2], [-0.5, -0.5], [0.1, -0.3]]},
    "aqua_fin_dorsal": {"shape": "fin", "root": [0, -0.4], "thickness": 1, "edge": 0.3,
                        "outline": [[0.5, -0.5], [0.2, 0.05], [-0.2, 0.5], [-0.3, 0.05], [-0.5, -0.5]]},
    "aqua_fin_pectoral": {"shape": "fin", "root": [0.3, 0], "thickness": 1, "edge": 0.3,
                          "outline": [[0.5, -0.15], [0.5, 0.15], [0, 0.4], [-0.5, 0.2], [-0.5, -0.2], [0, -0.4]]},
}


def part(name, mesh, color, gloss, layer, position, rotation, scale):
    return {"name": name, "layer": layer,
            "transform": {"position": [round(v, 4) for v in position], "rotation": rotation, "scale": [round(v, 4) for v in scale]},
            "components": [{"type": "MeshFilter", "fields": {"sharedMesh": f"meshes/{mesh}.glb"}}, {"type": "MeshRenderer"},
                           {"type": "AquariumFishSkin", "fields": {"color": color, "gloss": gloss}}]}


def skin(p):
    return next(c["fields"] for c in p["components"] if c["type"] == "AquariumFishSkin")


def dress(path):
    doc = json.load(open(path))
    model = next(ch for ch in doc.get("children", []) if ch["name"] == "Model")
    parts = {p["name"]: p for p in model.get("children", [])}
    if not ("TailU" in parts and "TailD" in parts and "Body" in parts and "Fin" in parts):
        return False
    bx, by, bz = parts["Body"]["transform"]["scale"]
    tail, fin = skin(parts["TailU"]), skin(parts["Fin"])
    layer = parts["TailU"].get("layer", 0)
    keep = [p for p in model["children"] if p["name"] not in ("TailU", "TailD", "Fin")]
    h = 0.32 * by
    fins = [
        part("Tail", "aqua_fin_tail", tail["color"], tail.get("gloss", 0.5), layer, [0, 0, -0.56 * bz], [0, 0, 0], [0.1 * bx, 0.95 * by, 0.26 * bz]),
        part("Fin", "aqua_fin_dorsal", fin["color"], fin.get("gloss", 0.5), layer, [0, 0.46 * by + h / 2, -0.05 * bz], [0, 0, 0], [0.07 * bx, h, 0.3 * bz]),
        # Splayed back from the flanks, as a fish holds them while it glides.
        part("PectoralL", "aqua_fin_pectoral", fin["color"], fin.get("gloss", 0.5), layer, [-0.44 * bx, -0.14 * by, 0.16 * bz], [0, 30, 0], [0.05 * bx, 0.22 * by, 0.2 * bz]),
        part("PectoralR", "aqua_fin_pectoral", fin["color"], fin.get("gloss", 0.5), layer, [0.44 * bx, -0.14 * by, 0.16 * bz], [0, -30, 0], [0.05 * bx, 0.22 * by, 0.2 * bz]),
    ]
    model["children"] = keep[:2] + fins + keep[2:]
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
    return True


def main():
    for name, desc in MESHES.items():
        with open(os.path.join(A, "meshes", name + ".mesh.json"), "w") as f:
            json.dump(desc, f)
    dressed = [os.path.basename(p) for p in sorted(glob.glob(os.path.join(A, "templates", "fish_*.json"))) if dress(p)]
    print(len(dressed), "fish dressed:", " ".join(dressed))


if __name__ == "__main__":
    main()
