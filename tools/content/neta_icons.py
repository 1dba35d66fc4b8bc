#!/usr/bin/env python3
"""Writes the order balloon's icons: what each topping's and each kitchen's icon shows, and the
icon table of the counter.

  assets/icons/neta_icons.icons.json                      every icon as a small scene of meshes,
                                                           rendered into atlases by the baker
  assets/archives/counter_scene/templates/neta_icon_items.json
                                                           the counter's NetaIconItems: the items
                                                           of every topping and kitchen

A nigiri topping is its fish's own slice (mesh and texture of the nigiri kitchen) on rice; a gunkan
topping is a heap of its colour in a nori cup; a maki filling shows in the cut face of a roll, a
maki decoration on top of one. Kitchen icons are a whole piece on a plate.
Run it again after adding a topping to the master tables.
"""
import csv
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import nigiri_fish  # noqa: E402  (the fish's slice shapes)

RICE = "#F6F3EA"
NORI = "#1E3325"
PLATE = "#F4F6F8"
PLATE_RIM = "#3D6FB6"

# Gunkan toppings: colour, second colour, form (pellets: round grains; mound: a soft heap;
# chunks: little blocks; flat: a picture lying on top).
GUNKAN = {
    "Natto": ("#B88A3A", "#8A6224", "pellets"), "Ikura": ("#F2541E", "#FFB070", "pellets"),
    "Wasabi": ("#8FCF5A", "#6FA83E", "mound"), "Popcorn": ("#FFF2C8", "#F2C860", "chunks"),
    "Photo": ("#B8D8F0", "#406080", "flat"), "Cornmayo": ("#F6D040", "#FFF6D8", "pellets"),
    "Banana": ("#F8E27A", "#E8C850", "chunks"), "Okura": ("#4E9A3A", "#D8F0B0", "chunks"),
    "Kimchi": ("#D8402A", "#F8A070", "chunks"), "Gummi": ("#F05A9A", "#7AD040", "chunks"),
    "Tobikko": ("#F8862A", "#FFC060", "pellets"), "Camera": ("#D0D8E0", "#303840", "flat"),
    "Negitoro": ("#E87A8A", "#6AB84A", "mound"), "Sakuraebi": ("#F49A9A", "#E86060", "chunks"),
    "Uni": ("#F0A030", "#D88020", "mound"), "Takoyaki": ("#C8782E", "#5A3018", "pellets"),
    "Shirasu": ("#F4F0E4", "#D8D0C0", "pellets"), "Larva": ("#F0E6C8", "#C8B080", "chunks"),
    "Mealworm": ("#C88A3A", "#8A5A20", "chunks"), "Scorpion": ("#3A2A24", "#8A5A3A", "chunks"),
    "Spider": ("#2A2A2E", "#C83030", "chunks"), "Grasshopper": ("#6AA040", "#3A6A20", "chunks"),
    "Beef": ("#C8404A", "#F4D0D0", "chunks"), "Caviar": ("#202428", "#404850", "pellets"),
    "Truffle": ("#3A2A22", "#6A5040", "chunks"), "Lobster": ("#E8502E", "#FFF0E0", "chunks"),
    "Gold": ("#F4C830", "#FFF080", "flat"), "Fishcanning": ("#C8C0B0", "#8A8070", "chunks"),
    "Shutofu": ("#E8DCA0", "#B8A060", "chunks"), "Coriander": ("#4EA83A", "#A8E080", "chunks"),
    "Cheese": ("#F8D860", "#F0B830", "chunks"), "Dorian": ("#E8D070", "#9AA040", "mound"),
    "Mango": ("#FFA830", "#FFD070", "chunks"), "Coconut": ("#F8F4EC", "#8A5A30", "chunks"),
    "Tapioka": ("#3A2A2A", "#8A6A5A", "pellets"), "Starfruit": ("#F8E040", "#D0C020", "chunks"),
    "Pineapple": ("#F8D848", "#E8A820", "chunks"), "Doritos": ("#F08A20", "#C85A10", "chunks"),
    "MnM": ("#E83030", "#3070E0", "pellets"), "Nut": ("#C8925A", "#8A5A30", "pellets"),
    "Sunflower": ("#3A3A32", "#E8E0C8", "pellets"), "Konpeto": ("#F8B0D0", "#B0E0F8", "pellets"),
    "Sun": ("#FF8A20", "#FFD040", "mound"), "Earth": ("#3A7AD8", "#5AB848", "mound"),
    "Moon": ("#D8D8D0", "#A0A098", "mound"), "Jupiter": ("#D8A878", "#A8704A", "mound"),
    "Saturn": ("#E8C888", "#C8A060", "mound"),
    "Negi": ("#6AB84A", "#D8F0B0", "chunks"), "Onion": ("#F4F0E0", "#E0D8C0", "chunks"),
    "Mayonnaise": ("#FFF6D8", "#F0E0A0", "mound"),
}

