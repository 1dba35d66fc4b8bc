#!/usr/bin/env python3
"""Writes the album's and the theme shop's scenes (their archives under assets/archives).

    python3 tools/content/menu_scenes.py

The output is committed; run it again after changing the layout here. Pictures named here are
drawn by the baker (tools/bake/TitleArt.cpp) into the built-in resources.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ARCHIVES = os.path.join(ROOT, "assets", "archives")

THEMES = ["Default", "Sushi", "Freedom", "Tropical", "Ice", "Jungle", "Castle", "Future", "Universe", "Desert", "Horror"]
ENTRIES = 108
PER_PAGE = 12
PAGES = (ENTRIES + PER_PAGE - 1) // PER_PAGE

INDIGO, CREAM, SOY, WOOD = "#1D2A4A", "#FFF4DC", "#5A1E12", "#C98B4F"


def rect(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    amax = amax or amin
    return {"type": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
                                                 "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def stretch(inset=0):
    return rect((0, 0), (1, 1), (0, 0), (-2 * inset, -2 * inset))


def image(color="#FFFFFF", raycast=False, preserve=False):
    f = {"color": color, "raycastTarget": raycast}
    if preserve:
        f["preserveAspect"] = True
    return {"type": "Image", "fields": f}


def picture(path):
    return {"type": "MenuPicture", "fields": {"picture": path}}


# A rounded panel: the dark button face, sliced.
def panel():
    return [{"type": "Image", "fields": {"color": "#FFFFFFE6", "raycastTarget": False, "sliceBorder": [48, 48, 48, 48],
                                         "sliceScale": 0.5}}, picture("UI/button_dark.png")]


def text(size, color, align="MiddleCenter", font="DejaVuSans-Bold", key=None):
    out = [{"type": "Text", "fields": {"fontSize": size, "color": color, "alignment": align, "font": font,
                                        "horizontalOverflow": "Overflow", "verticalOverflow": "Overflow",
                                        "raycastTarget": False}}]
    if key:
        out.append({"type": "LocalizedText", "fields": {"key": key}})
    return out


def button(transition="ColorTint"):
    return {"type": "Button", "fields": {"transition": transition, "pressedScale": 0.93}}


def obj(name, components, children=None, active=True):
    o = {"name": name, "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def audio(name, clip, loop=False):
    f = {"playOnAwake": False, "clip": clip}
    if loop:
        f["loop"] = True
    return obj(name, [{"type": "AudioSource", "fields": f}])


def canvas_root(handler):
    return [stretch(), {"type": "Canvas", "fields": {"sortingOrder": 50}},
            {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
                                                "matchWidthOrHeight": 0.5}},
            handler]


def round_button(name, pos, anchor, pic, size=84):
    return obj(name, [rect(anchor, anchor, pos, (size, size)), image(raycast=True), picture(pic), button()])


def title(key, y=-52):
    return obj("Title", [rect((0.5, 1), (0.5, 1), (0, y), (600, 70))] + text(46, CREAM, key=key), [])


def pager(prefix, scroll_path, content_children, size):
    return obj("Pages", [rect((0.5, 0.5), (0.5, 0.5), (0, -10), size), image("#00000000", raycast=True),
                         {"type": "ScrollRect", "fields": {"content": scroll_path + "/Content", "horizontal": True,
                                                           "vertical": False, "movementType": "Elastic"}},
                         {"type": "RectMask2D"},
                         {"type": "PageView", "fields": {"prevButton": prefix + "/PrevButton",
                                                         "nextButton": prefix + "/NextButton"}}],
               [obj("Content", [rect((0, 0.5), (0, 0.5), (0, 0), size, (0, 0.5))], content_children)])


def write(path, data):
    full = os.path.join(ARCHIVES, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def sound(path, wave, volume, notes):
    write(path, {"wave": wave, "volume": volume, "notes": notes})


def collections():
    cell = {"name": "Cell", "components": [
        rect(size=(136, 136)),
        {"type": "CollectionContent", "fields": {"sushiBGPicture": "Album/cell_board.png", "effect": "New",
                                                 "captureImageObj": "Photo", "BG": "BG"}}],
        "children": [
            obj("BG", [stretch(), image(), picture("Album/cell_empty.png")]),
            obj("Photo", [stretch(8), image(preserve=True)], active=False),
            obj("New", [rect((1, 1), (1, 1), (-24, -14), (64, 28)), image("#D7332F")],
                [obj("Label", [stretch()] + text(16, CREAM, key="album_new"))], active=False),
        ]}
    write("collections_scene/templates/collection_cell.json", cell)

    prefix = "Collections"
    pages_path = prefix + "/Book/Pages"
    pages = []
    for p in range(1, PAGES + 1):
        page_path = f"{pages_path}/Content/Page{p}"
        pages.append(obj(f"Page{p}", [
            rect(size=(1000, 470)),
            {"type": "CollectionPanel", "fields": {
                "content": {"asset": "templates/collection_cell"}, "page": p,
                "pageCompleteStamp": page_path + "/Stamp", "menuNumber": page_path + "/Number",
                "stampEffect": page_path + "/Stamp/Shine", "matchingSE": prefix + "/Audio/Matching",
                "completionSE": prefix + "/Audio/Completion", "columns": 6, "cellSize": [136, 136],
                "cellSpacing": [12, 12]}}],
            [obj("Number", [rect((0.5, 0), (0.5, 0), (0, 26), (120, 40))] + text(26, SOY)),
             obj("Stamp", [rect((1, 1), (1, 1), (-60, -36), (150, 150)), image(), picture("Album/stamp.png")],
                 [obj("Shine", [stretch(-10), image("#FFF6A060")], active=False)], active=False)]))

    dots = []
    for i in range(PAGES):
        x = (i - (PAGES - 1) / 2) * 34
        dots.append(obj(f"Dot{i}", [rect((0.5, 0), (0.5, 0), (x, 40), (26, 26)), image(raycast=True),
                                    {"type": "Toggle", "fields": {"transition": "None", "isOn": False}},
                                    {"type": "PageCount", "fields": {"page": i, "hss": pages_path,
                                                                      "pageCountOnPicture": "Album/dot_on.png",
                                                                      "pageCountOffPicture": "Album/dot_off.png"}}]))

    scene = {"name": "Collections", "children": [obj(prefix, canvas_root(
        {"type": "CollectionsUIHandler", "fields": {"closeButton": prefix + "/CloseButton",
                                                    "prevButton": prefix + "/PrevButton",
                                                    "nextButton": prefix + "/NextButton", "hss": pages_path,
                                                    "uiButtonSE": prefix + "/Audio/Button"}}), [
        obj("Backdrop", [stretch(), image(INDIGO, raycast=True)]),
        title("album_title"),
        obj("Book", [rect(pos=(0, -10), size=(1040, 520)), image(SOY)], [
            obj("Paper", [stretch(8), image(CREAM)]),
            pager(prefix, pages_path, pages, (1000, 470)),
        ]),
        round_button("PrevButton", (64, -10), (0, 0.5), "Menu/button_prev.png"),
        round_button("NextButton", (-64, -10), (1, 0.5), "Menu/button_next.png"),
        round_button("CloseButton", (-60, -52), (1, 1), "Menu/button_close.png", 76),
        obj("Dots", [stretch()], dots),
        obj("Audio", [rect()], [audio("Button", "clips/se_button.wav"), audio("Matching", "clips/se_matching.wav"),
                                audio("Completion", "clips/se_completion.wav")]),
    ])]}
    write("collections_scene/Collections.json", scene)
    sound("collections_scene/clips/se_button.sound.json", "square", 0.15, [[1320, 0.05]])
    sound("collections_scene/clips/se_matching.sound.json", "triangle", 0.3,
          [[784, 0.08], [988, 0.08], [1175, 0.08], [1568, 0.3]])
    sound("collections_scene/clips/se_completion.sound.json", "triangle", 0.3,
          [[523, 0.12], [659, 0.12], [784, 0.12], [1047, 0.12], [784, 0.12], [1047, 0.5]])


def themeshop():
    prefix = "ThemeShop"
    pages_path = prefix + "/Pages"
    pages = []
    for name in THEMES:
        page_path = f"{pages_path}/Content/{name}"
        pages.append(obj(name, [
            rect(size=(900, 560)),
            {"type": "ThemeShopPanel", "fields": {"button": page_path + "/Button", "themeId": name,
                                                  "btnCheckedPicture": "Shop/button_owned.png"}}],
            [obj("Name", [rect((0.5, 1), (0.5, 1), (0, -28), (600, 50))] + text(34, CREAM, key="theme_" + name.lower())),
             obj("Frame", [rect(pos=(0, 20), size=(604, 368)), image(WOOD)],
                 [obj("Preview", [stretch(6), image(), picture(f"Shop/theme_{name}.png")])]),
             obj("Button", [rect((0.5, 0), (0.5, 0), (0, 62), (300, 96)), image(raycast=True),
                            picture("Shop/button_buy.png"),
                            {"type": "Button", "fields": {"transition": "ColorTint", "pressedScale": 0.93,
                                                          "disabledColor": "#9A9A9AFF"}}],
                 [obj("Coin", [rect((0, 0.5), (0, 0.5), (58, 2), (52, 52)), image(), picture("Shop/coin.png")]),
                  obj("Price", [rect(pos=(26, 2), size=(200, 60))] + text(36, CREAM))])]))

    scene = {"name": "ThemeShop", "children": [obj(prefix, canvas_root(
        {"type": "ThemeShopUIHandler", "fields": {"closeButton": prefix + "/CloseButton",
                                                  "prevButton": prefix + "/PrevButton",
                                                  "nextButton": prefix + "/NextButton", "scrollSnap": pages_path,
                                                  "bgmAudioSource": prefix + "/Audio/BGM",
                                                  "uiButtonSE": prefix + "/Audio/Button"}}), [
        obj("Backdrop", [stretch(), image(INDIGO, raycast=True)]),
        title("shop_title"),
        obj("Balance", [rect((0, 1), (0, 1), (150, -52), (220, 64))] + panel(), [
            obj("Coin", [rect((0, 0.5), (0, 0.5), (36, 0), (48, 48)), image(), picture("Shop/coin.png")]),
            obj("Coins", [rect(pos=(24, 0), size=(150, 56))] + text(32, "#F5C542"),
                [],),
        ]),
        pager(prefix, pages_path, pages, (900, 560)),
        round_button("PrevButton", (64, -10), (0, 0.5), "Menu/button_prev.png"),
        round_button("NextButton", (-64, -10), (1, 0.5), "Menu/button_next.png"),
        round_button("CloseButton", (-60, -52), (1, 1), "Menu/button_close.png", 76),
        obj("Audio", [rect()], [audio("Button", "clips/se_button.wav"), audio("BGM", None, loop=True)]),
    ])]}
    # The balance counts itself.
    balance = scene["children"][0]["children"][2]
    balance["components"].append({"type": "CoinDisplay", "fields": {"coinNumber": prefix + "/Balance/Coins"}})
    bgm = scene["children"][0]["children"][-1]["children"][1]
    del bgm["components"][0]["fields"]["clip"]
    write("themeshop_scene/ThemeShop.json", scene)
    sound("themeshop_scene/clips/se_button.sound.json", "square", 0.15, [[1320, 0.05]])


if __name__ == "__main__":
    collections()
    themeshop()
