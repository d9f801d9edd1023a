#!/usr/bin/env python3
"""Writes the menu page scene, the level map template (with its sticker book) and the
hand hint templates.

The letter buttons stand where assets/Resources/Map/Layout.json puts them (pixels of each
2048 x 1536 part, y down from the top). Run from anywhere; the files are committed:

    scripts/make-menu-scenes.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
RES = os.path.join(ROOT, "Resources")
PART_W, PART_H = 2048, 1536
PARTS = 6
ANTURAGE = ["Butterfly", "Bee", "Bird"]

_next_id = [100]


def new_id():
    _next_id[0] += 1
    return _next_id[0]


def sheet(path, name):
    return {"asset": path, "name": name}


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), anchor_max=None):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def image(sprite, raycast=False, color=None):
    fields = {"raycastTarget": raycast}
    if sprite is not None:
        fields["sprite"] = sprite
    if color is not None:
        fields["color"] = color
    return {"type": "UIImage", "fields": fields}


def figure(data, time_scale=1, obj_id=None, loop=True, animation="animation"):
    c = {"type": "SkeletonGraphic",
         "fields": {"skeletonData": data, "startingAnimation": animation,
                    "startingLoop": loop, "timeScale": time_scale}}
    if obj_id is not None:
        c["id"] = obj_id
    return c


def sprite_button(name, up, pressed, pos, anchor, size, extra=(), obj_id=None, on_click=None):
    button = {"type": "Button", "fields": {
        "transition": "SpriteSwap", "spriteState": {"pressedSprite": sheet("UI/Buttons", pressed)}}}
    if on_click:
        button["fields"]["onClick"] = on_click
    o = {"name": name, "rect": True, "transform": rect(anchor, pos, size),
         "components": [image(sheet("UI/Buttons", up), raycast=True), button] + list(extra) +
                       [{"type": "ClickSound"}]}
    if obj_id is not None:
        o["id"] = obj_id
    return o


def parents_button():
    """The parents' corner, behind the hold-to-unlock gate."""
    label_id = new_id()
    label = {"name": "Label", "rect": True,
             "transform": {"anchorMin": [0.06, 0.12], "anchorMax": [0.94, 0.92],
                           "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
             "components": [{"id": label_id, "type": "UIText", "fields": {
                 "text": "Parents", "fontSize": 52, "color": "#FFFFFF",
                 "font": "Fonts/Andika-Bold", "alignment": "MiddleCenter",
                 "raycastTarget": False}}, localized_text(label_id, "Parents")]}
    return {"name": "Parents", "rect": True,
            "transform": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                          "anchoredPosition": [-250, -335], "sizeDelta": [380, 130]},
            "components": [
                {"type": "UIImage", "fields": {"raycastTarget": True,
                                               "sprite": {"asset": "UI/Buttons", "name": "wide"},
                                               "color": "#8E5CD9"}},
                {"type": "UIButtonNavigateTo", "fields": {
                    "UseChildLock": True, "ChildLockBannerShift": [-0.6, -1.2],
                    "TargetPage": {"SceneTitle": "Parents' corner", "SceneName": "ParentsCorner",
                                   "SceneGuid": "page-parents"}}}],
            "children": [label]}


def page_canvas():
    """A page's canvas: 2048 units across and at least the middle 1280 of a map part's
    1536 high, where its letters stand (1280 x 800 and 4:3 screens show exactly 2048
    across; a wider screen, down to a phone held sideways, shows more of the neighbouring
    parts and the title screen's sides, and the map keeps its ends at the edges)."""
    return [{"type": "Canvas"},
            {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                                "referenceResolution": [PART_W, 1280],
                                                "screenMatchMode": "Expand"}}]


def sprite_sizes(sheet_path):
    """The sizes in pixels of a sheet's sprites, from the meta text beside its picture."""
    sizes, name, width = {}, None, None
    with open(os.path.join(RES, sheet_path + ".png.meta")) as f:
        for line in f:
            key, _, value = line.strip().partition(":")
            if key == "- name":
                name = value.strip()
            elif name and key == "width":
                width = int(value)
            elif name and key == "height":
                sizes[name] = (width, int(value))
    return sizes


