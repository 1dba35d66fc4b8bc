#!/usr/bin/env python3
"""Writes how each theme dresses the counter (assets/archives/counter_scene):

    python3 tools/content/counter_themes.py

  templates/theme_configs.json      every theme's configuration, in theme order
  materials/theme_{name}*.mat       doors, walls, counter, floor, woodwork and lanterns of each theme
  templates/deco_{name}.json        the props that stand on either side of the doors
  clips/bgm_theme_{name}.sound.json each theme's music (Default keeps bgm_counter)

The output is committed; run it again after changing a look here. Default keeps the room as the
counter scene draws it, so rounds played in it look as before.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ARCHIVE = os.path.join(ROOT, "assets", "archives", "counter_scene")


def box(name, size, color, pos=(0, 0, 0), rot=None, shape="Box", gloss=0.3, shader=None, roundness=None):
    fields = {"shape": shape, "size": list(size), "color": color, "gloss": gloss}
    if shader:
        fields["shader"] = shader
    if roundness is not None:
        fields["roundness"] = roundness
    t = {"position": list(pos)}
    if rot:
        t["rotation"] = list(rot)
    return {"name": name, "transform": t, "components": [{"type": "PrimitiveModel", "fields": fields}]}


def ball(name, size, color, pos=(0, 0, 0), **kw):
    return box(name, size, color, pos, shape="Sphere", **kw)


def post(name, size, color, pos=(0, 0, 0), **kw):
    return box(name, size, color, pos, shape="Cylinder", **kw)


def glow(name, size, color, pos=(0, 0, 0), shape="Sphere"):
    return box(name, size, color, pos, shape=shape, shader="Unlit")


# Props stand on the tatami (y 0 of the layer), within about 1.2 wide and 2 high.
PROPS = {
    "Default": [ball("Lantern", (0.3, 0.4, 0.3), "#D8332A", (0, 0.2, 0))],
    "Sushi": [
        box("Rice", (0.7, 0.3, 0.4), "#F4F1EA", (0, 0.15, 0), shape="RoundedBox", roundness=0.12),
        box("Maguro", (0.8, 0.12, 0.46), "#C8283C", (0, 0.36, 0), shape="RoundedBox", roundness=0.05, gloss=0.6),
        box("Rice2", (0.5, 0.24, 0.32), "#F4F1EA", (0, 0.54, 0.05), shape="RoundedBox", roundness=0.1),
        box("Tamago", (0.56, 0.16, 0.36), "#F2D04A", (0, 0.72, 0.05), shape="RoundedBox", roundness=0.05),
        box("Nori", (0.1, 0.02, 0.38), "#1E2A1E", (0, 0.81, 0.05)),
    ],
    "Freedom": [
        post("Pole", (0.06, 2.0, 0.06), "#D9D9D9", (0.45, 1.0, 0)),
        box("Stripe1", (0.9, 0.12, 0.02), "#C8102E", (-0.02, 1.86, 0)),
        box("Stripe2", (0.9, 0.12, 0.02), "#F5F5F5", (-0.02, 1.74, 0)),
        box("Stripe3", (0.9, 0.12, 0.02), "#C8102E", (-0.02, 1.62, 0)),
        box("Stripe4", (0.9, 0.12, 0.02), "#F5F5F5", (-0.02, 1.50, 0)),
        box("Canton", (0.4, 0.3, 0.03), "#1F3A93", (-0.27, 1.78, -0.01)),
        glow("Star", (0.12, 0.12, 0.04), "#FFFFFF", (-0.27, 1.78, -0.03)),
        post("Torch", (0.16, 0.5, 0.16), "#3E8E7E", (-0.3, 0.25, 0)),
        glow("Flame", (0.22, 0.3, 0.22), "#FFB33F", (-0.3, 0.62, 0)),
    ],
    "Tropical": [
        post("Trunk1", (0.16, 0.7, 0.16), "#8B5A2B", (0, 0.35, 0)),
        post("Trunk2", (0.13, 0.7, 0.13), "#9C6B3A", (0.05, 1.0, 0), rot=(0, 0, -8)),
        ball("Leaf1", (1.1, 0.12, 0.35), "#2E9E4A", (-0.35, 1.42, 0), rot=(0, 0, 20)),
        ball("Leaf2", (1.1, 0.12, 0.35), "#34B050", (0.45, 1.42, 0), rot=(0, 0, -20)),
        ball("Leaf3", (0.35, 0.12, 1.0), "#2A8E44", (0.05, 1.45, -0.3), rot=(25, 0, 0)),
        ball("Coconut", (0.16, 0.16, 0.16), "#5A3A1E", (0.1, 1.3, -0.12)),
        ball("Pineapple", (0.3, 0.42, 0.3), "#E8B230", (-0.45, 0.21, -0.1)),
        ball("Crown", (0.2, 0.3, 0.2), "#3FA34D", (-0.45, 0.52, -0.1)),
    ],
    "Ice": [
        ball("Base", (0.7, 0.6, 0.7), "#F4FAFF", (0, 0.3, 0), gloss=0.6),
        ball("Middle", (0.5, 0.45, 0.5), "#F4FAFF", (0, 0.78, 0), gloss=0.6),
        ball("Head", (0.36, 0.34, 0.36), "#F4FAFF", (0, 1.15, 0), gloss=0.6),
        box("Nose", (0.05, 0.05, 0.2), "#F08A24", (0, 1.15, -0.22), shape="RoundedBox"),
        post("Hat", (0.3, 0.26, 0.3), "#1A2A44", (0, 1.4, 0)),
        box("Icicle", (0.3, 0.9, 0.3), "#9FD8F5", (0.5, 0.45, 0.1), shape="RoundedBox", roundness=0.08, gloss=0.9),
    ],
    "Jungle": [
        post("Bamboo1", (0.1, 1.9, 0.1), "#6FA83A", (-0.35, 0.95, 0)),
        post("Bamboo2", (0.09, 1.6, 0.09), "#7DBA44", (-0.15, 0.8, 0.1)),
        post("Bamboo3", (0.1, 2.1, 0.1), "#5E9630", (0.4, 1.05, 0.05)),
        ball("Bush1", (0.8, 0.55, 0.6), "#2F7A2A", (0, 0.25, -0.05)),
        ball("Bush2", (0.6, 0.5, 0.5), "#3E8E32", (0.4, 0.3, -0.1)),
        ball("Flower", (0.18, 0.18, 0.18), "#E8457A", (0.1, 0.55, -0.3)),
    ],
    "Castle": [
        post("Tower", (0.7, 1.5, 0.7), "#8D8A86", (0, 0.75, 0), gloss=0.1),
        box("Crenel1", (0.18, 0.2, 0.18), "#7A7772", (-0.24, 1.6, 0)),
        box("Crenel2", (0.18, 0.2, 0.18), "#7A7772", (0.24, 1.6, 0)),
        box("Crenel3", (0.18, 0.2, 0.18), "#7A7772", (0, 1.6, -0.24)),
        box("Gate", (0.3, 0.45, 0.05), "#4A2E1A", (0, 0.23, -0.34)),
        box("Banner", (0.32, 0.55, 0.02), "#7A1F2B", (0, 1.05, -0.36)),
        glow("Crest", (0.14, 0.14, 0.02), "#F2C230", (0, 1.1, -0.38)),
    ],
    "Future": [
        box("Robot", (0.5, 0.6, 0.4), "#B8C4D0", (0, 0.3, 0), shape="RoundedBox", roundness=0.1, gloss=0.8),
        box("Head", (0.4, 0.32, 0.34), "#CDD7E0", (0, 0.8, 0), shape="RoundedBox", roundness=0.1, gloss=0.8),
        glow("Eye1", (0.08, 0.08, 0.02), "#33F5FF", (-0.09, 0.82, -0.18)),
        glow("Eye2", (0.08, 0.08, 0.02), "#33F5FF", (0.09, 0.82, -0.18)),
        post("Antenna", (0.03, 0.25, 0.03), "#8899AA", (0, 1.08, 0)),
        glow("Tip", (0.08, 0.08, 0.08), "#FF3FD2", (0, 1.22, 0)),
        glow("Neon", (0.06, 1.6, 0.06), "#FF3FD2", (0.5, 0.8, 0.1), shape="Cylinder"),
    ],
    "Universe": [
        ball("Planet", (0.7, 0.7, 0.7), "#D98A3A", (0, 0.9, 0)),
        post("Ring", (1.2, 0.02, 1.2), "#E8D2A0", (0, 0.9, 0), rot=(20, 0, 12)),
        ball("Moon", (0.22, 0.22, 0.22), "#C8C8D8", (0.5, 1.5, -0.1)),
        glow("Star1", (0.08, 0.08, 0.08), "#FFFFFF", (-0.5, 1.7, 0)),
        glow("Star2", (0.06, 0.06, 0.06), "#FFF6A0", (0.4, 0.3, -0.1)),
        glow("Star3", (0.07, 0.07, 0.07), "#A0E0FF", (-0.4, 0.5, -0.1)),
        post("Stand", (0.05, 0.55, 0.05), "#555566", (0, 0.28, 0)),
    ],
    "Desert": [
        post("Cactus", (0.3, 1.3, 0.3), "#4E8A3A", (0, 0.65, 0)),
        ball("CactusTop", (0.3, 0.3, 0.3), "#4E8A3A", (0, 1.3, 0)),
        post("ArmL", (0.18, 0.5, 0.18), "#4E8A3A", (-0.28, 0.95, 0)),
        post("ArmR", (0.18, 0.4, 0.18), "#4E8A3A", (0.28, 0.75, 0)),
        ball("Flower", (0.14, 0.1, 0.14), "#F25C8A", (0, 1.46, 0)),
        ball("Dune", (1.2, 0.3, 0.7), "#E3B872", (0, 0.02, 0)),
        post("Pot", (0.3, 0.4, 0.3), "#B5562C", (0.5, 0.2, -0.1)),
    ],
    "Horror": [
        box("Tombstone", (0.5, 0.8, 0.14), "#6E6F78", (0, 0.4, 0), shape="RoundedBox", roundness=0.2, gloss=0.1),
        box("Cross", (0.3, 0.06, 0.02), "#45464E", (0, 0.55, -0.08)),
        ball("Pumpkin", (0.45, 0.36, 0.45), "#E8731E", (-0.45, 0.18, -0.15)),
        post("Stem", (0.05, 0.1, 0.05), "#3E5A24", (-0.45, 0.4, -0.15)),
        glow("Eye1", (0.07, 0.07, 0.02), "#FFD84A", (-0.52, 0.22, -0.37)),
        glow("Eye2", (0.07, 0.07, 0.02), "#FFD84A", (-0.38, 0.22, -0.37)),
        post("Candle", (0.08, 0.3, 0.08), "#EEE6D0", (0.45, 0.15, -0.1)),
        glow("Flame", (0.07, 0.12, 0.07), "#FF9A2E", (0.45, 0.36, -0.1)),
    ],
}

# (name, doors, wall, counter, floor, woodwork, lantern (lit), room light, intensity, fill light, intensity)
LOOKS = [
    ("Default", "#F3ECD8", "#EDE2CA", "#B07C4E", "#C9C27A", "#6E4A2E", "#D8332A", "#FFF3E0", 1.0, "#FFE2B8", 0.7),
    ("Sushi", "#F6C9A8", "#F7EBD3", "#E2C9A0", "#D9C98A", "#4A2A1A", "#F2F2EA", "#FFF0DA", 1.0, "#FFD9A8", 0.75),
    ("Freedom", "#E8E4DA", "#D6E2F0", "#8E9AAE", "#B03A3A", "#23355E", "#FFFFFF", "#F4F8FF", 1.0, "#C8D8FF", 0.6),
    ("Tropical", "#FFD27A", "#7FD6C9", "#E9B872", "#F2DFA0", "#A0522D", "#FF7A4A", "#FFF2C8", 1.05, "#FFC27A", 0.75),
    ("Ice", "#DDF2FF", "#BFE6FA", "#E8F6FF", "#F4FBFF", "#6FA9CF", "#BFEFFF", "#DCEFFF", 0.95, "#A8D8FF", 0.7),
    ("Jungle", "#6E9E4A", "#4F7D3A", "#7A5A32", "#5E7A30", "#3E2A14", "#F2D04A", "#E8FFD0", 0.9, "#C8F08A", 0.7),
    ("Castle", "#8A6E52", "#A8A39A", "#6B4A2E", "#7A2430", "#4A4038", "#FFB347", "#FFE0B0", 0.9, "#FF9A4A", 0.8),
    ("Future", "#D8E0EA", "#2E3A58", "#8E9CB4", "#3A4A6E", "#5AE1FF", "#FF3FD2", "#D8E8FF", 1.0, "#B07AFF", 0.8),
    ("Universe", "#3A2E6E", "#1E1A3E", "#4A4A6A", "#2A2450", "#8A7AD8", "#FFE66E", "#C8C0FF", 0.95, "#8AA0FF", 0.8),
    ("Desert", "#E8C48A", "#E6B880", "#C48A4E", "#D9A45E", "#8A4E2A", "#F25C2A", "#FFE6B8", 1.05, "#FFB070", 0.75),
    ("Horror", "#4A3E4E", "#4E4452", "#3A2E2A", "#2E2A30", "#1E1A1E", "#7CFF4A", "#B8A8D8", 0.75, "#8AFF6A", 0.8),
]

# Each theme's music: waveform, tempo, and a tune in steps of its scale (None a rest).
SCALES = {"major": [0, 2, 4, 5, 7, 9, 11], "minor": [0, 2, 3, 5, 7, 8, 10], "pent": [0, 2, 4, 7, 9],
          "yo": [0, 2, 5, 7, 9], "whole": [0, 2, 4, 6, 8, 10], "dim": [0, 1, 3, 4, 6, 7, 9, 10]}
MUSIC = {
    "Sushi": ("triangle", 128, 392, "yo", [0, 2, 3, 2, 4, 3, 2, 0, 1, 2, 4, 5, 4, 2, 3, 1]),
    "Freedom": ("square", 132, 349, "major", [0, 0, 4, 4, 5, 5, 4, None, 3, 3, 2, 2, 1, 1, 0, None]),
    "Tropical": ("sine", 110, 440, "pent", [0, 2, 4, 2, 3, 4, 5, 4, 2, 0, 1, 2, 4, 3, 2, 0]),
    "Ice": ("sine", 96, 660, "major", [4, None, 6, 4, 2, None, 0, 2, 4, 7, 6, 4, 2, 1, 0, None]),
    "Jungle": ("triangle", 118, 330, "pent", [0, 0, 2, 0, 3, 2, 0, None, 4, 4, 3, 2, 3, 2, 0, None]),
    "Castle": ("square", 100, 294, "minor", [0, 2, 4, 7, 6, 4, 5, 4, 3, 1, 2, 4, 3, 1, 0, None]),
    "Future": ("saw", 140, 523, "whole", [0, 3, 1, 4, 2, 5, 3, 6, 5, 3, 4, 2, 3, 1, 2, 0]),
    "Universe": ("sine", 90, 262, "whole", [0, 4, 7, 9, 7, 4, 6, 3, 0, 5, 8, 10, 8, 5, 2, None]),
    "Desert": ("triangle", 104, 311, "dim", [0, 1, 3, 1, 4, 3, 1, 0, 2, 3, 5, 4, 3, 1, 0, None]),
    "Horror": ("saw", 84, 220, "dim", [0, None, 1, 0, 4, None, 3, 1, 0, 6, 5, 4, 1, None, 0, None]),
}


def tune(base, scale, steps, bpm):
    notes = []
    length = round(60.0 / bpm / 2, 4)  # eighth notes
    degrees = SCALES[scale]
    for rep in range(4):
        for s in steps:
            if s is None:
                notes.append([0, length])
                continue
            octave, step = divmod(s + (2 if rep == 2 else 0), len(degrees))
            notes.append([round(base * 2 ** ((12 * octave + degrees[step]) / 12.0), 1), length])
    return notes


def material(path, color, gloss=0.2, shader="Standard"):
    with open(os.path.join(ARCHIVE, "materials", path), "w") as f:
        f.write(json.dumps({"shader": shader, "color": color, "floats": {"_Glossiness": gloss}}) + "\n")


def write_json(path, data):
    with open(os.path.join(ARCHIVE, path), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    configs = []
    for name, doors, wall, counter, floor, trim, lantern, room, room_i, fill, fill_i in LOOKS:
        low = name.lower()
        material(f"theme_{low}.mat", doors)
        material(f"theme_{low}_wall.mat", wall, 0.1)
        material(f"theme_{low}_counter.mat", counter, 0.35)
        material(f"theme_{low}_floor.mat", floor, 0.15)
        material(f"theme_{low}_trim.mat", trim, 0.3)
        # Lit from inside; the default room keeps its shaded paper lanterns.
        material(f"theme_{low}_lantern.mat", lantern, 0.3, "Standard" if name == "Default" else "Unlit")
        write_json(f"templates/deco_{low}.json", {"name": "Deco" + name, "children": PROPS[name]})
        bgm, bpm = "clips/bgm_counter.wav", 120
        if name in MUSIC:
            wave, bpm, base, scale, steps = MUSIC[name]
            bgm = f"clips/bgm_theme_{low}.wav"
            write_json(f"clips/bgm_theme_{low}.sound.json",
                       {"wave": wave, "volume": 0.22, "notes": tune(base, scale, steps, bpm)})
        deco = [{"asset": f"templates/deco_{low}"}]
        configs.append({
            "themeMaterial": f"materials/theme_{low}.mat",
            "wallMaterial": f"materials/theme_{low}_wall.mat",
            "counterMaterial": f"materials/theme_{low}_counter.mat",
            "floorMaterial": f"materials/theme_{low}_floor.mat",
            "trimMaterial": f"materials/theme_{low}_trim.mat",
            "lanternMaterial": f"materials/theme_{low}_lantern.mat",
            "roomLightColor": room, "roomLightIntensity": room_i,
            "fillLightColor": fill, "fillLightIntensity": fill_i,
            "objectPrefabsBG1": deco, "objectPrefabsBG2": deco,
            "bgm": bgm, "bgmBpm": bpm,
        })
    write_json("templates/theme_configs.json",
               {"name": "ThemeConfigs", "components": [{"type": "ThemeConfigList", "fields": {"themeConfigs": configs}}]})


if __name__ == "__main__":
    main()