# Maki fillings: the colour of the filling in the roll's face.
MAKI = {
    "Salmon": "#FF8A5C", "Avocado": "#A8C850", "RedPepper": "#E8302A", "KaniKama": "#F05A40",
    "Okura": "#4E9A3A", "Cucumber": "#5AA83A", "Sausage": "#C0603A", "Tuna": "#C8323C", "Egg": "#F6CF3F",
    "FriedPrawn": "#E8A040", "Eel": "#8A4A22", "Photo": "#B8D8F0", "Camera": "#D0D8E0",
    "Churros": "#D89A4A", "Chocolate": "#5A3020", "Gummi": "#F05A9A", "Strawberry": "#E8304A",
    "Kimchi": "#D8402A", "Pencil": "#F8C830", "Sanma": "#8A96A8", "Pocky": "#C8803A", "StickCandy": "#F87AB0",
}

# Maki decorations: colour and form (dots on top, a sauce over the top, or the roll's outer sheet).
DECO = {
    "Tobikko": ("#F8862A", "dots"), "Nori": ("#1E3325", "flakes"), "Ketchup": ("#D8281E", "sauce"),
    "Ikura": ("#F2541E", "dots"), "Caviar": ("#202428", "dots"), "Sakuradenbu": ("#F8A0B8", "flakes"),
    "ChocoSpray": ("#5A3020", "flakes"), "SoySauce": ("#4A2A18", "sauce"), "AuroraSauce": ("#F8A070", "sauce"),
    "Sesame": ("#F4E8C8", "flakes"), "WhippedCream": ("#FFFFFF", "swirl"), "Tabasco": ("#C8201A", "sauce"),
    "Blueberry": ("#3A3A8A", "dots"), "ChocoSauce": ("#4A2818", "sauce"), "KiwiSauce": ("#8AC83A", "sauce"),
    "StrawberrySauce": ("#E8304A", "sauce"), "GrapeSauce": ("#7A3A8A", "sauce"), "MilkSauce": ("#F8F4EC", "sauce"),
    "BananaSauce": ("#F8E27A", "sauce"), "BlueberrySauce": ("#4A4AA0", "sauce"),
    "NoriRollSheet": ("#1E3325", "sheet"), "TobikkoRollSheet": ("#F8862A", "sheet"),
    "AvocadoRollSheet": ("#A8C850", "sheet"), "SalmonRollSheet": ("#FF8A5C", "sheet"),
    "WhippedCreamRollSheet": ("#FFFFFF", "sheet"),
}


def part(mesh, color, position=(0, 0, 0), rotation=(0, 0, 0), scale=(1, 1, 1), texture=None, gloss=0.3):
    p = {"mesh": mesh, "color": color, "position": list(position)}
    if any(rotation):
        p["rotation"] = list(rotation)
    if scale != (1, 1, 1):
        p["scale"] = list(scale)
    if texture:
        p["texture"] = texture
    if gloss != 0.3:
        p["gloss"] = gloss
    return p


def nigiri_rice():
    return part({"shape": "capsule", "radius": 0.2, "height": 0.9, "segments": 20, "rings": 6}, RICE,
                (0, 0.15, 0), (0, 0, 90), (1, 1, 0.85 / 0.8), gloss=0.05)


def nigiri(fish):
    if fish == "Wasabi":
        return [nigiri_rice(), part({"shape": "sphere", "radius": 0.2, "segments": 20, "rings": 12}, "#8FCF5A",
                                    (0, 0.36, 0), scale=(1.6, 0.6, 1.2))]
    shape = nigiri_fish.FLESH[fish][5]
    snake = nigiri_fish.snake(fish)
    mesh = f"archives/nigiri_scene/meshes/{shape}.mesh.json"
    texture = f"archives/nigiri_scene/textures/fishtex_{snake}.texture.json"
    if shape == "round":
        topping = part(mesh, "#FFFFFF", (0, 0.4, 0), scale=(0.9, 0.9, 0.9), texture=texture, gloss=0.4)
    else:
        topping = part(mesh, "#FFFFFF", (0, 0.38, 0), (0, 0, -4), texture=texture, gloss=0.45)
    return [nigiri_rice(), topping]