def hand_hint(container, hint, hint_id, fields=None):
    """A hand hint's container holding the hint's object (the hint and its animator) with
    the carriers and parts that UI/Hint/<kind>Parts.json lists, each part hidden until a
    clip shows it."""
    kind = hint.replace("HandHint", "Hand")
    with open(os.path.join(RES, "UI", "Hint", kind + "Parts.json")) as f:
        layout = json.load(f)
    top, under = [], {}

    def place(path, node):
        parent = path.rpartition("/")[0]
        (under[parent] if parent else top).append(node)

    for c in layout.get("carriers", []):
        node = {"name": c["name"], "rect": True,
                "transform": rect((0.5, 0.5), (c["x"], c["y"]), (10, 10)), "children": []}
        under[c["path"]] = node["children"]
        place(c["path"], node)
    for p in layout["parts"]:
        size = sprite_sizes(p["sprite"])[p["spriteName"]]
        place(p["path"], {
            "name": p["name"], "rect": True,
            "transform": rect((0.5, 0.5), (p["x"], p["y"]), size),
            "components": [image(sheet(p["sprite"], p["spriteName"]), color=[1, 1, 1, 0])]})
    component = {"type": hint}
    if fields:
        component["fields"] = fields
    return {"name": container, "rect": True, "transform": rect((0.5, 0.5), (0, 0), (10, 10)),
            "children": [{"id": hint_id, "name": "Hand", "rect": True,
                          "transform": rect((0.5, 0.5), (0, 0), (10, 10)),
                          "components": [component,
                                         {"type": "Animator",
                                          "fields": {"controller": "UI/Hint/" + kind}}],
                          "children": top}]}


def tap_hand(hint_id):
    return hand_hint("Tap Hand", "TapHandHint", hint_id)


def letter_button(entry, index):
    letter = entry["letter"]
    px, py = entry["pixels"]
    button_id, letter_id, dotted_id, decor_id, own_id, near_id, comp_id = (new_id() for _ in range(7))
    kind = ANTURAGE[index % len(ANTURAGE)]
    side = -1 if index % 2 else 1
    return button_id, {
        "id": button_id, "name": letter, "rect": True,
        "transform": rect((0.5, 0.5), (px - PART_W / 2, PART_H / 2 - py), (236, 236)),
        "components": [
            {"id": comp_id, "type": "LoadLevelButton", "fields": {
                "LetterImage": {"ref": letter_id}, "DottedLetter": {"ref": dotted_id},
                "LetterCharacterParent": {"ref": decor_id},
                "SkeletonGraphic": {"ref": own_id},
                "AnturageSkeletonGraphic": [{"ref": near_id}]}},
            {"type": "Button", "fields": {
                "targetGraphic": {"ref": letter_id},
                "onClick": [{"target": {"ref": comp_id}, "operation": "OnLevelButtonClick"}]}},
            {"type": "ClickSound"}],
        "children": [
            {"id": decor_id, "name": "Decor", "rect": True, "transform": rect(size=(236, 236)),
             "children": [
                 {"id": own_id, "name": "Stars", "rect": True, "transform": rect(size=(10, 10)),
                  "components": [figure("Map/Figures/LetterButton")]},
                 {"name": "Check", "rect": True, "transform": rect(pos=(92, -92), size=(96, 96)),
                  "components": [image(sheet("Map/Decor", "check"))]},
                 {"id": near_id, "name": kind, "rect": True,
                  "transform": rect(pos=(side * 150, 130), size=(10, 10)),
                  "components": [figure("Map/Figures/" + kind, time_scale=0)]}]},
            {"id": letter_id, "name": "Letter", "rect": True, "transform": rect(size=(236, 236)),
             "components": [image(sheet("Map/Letters", letter), raycast=True)]},
            {"id": dotted_id, "name": "Dotted", "rect": True, "transform": rect(size=(236, 236)),
             "components": [image(sheet("Map/DottedLetters", letter + "_dotted"))],
             "children": [{"name": "Lock", "rect": True,
                           "transform": rect(pos=(92, -92), size=(72, 72)),
                           "components": [image(sheet("Map/Decor", "lock"))]}]}]}


