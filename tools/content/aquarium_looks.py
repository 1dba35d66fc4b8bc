#!/usr/bin/env python3
"""Dresses the aquarium (assets/archives/aquarium_scene/Aquarium.json) so it reads as water:

- the camera's highest stop keeps the waterline near the top of the screen, under the water
  surface seen from below (a rippled ceiling) instead of a pale band of sky;
- the seabed reaches the back wall and fades into the deep water there (a soft horizon).

Safe to run again: the objects it adds are replaced, the values it sets are set again.
Run from the repository root: python3 tools/content/aquarium_looks.py
"""
import json
import os

A = 'assets/archives/aquarium_scene'
SCENE = f'{A}/Aquarium.json'
TANK_LAYER = 9
# The camera's highest height: at 55 degrees of view and 19 units from the fish, the surface
# shows in the top tenth of the screen.
CAMERA_TOP = -5.5
WATER = '#0B3A66'
ADDED = ('SurfaceCeiling', 'SeabedHaze')


def dump(path, data):
    os.makedirs(os.path.dirname(f'{A}/{path}'), exist_ok=True)
    with open(f'{A}/{path}', 'w') as f:
        json.dump(data, f, indent=1)
        f.write('\n')


def quad(name, pos, rot, scale, material):
    return {"name": name, "layer": TANK_LAYER, "transform": {"position": pos, "rotation": rot, "scale": scale},
            "components": [{"type": "MeshFilter", "fields": {"sharedMesh": "meshes/aqua_quad.glb"}},
                           {"type": "MeshRenderer", "fields": {"sharedMaterials": [f"materials/{material}.mat"]}}]}


def main():
    scene = json.load(open(SCENE))
    # A quad facing the camera (-z), one texture across it.
    dump('meshes/aqua_quad.mesh.json', {"shape": "plane", "size": [1, 1], "segments": 1})
    # The surface from below: light bands slanting across blue, as light plays on it.
    dump('textures/aqua_ripples_tex.texture.json', {"size": [128, 128], "fill": "#2E78AE", "rects": [
        {"rect": [0, 0, 1, 1], "color": "#2E78AE", "stripes": {"color": "#5FA8D6", "period": 0.25, "width": 0.06, "slant": 0.6}},
        {"rect": [0, 0.4, 1, 0.2], "color": "#3584BC", "stripes": {"color": "#7EC0E6", "period": 0.33, "width": 0.05, "slant": -0.9}}]})
    # Unlit: it is the light coming down through the water.
    dump('materials/aqua_ceiling.mat', {"shader": "Unlit/Texture", "color": "#FFFFFF",
                                        "mainTexture": "textures/aqua_ripples_tex.png"})
    # The far seabed: sand-tinted water at the bottom, clear at the top.
    bands = 24
    rects = [{"rect": [0, i / bands, 1, 1 / bands],
              "color": "#5E7A7A%02X" % int(255 * (1 - i / bands) ** 1.6)} for i in range(bands)]
    dump('textures/aqua_haze_fade.texture.json', {"size": [8, 64], "fill": "#00000000", "rects": rects})
    dump('materials/aqua_haze.mat', {"shader": "Transparent/Diffuse", "color": "#FFFFFF", "floats": {"_Glossiness": 0.0},
                                     "mainTexture": "textures/aqua_haze_fade.png"})

    tank = next(o for o in scene["children"] if o["name"] == "Tank")
    tank["children"] = [c for c in tank["children"] if c["name"] not in ADDED]
    for c in tank["children"]:
        if c["name"] == "Sky":
            # What shows of it beyond the ceiling is water, not sky.
            for comp in c["components"]:
                if comp["type"] == "AquariumFishSkin":
                    comp["fields"]["color"] = "#2F7DB4"
        if c["name"] == "Sand":
            # Wide enough to meet the back wall.
            c["transform"]["scale"] = [46, 1.5, 46]
    # The plane faces up; turned over it is the underside of the water at the surface.
    tank["children"].append(quad("SurfaceCeiling", [0, 0.3, 1], [180, 0, 0], [90, 1, 46], "aqua_ceiling"))
    # Standing on the sand in front of the back wall, facing the camera.
    tank["children"].append(quad("SeabedHaze", [0, -26.5, 20.5], [-90, 0, 0], [90, 1, 10], "aqua_haze"))

    # The ring a tap leaves: a flat torus facing the camera, drawn through its own light.
    dump('meshes/aqua_ring_mesh.mesh.json', {"shape": "torus", "majorRadius": 0.5, "minorRadius": 0.05, "segments": 32, "sides": 6})
    dump('materials/aqua_ring.mat', {"shader": "Unlit/Transparent", "color": "#D8F4FFFF"})
    dump('templates/aqua_ripple.json', {"name": "TapRipple", "layer": TANK_LAYER, "children": [
        {"name": "Ring", "layer": TANK_LAYER, "transform": {"rotation": [90, 0, 0]},
         "components": [{"type": "MeshFilter", "fields": {"sharedMesh": "meshes/aqua_ring_mesh.glb"}},
                        {"type": "MeshRenderer", "fields": {"sharedMaterials": ["materials/aqua_ring.mat"]}}]},
        {"name": "Inner", "layer": TANK_LAYER, "transform": {"rotation": [90, 0, 0], "scale": [0.55, 0.55, 0.55]},
         "components": [{"type": "MeshFilter", "fields": {"sharedMesh": "meshes/aqua_ring_mesh.glb"}},
                        {"type": "MeshRenderer", "fields": {"sharedMaterials": ["materials/aqua_ring.mat"]}}]}]})
    ui = next(o for o in scene["children"] if o["name"] == "AquariumUI")
    ui["components"] = [c for c in ui["components"] if c["type"] != "AquariumTapRipple"]
    ui["components"].append({"type": "AquariumTapRipple", "fields": {"ripplePrefab": {"asset": "templates/aqua_ripple"}}})

    holder = next(o for o in scene["children"] if o["name"] == "CameraHolder")
    camera = next(c for c in holder["children"] if c["name"] == "AquariumCamera")
    camera["components"] = [c for c in camera["components"] if c["type"] != "AquariumCatchView"]
    camera["components"].append({"type": "AquariumCatchView"})
    for comp in holder["components"]:
        if comp["type"] == "RigidbodyMover":
            comp["fields"]["maxPosition"][1] = CAMERA_TOP
        if comp["type"] == "AquariumOpeningScroll":
            comp["fields"]["toY"] = CAMERA_TOP
    with open(SCENE, 'w') as f:
        json.dump(scene, f, indent=1)
        f.write('\n')
    print('aquarium dressed')


if __name__ == '__main__':
    main()