def gunkan_cup():
    return [part({"shape": "cylinder", "radius": 0.34, "height": 0.46, "segments": 32}, NORI, (0, 0.23, 0), gloss=0.2),
            part({"shape": "cylinder", "radius": 0.32, "height": 0.02, "segments": 32}, RICE, (0, 0.465, 0), gloss=0.05)]


def gunkan(name):
    main, second, form = GUNKAN[name]
    parts = gunkan_cup()
    top = 0.48
    if form == "mound":
        parts.append(part({"shape": "sphere", "radius": 0.3, "segments": 24, "rings": 14}, main, (0, top + 0.04, 0),
                          scale=(1, 0.55, 1), gloss=0.45))
        parts.append(part({"shape": "sphere", "radius": 0.06, "segments": 10, "rings": 6}, second,
                          (0.08, top + 0.2, -0.08), gloss=0.5))
    elif form == "flat":
        parts.append(part({"shape": "roundedBox", "size": [0.5, 0.04, 0.4], "radius": 0.02, "segments": 2}, second,
                          (0, top + 0.03, 0), (10, 15, 0)))
        parts.append(part({"shape": "box", "size": [0.44, 0.045, 0.34]}, main, (0, top + 0.034, 0), (10, 15, 0),
                          gloss=0.6))
    else:
        grain = {"pellets": {"shape": "sphere", "radius": 0.075, "segments": 12, "rings": 8},
                 "chunks": {"shape": "roundedBox", "size": [0.14, 0.1, 0.12], "radius": 0.025, "segments": 2}}[form]
        # Two rings and a crown: a heap a little higher in the middle.
        spots = [(0, 0.1, 0)]
        for i in range(6):
            a = i * 3.14159 / 3
            spots.append((0.17 * math.cos(a), 0.05, 0.17 * math.sin(a)))
        for i in range(10):
            a = i * 3.14159 / 5 + 0.3
            spots.append((0.27 * math.cos(a), 0.0, 0.27 * math.sin(a)))
        for i, (x, y, z) in enumerate(spots):
            colour = second if i % 4 == 3 else main
            parts.append(part(grain, colour, (x, top + 0.05 + y, z), (0, i * 37 % 90, i * 23 % 40), gloss=0.55))
    return parts


def maki_roll(outer=NORI, filling="#5AA83A"):
    return [part({"shape": "cylinder", "radius": 0.36, "height": 0.4, "segments": 32}, outer, (0, 0.2, 0), gloss=0.2),
            part({"shape": "cylinder", "radius": 0.33, "height": 0.404, "segments": 32}, RICE, (0, 0.2, 0), gloss=0.05),
            part({"shape": "cylinder", "radius": 0.13, "height": 0.41, "segments": 20}, filling, (0, 0.2, 0), gloss=0.45)]


def maki(name):
    return maki_roll(filling=MAKI[name])


def deco(name):
    colour, form = DECO[name]
    if form == "sheet":
        return maki_roll(outer=colour, filling="#FF8A5C")
    parts = maki_roll(filling="#FF8A5C")
    top = 0.41
    if form == "sauce":
        parts.append(part({"shape": "cylinder", "radius": 0.3, "height": 0.03, "segments": 28}, colour, (0, top, 0),
                          scale=(1, 1, 0.8), gloss=0.7))
        parts.append(part({"shape": "sphere", "radius": 0.07, "segments": 10, "rings": 6}, colour, (0.12, top + 0.02, 0.1),
                          scale=(1, 0.5, 1), gloss=0.7))
    elif form == "swirl":
        for i, r in enumerate([0.22, 0.16, 0.1]):
            parts.append(part({"shape": "torus", "majorRadius": r, "minorRadius": 0.06, "segments": 24, "sides": 10},
                              colour, (0, top + 0.04 + i * 0.07, 0), gloss=0.4))
    else:
        grain = {"dots": {"shape": "sphere", "radius": 0.06, "segments": 10, "rings": 6},
                 "flakes": {"shape": "box", "size": [0.08, 0.02, 0.05]}}[form]
        spots = [(0, 0)] + [(0.14 * math.cos(i * 1.047), 0.14 * math.sin(i * 1.047)) for i in range(6)] + \
                [(0.25 * math.cos(i * 0.628 + 0.3), 0.25 * math.sin(i * 0.628 + 0.3)) for i in range(10)]
        for i, (x, z) in enumerate(spots):
            parts.append(part(grain, colour, (x, top + 0.03, z), (0, i * 41 % 180, 0), gloss=0.6))
    return parts