def level_map():
    with open(os.path.join(RES, "Map", "Layout.json")) as f:
        layout = json.load(f)["letters"]
    map_id, reporter_id, hint_id, hand_id, bg_id, speaker_id, book_id = 1, 2, 3, 4, 5, 6, 7
    anchors, buttons, parts = [], [], []
    for part in range(PARTS):
        anchor_id = new_id()
        anchors.append({"ref": anchor_id})
        children = []
        for i, entry in enumerate(layout):
            if entry["part"] == part:
                bid, obj = letter_button(entry, i)
                buttons.append({"ref": bid})
                children.append(obj)
        parts.append({"id": anchor_id, "name": "Part%d" % part, "rect": True,
                      "transform": rect((0, 0.5), (PART_W * part + PART_W / 2, 0), (PART_W, PART_H)),
                      "children": children})
    scenery = [{"name": "Scenery%d" % p, "rect": True,
                "transform": rect((0, 0.5), (PART_W * p + PART_W / 2, 0), (PART_W, PART_H)),
                "components": [image("Map/Scenery%d" % p)]} for p in range(PARTS)]
    root = {
        "id": map_id, "name": "Level Map", "rect": True, "transform": stretch(),
        "components": [
            {"id": 10, "type": "MapControllerPopUp", "fields": {
                "PointerManipulationReporter": {"ref": reporter_id},
                "TapHintController": {"ref": hint_id},
                "Background": {"ref": bg_id},
                "LoadLevelButtons": buttons, "BackgroundTransforms": anchors,
                "SpeakersGraphic": {"ref": speaker_id}, "StickerBook": {"ref": book_id}}},
            {"id": reporter_id, "type": "PointerManipulationReporter"}],
        "children": [
            # As wide as the canvas: a wide screen sees the neighbouring parts.
            {"name": "Viewport", "rect": True,
             "transform": rect((0, 0.5), size=(0, PART_H), anchor_max=(1, 0.5)),
             "children": [{"id": bg_id, "name": "Background", "rect": True,
                           "transform": rect((0.5, 0.5), (-PART_W / 2, 0), (PART_W * PARTS, PART_H),
                                             pivot=(0, 0.5)),
                           "components": [image(None, raycast=True, color=[0.55, 0.8, 0.45, 1])],
                           "children": scenery + parts}]},
            {"name": "Speaker", "rect": True, "transform": rect((1, 1), (-220, -250), (10, 10)),
             "components": [figure("Menu/Figures/Speaker", obj_id=speaker_id, animation="idle")]},
            sprite_button("Home", "home", "home_pressed", (150, -150), (0, 1), (200, 200),
                          extra=[{"type": "UIButtonSimple"}]),
            {"id": hint_id, "name": "Hint", "rect": True, "transform": stretch(),
             "components": [{"type": "TapHintController", "fields": {"TapHandHint": {"ref": hand_id}}}],
             "children": [tap_hand(hand_id)]},
            sticker_book(book_id)]}
    bind_large_pictures(root, MAP_BOUND, on_enable=False)
    return {"format": "tracewild-template", "version": 1, "objects": [root]}


def sticker_book(book_id):
    """The sticker book: its button on the map (left of the speaker) and the open book (a
    dimmed screen, the page, the places' rect, the close button), closed at first."""
    # Fixed ids, below those new_id hands out, so the rest of the map keeps its ids.
    button_id, close_id, pages_id, places_id, sheet_id = 20, 21, 22, 23, 24
    stickers = "Animals/Stickers"
    close = sprite_button("Close", "close", "close_pressed", (900, 480), (0.5, 0.5), (170, 170))
    close["components"][1]["id"] = close_id
    return {
        "name": "Sticker Book", "rect": True, "transform": stretch(),
        "components": [{"id": book_id, "type": "StickerBook", "fields": {
            "BookButton": {"ref": button_id},
            "CloseButton": {"ref": close_id}, "Pages": {"ref": pages_id},
            "Sheet": {"ref": sheet_id}, "Places": {"ref": places_id}}}],
        "children": [
            {"name": "Book Button", "rect": True, "transform": rect((1, 1), (-470, -150), (190, 190)),
             "components": [{"type": "UIImage", "fields": {
                                "raycastTarget": True, "preserveAspect": True,
                                "sprite": sheet(stickers, "book")}},
                            {"id": button_id, "type": "Button"}, {"type": "ClickSound"}]},
            {"id": pages_id, "name": "Pages", "rect": True, "active": False,
             "transform": stretch(),
             "components": [image(None, raycast=True, color=[0, 0, 0, 0.55])],
             "children": [{
                 "id": sheet_id, "name": "Sheet", "rect": True,
                 "transform": rect(pos=(0, 0), size=(1990, 1200)),
                 "children": [
                     {"name": "Page", "rect": True, "transform": rect(pos=(0, -20), size=(1990, 1160)),
                      "components": [{"type": "UIImage", "fields": {
                          "raycastTarget": True, "type": "Sliced", "sliceBorder": [80, 80, 80, 80],
                          "sprite": sheet("UI/Popup", "frame")}}]},
                     {"name": "Cover", "rect": True, "transform": rect(pos=(-880, 480), size=(170, 170)),
                      "components": [{"type": "UIImage", "fields": {
                          "raycastTarget": False, "preserveAspect": True,
                          "sprite": sheet(stickers, "book")}}]},
                     {"id": places_id, "name": "Places", "rect": True,
                      "transform": rect(pos=(0, -50), size=(1800, 900))},
                     close]}]}]}


def hint_template(hint="TapHandHint", container="Tap Hand"):
    return {"format": "tracewild-template", "version": 1,
            "objects": [hand_hint(container, hint, 1)]}


# Words shown as text, per interface language (English is the scene's own text).
LANGUAGES = ["German", "French", "Spanish"]
TRANSLATIONS = {
    "Parents": ["Eltern", "Parents", "Padres"],
}


def localized_text(text_id, english):
    """A ComponentLockalizer writing the text of UIText `text_id` in the current language."""
    value = lambda words: {"Type": "String", "StringValue": words}
    return {"type": "ComponentLockalizer", "fields": {
        "TargetComponent": {"ref": text_id}, "TargetField": "text", "FieldType": "string",
        "DefaultValue": value(english), "LanguageObjectPair": LANGUAGES,
        "LocalizationValues": [value(w) for w in TRANSLATIONS[english]]}}


def word_button(name, sprite, pos, anchor, size, extra=(), obj_id=None):
    """A button whose picture carries words: the English one (Menu/WordButtons) in the scene,
    the current language's (LocalizedTextures/<language>/Menu/) put in place, pressed
    sprite too, by its ImageLocalizer on the first frame."""
    button = {"type": "Button", "fields": {
        "transition": "SpriteSwap",
        "spriteState": {"pressedSprite": sheet("Menu/WordButtons", sprite + "_pressed")}}}
    o = {"name": name, "rect": True, "transform": rect(anchor, pos, size),
         "components": [image(sheet("Menu/WordButtons", sprite), raycast=True), button] +
                       list(extra) + [{"type": "ClickSound"},
                                      {"type": "ImageLocalizer",
                                       "fields": {"IsButton": True, "SubfolderName": "Menu"}}]}
    if obj_id is not None:
        o["id"] = obj_id
    return o


# Sheets the map shows only while it is open: its six parts, the letter buttons' two
# sheets and the sticker book's (92 MiB as pixels). The menu's title screen picture comes and goes with the page.
MAP_BOUND = ["Map/Scenery%d" % p for p in range(PARTS)] + ["Map/Letters", "Map/DottedLetters",
                                                           "Animals/Stickers"]
MENU_BOUND = ["Menu/Background"]


def bind_large_pictures(root, sheets, on_enable=True):
    """Empties every image under `root` that shows a sprite of `sheets` and lists it in a
    resource binding on `root`, so the picture is decoded only while the binding is loaded.
    With on_enable False whoever shows the object loads the binding (the menu page for its
    map: its preparation on arrival activates the map for a moment)."""
    slots = {path: [] for path in sheets}

    def walk(obj):
        for c in obj.get("components", []):
            sprite = c.get("fields", {}).get("sprite") if c.get("type") == "UIImage" else None
            path, name = (sprite, os.path.basename(sprite)) if isinstance(sprite, str) else (
                (sprite["asset"], sprite["name"]) if isinstance(sprite, dict) else (None, None))
            if path in slots:
                c.setdefault("id", new_id())
                del c["fields"]["sprite"]
                slots[path].append({"Component": {"ref": c["id"]}, "SpriteName": name})
        for child in obj.get("children", []):
            walk(child)

    walk(root)
    binding = {"type": "ResourcesLoaderSettingsCanvas", "fields": {"ImagesToLoad": [
        {"Path": path + ".png", "ObjectsToLoading": objects} for path, objects in slots.items()]}}
    if not on_enable:
        binding["fields"]["LoadOnEnable"] = False
    # After the canvas, before the page: the page finds it on creation either way.
    at = sum(1 for c in root["components"] if c["type"] in ("Canvas", "CanvasScaler"))
    root["components"].insert(at, binding)