def camera():
    return [part({"shape": "roundedBox", "size": [0.8, 0.5, 0.3], "radius": 0.06, "segments": 3}, "#3A4048", (0, 0.3, 0), gloss=0.4),
            part({"shape": "box", "size": [0.22, 0.1, 0.2]}, "#3A4048", (-0.2, 0.58, 0)),
            part({"shape": "cylinder", "radius": 0.17, "height": 0.16, "segments": 28}, "#1A1C20", (0, 0.3, -0.18), (90, 0, 0), gloss=0.7),
            part({"shape": "cylinder", "radius": 0.11, "height": 0.17, "segments": 24}, "#4A78B8", (0, 0.3, -0.19), (90, 0, 0), gloss=0.9),
            part({"shape": "sphere", "radius": 0.04, "segments": 10, "rings": 6}, "#F8F0C0", (0.28, 0.48, -0.14), gloss=0.6)]


def write_description(path, description):
    # One icon a line: the file stays readable and diffs stay small.
    with open(path, "w") as f:
        head = {k: v for k, v in description.items() if k != "icons"}
        f.write(json.dumps(head)[:-1] + ', "icons": [\n')
        f.write(",\n".join(json.dumps(icon, separators=(",", ":")) for icon in description["icons"]))
        f.write("\n]}\n")


def on_plate(parts):
    plate = [part({"shape": "cylinder", "radius": 0.62, "height": 0.06, "segments": 36}, PLATE_RIM, (0, -0.04, 0)),
             part({"shape": "cylinder", "radius": 0.56, "height": 0.065, "segments": 36}, PLATE, (0, -0.035, 0), gloss=0.6)]
    return plate + parts


def main():
    with open(os.path.join(ROOT, "assets/MasterData/Neta.csv")) as f:
        rows = [(int(r["id"]), r["name"]) for r in csv.DictReader(f)]
    icons = [
        {"name": "kitchen_1", "parts": on_plate(nigiri("Salmon"))},
        {"name": "kitchen_2", "parts": on_plate(gunkan("Ikura"))},
        {"name": "kitchen_3", "parts": on_plate(maki("Cucumber"))},
    ]
    items = {"nigiriNetaIconItems": [], "gunkanNetaIconItems": [], "makiNetaIconItems": [], "makiDecoIconItems": []}
    for neta_id, name in rows:
        if neta_id % 1000 == 999:
            continue  # "no topping" has no picture
        kitchen = int(str(neta_id)[0])  # the leading digit, also for the five-digit condiments
        if kitchen == 1:
            parts, field = nigiri(name), "nigiriNetaIconItems"
        elif kitchen == 2:
            parts, field = gunkan(name), "gunkanNetaIconItems"
        elif name in MAKI:
            parts, field = maki(name), "makiNetaIconItems"
        else:
            parts, field = deco(name), "makiDecoIconItems"
        icons.append({"name": f"neta_{neta_id}", "parts": parts})
        items[field].append({"itemType": name})

    description = {"archive": "counter_scene", "atlas": "icons/neta_icons", "cell": 160, "icons": icons}
    os.makedirs(os.path.join(ROOT, "assets/icons"), exist_ok=True)
    write_description(os.path.join(ROOT, "assets/icons/neta_icons.icons.json"), description)

    # The maki kitchen's menus show the same pictures from an atlas of their own archive, with the
    # camera item's camera and the plain roll for "no decoration".
    maki_icons = [icon for icon in icons if icon["name"].startswith("neta_3")]
    maki_icons = [icon for icon in maki_icons if icon["name"] != "neta_3998"]
    maki_icons += [{"name": "neta_3998", "parts": camera()}, {"name": "neta_3999", "parts": maki_roll(filling="#FF8A5C")}]
    write_description(os.path.join(ROOT, "assets/icons/maki_icons.icons.json"),
                      {"archive": "maki_scene", "atlas": "icons/maki_icons", "cell": 160, "icons": maki_icons})

    template = {"name": "NetaIconItems", "components": [{"type": "NetaIconItems", "fields": dict(
        iconAtlas="icons/neta_icons",
        kitchenIconItems=[{"itemType": k} for k in ("Nigiri", "Gunkan", "Maki")], **items)}]}
    with open(os.path.join(ROOT, "assets/archives/counter_scene/templates/neta_icon_items.json"), "w") as f:
        json.dump(template, f, indent=1)
        f.write("\n")
    print(f"{len(icons)} icons")


if __name__ == "__main__":
    main()