def menu_scene():
    page_id, play_id, more_id, music_id, sound_id, map_id = 2, 10, 11, 12, 13, 14
    figures = []
    title = []
    for i, (name, x) in enumerate([("TitleMonkey", -620), ("TitleZebra", 0), ("TitleParrot", 620)]):
        fid = 20 + i
        figures.append({"ref": fid})
        place = dict(rect(pos=(x, -480), size=(10, 10)), localScale=[0.85, 0.85, 1])
        title.append({"name": name, "rect": True, "transform": place,
                      "components": [figure("Menu/Figures/" + name, obj_id=fid)]})
    toggle = lambda on, off: {"type": "ToggleContoller", "fields": {
        "Sprite1_normal": sheet("UI/Buttons", on), "Sprite1_pressed": sheet("UI/Buttons", on + "_pressed"),
        "Sprite2_normal": sheet("UI/Buttons", off), "Sprite2_pressed": sheet("UI/Buttons", off + "_pressed")}}
    link = {"SceneTitle": "Menu", "SceneName": "MainMenu", "SceneGuid": "page-menu"}
    root = {
        "id": 1, "name": "Main Menu", "rect": True,
        "components": [
            *page_canvas(),
            {"id": page_id, "type": "MainMenuPage", "fields": {
                "PageBaseLink": link, "PlayButton": {"ref": play_id},
                "MoreGamesButton": {"ref": more_id}, "MusicButton": {"ref": music_id},
                "SoundButton": {"ref": sound_id}, "MapControllerPopUp": {"ref": map_id},
                "MainMenuAnimations": figures}}],
        "children": [
            # Wider than a part: the sides show on screens wider than 4:3 (up to a phone
            # held sideways, 2.17:1).
            {"name": "Background", "rect": True, "transform": rect(size=(3328, PART_H)),
             "components": [image("Menu/Background")]},
            {"name": "Logo", "rect": True, "transform": rect(pos=(0, 390), size=(1000, 240)),
             "components": [image("Menu/Logo"),
                            {"type": "ImageLocalizer", "fields": {"SubfolderName": "Menu"}}]}] + title + [
            word_button("Play", "btn_play", (0, 110), (0.5, 0.5), (546, 195), obj_id=play_id),
            sprite_button("Music", "music_on", "music_on_pressed", (150, -150), (0, 1), (200, 200),
                          extra=[toggle("music_on", "music_off")], obj_id=music_id),
            sprite_button("Sound", "sound_on", "sound_on_pressed", (380, -150), (0, 1), (200, 200),
                          extra=[toggle("sound_on", "sound_off")], obj_id=sound_id),
            word_button("More Games", "btn_more_games", (-250, -150), (1, 1), (420, 150),
                        extra=[{"type": "UIButtonMoreGames", "fields": {"UseChildLock": True}}],
                        obj_id=more_id),
            parents_button(),
            {"id": map_id, "template": "Prefabs/LevelMap", "active": False}]}
    bind_large_pictures(root, MENU_BOUND)
    return {"format": "tracewild-scene", "version": 1, "objects": [root]}


def write(path, doc):
    path = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write("Resources/Prefabs/LevelMap.template.json", level_map())
    write("Resources/Prefabs/Hints/TapHandHint.template.json", hint_template())
    write("Resources/Prefabs/Hints/DragHandHint.template.json",
          hint_template("DragHandHint", "Drag Hand"))
    write("Resources/Prefabs/Hints/SwipeHandHint.template.json",
          hint_template("SwipeHandHint", "Swipe Hand"))
    write("Scenes/MainMenu.json", menu_scene())
