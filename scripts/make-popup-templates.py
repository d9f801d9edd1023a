#!/usr/bin/env python3
"""Writes the popup templates (assets/Resources/UI/Popups/*.template.json) from the
content's popup frame, ribbon and buttons, and the popups demo scene
(assets/Scenes/PopupsDemo.json). Run from the repository root; the output is
committed, so run it again only after changing this file."""
import json
import os

OUT = "assets/Resources/UI/Popups"
DIM = [0.12, 0.11, 0.15, 0.0]  # the dimming layer; its alpha follows the open progress
INK = "#2E2A24"
BOLD = "Fonts/Andika-Bold"
REGULAR = "Fonts/Andika-Regular"


def sprite(sheet, name):
    return {"asset": sheet, "name": name}


class Builder:
    def __init__(self):
        self.next_id = 1

    def id(self):
        self.next_id += 1
        return self.next_id - 1

    def obj(self, name, transform, components=(), children=(), active=True):
        o = {"id": self.id(), "name": name, "rect": True, "transform": transform}
        if not active:
            o["active"] = False
        o["components"] = [dict(c, id=self.id()) if "id" not in c else c for c in components]
        o["children"] = list(children)
        return o

    def comp(self, type_, **fields):
        return {"id": self.id(), "type": type_, "fields": fields}


def stretch(lo=(0, 0), hi=(1, 1)):
    return {"anchorMin": list(lo), "anchorMax": list(hi), "pivot": [0.5, 0.5],
            "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}


def at(pos, size, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def text(b, value, size, color="#FFFFFF", font=BOLD, alignment="MiddleCenter"):
    return b.comp("UIText", text=value, fontSize=size, color=color, font=font,
                  alignment=alignment, raycastTarget=False)


def button(b, name, label, transform, tint="#FFFFFF", font_size=40, active=True):
    """A wide button with a label; returns (object, label component)."""
    label_comp = text(b, label, font_size)
    label_obj = b.obj("Label", stretch((0.06, 0.12), (0.94, 0.92)), [label_comp])
    o = b.obj(name, transform, [
        b.comp("UIImage", sprite=sprite("UI/Buttons", "wide"), color=tint),
        b.comp("Button", transition="SpriteSwap",
               spriteState={"pressedSprite": sprite("UI/Buttons", "wide_pressed")}),
    ], [label_obj], active)
    return o, label_comp


def cross(b, name, transform):
    return b.obj(name, transform, [
        b.comp("UIImage", sprite=sprite("UI/Buttons", "close"), preserveAspect=True),
        b.comp("Button", transition="SpriteSwap",
               spriteState={"pressedSprite": sprite("UI/Buttons", "close_pressed")}),
    ])


def frame(b):
    return b.comp("UIImage", sprite=sprite("UI/Popup", "frame"), type="Sliced",
                  sliceBorder=[80, 80, 80, 80])


def ref(o):
    return {"ref": o["id"]}


def canvas_components(b, scaled):
    comps = [b.comp("Canvas", sortingOrder=50)]
    if scaled:
        # Fixed layouts: the canvas scales a 1280 x 800 design to the screen.
        comps.append(b.comp("CanvasScaler", uiScaleMode="ScaleWithScreenSize",
                            referenceResolution=[1280, 800], screenMatchMode="Expand"))
    group = b.comp("CanvasGroup")
    comps.append(group)
    return comps, group


# The popups' words per interface language (German, French, Spanish); English is the
# template's own text. Texts code sets at run time (titles, messages) are not listed.
LANGUAGES = ["German", "French", "Spanish"]
TRANSLATIONS = {
    # The rate prompt speaks to the grown-ups throughout, in the polite form (as the
    # parents' corner does); the child is addressed only by the game itself.
    "Do you like the game?": ["Gefällt Ihnen das Spiel?", "Le jeu vous plaît ?", "¿Le gusta el juego?"],
    "Grown-ups: if the game makes your child smile, please rate it in the store.": [
        "Liebe Eltern: Wenn das Spiel Ihrem Kind Freude macht, bewerten Sie es bitte im Store.",
        "Chers parents : si le jeu fait sourire votre enfant, notez-le dans la boutique.",
        "Queridos padres: si el juego hace sonreír a su hijo, valórelo en la tienda."],
    "Rate": ["Bewerten", "Noter", "Valorar"],
    "Later": ["Später", "Plus tard", "Más tarde"],
    "Not now": ["Nicht jetzt", "Pas maintenant", "Ahora no"],
    "For grown-ups": ["Für Eltern", "Pour les parents", "Para los padres"],
    "Yes": ["Ja", "Oui", "Sí"],
    "No": ["Nein", "Non", "No"],
    "Cancel": ["Abbrechen", "Annuler", "Cancelar"],
    # The name prompt asks the child, so informally.
    "What is your name?": ["Wie heißt du?", "Comment tu t'appelles ?", "¿Cómo te llamas?"],
    "Type here": ["Hier schreiben", "Écris ici", "Escribe aquí"],
}


def localize_texts(obj):
    """A ComponentLockalizer beside every text of TRANSLATIONS under `obj`: it writes the
    current language's words as the popup is made, before code sets any of its own."""
    value = lambda words: {"Type": "String", "StringValue": words}
    for c in list(obj.get("components", [])):
        words = c.get("fields", {}).get("text") if c["type"] == "UIText" else None
        if words in TRANSLATIONS:
            obj["components"].append({"type": "ComponentLockalizer", "fields": {
                "TargetComponent": {"ref": c["id"]}, "TargetField": "text", "FieldType": "string",
                "DefaultValue": value(words), "LanguageObjectPair": LANGUAGES,
                "LocalizationValues": [value(w) for w in TRANSLATIONS[words]]}})
    for child in obj.get("children", []):
        localize_texts(child)


def write(name, root):
    localize_texts(root)
    doc = {"format": "tracewild-template", "version": 1, "objects": [root]}
    with open(os.path.join(OUT, name + ".template.json"), "w") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


def text_popup():
    b = Builder()
    gray_image = b.comp("UIImage", color=DIM)
    gray = b.obj("GrayBackground", stretch(), [gray_image])
    title = text(b, "Title", 40)
    title_obj = b.obj("Title", stretch((0.08, 0.12), (0.92, 0.9)), [title])
    header_group = b.comp("CanvasGroup")
    header = b.obj("Header", stretch((0.14, 0.84), (0.86, 1.04)), [
        header_group, b.comp("UIImage", sprite=sprite("UI/Popup", "ribbon"))], [title_obj])
    message = text(b, "Message", 34, INK, REGULAR)
    message_obj = b.obj("Message", stretch((0.07, 0.28), (0.93, 0.82)), [message])
    # Three buttons side by side leave each room for the longest word of every language.
    cancel, cancel_label = button(b, "CancelButton", "Cancel", at((-262, 0), (250, 100)), "#C9C9C9",
                                  font_size=32)
    later, later_label = button(b, "LaterButton", "Later", at((0, 0), (250, 100)), "#A8DCFF",
                                font_size=32)
    ok, ok_label = button(b, "OkButton", "OK", at((262, 0), (250, 100)), font_size=32)
    group = b.obj("Group", stretch((0.06, 0.07), (0.94, 0.27)),
                  [b.comp("CustomUIGrid", hideInactive=True)], [cancel, later, ok])
    close = cross(b, "CrossCancel", stretch((0.9, 0.83), (1.03, 1.04)))
    popup = b.obj("PopUp", at((0, 0), (902, 622)), [frame(b)],
                  [header, message_obj, group, close])
    layout = b.obj("PopUpLayout", stretch(), [], [popup])
    comps, container = canvas_components(b, scaled=False)
    comps.append(b.comp(
        "TextPopUp", Container=ref(container), HeaderPanel=ref(header_group),
        CancelButtonLable=ref(cancel_label), LaterButtonLabel=ref(later_label),
        OkButtonLable=ref(ok_label), Title=ref(title), Message=ref(message),
        TitleTransform=ref(title_obj), HeaderTransform=ref(header), MessageTransform=ref(message_obj),
        PopUp=ref(popup), Group=ref(group), PopUpWidget=ref(popup), GrayBackground=ref(gray_image),
        CancelButton=ref(cancel), LaterButton=ref(later), OkButton=ref(ok), CrossCancel=ref(close),
        PopUpLayout=ref(layout)))
    write("TextPopUp", b.obj("TextPopUp", {}, comps, [gray, layout]))


def input_popup():
    b = Builder()
    background = b.comp("UIImage", color=DIM)
    # The popup drives the layer's alpha from 0 to 1; the group keeps it half dark.
    gray = b.obj("Background", stretch(), [background, b.comp("CanvasGroup", alpha=0.5)])
    message = text(b, "What is your name?", 40, INK)
    message_obj = b.obj("Message", at((0, -95), (640, 80), (0.5, 1)), [message])
    shown = text(b, "", 40, INK, REGULAR, "MiddleLeft")
    placeholder = b.comp("UIText", text="Type here", fontSize=40, color="#A39A8C", font=REGULAR,
                         alignment="MiddleLeft", raycastTarget=False)
    field = b.comp("InputField", textComponent=ref(shown), placeholder=ref(placeholder),
                   characterLimit=24, shouldHideMobileInput=True, caretWidth=3)
    input_obj = b.obj("Input", at((0, 15), (560, 96)), [
        b.comp("UIImage", sprite=sprite("UI/Popup", "frame"), type="Sliced",
               sliceBorder=[80, 80, 80, 80], pixelsPerUnitMultiplier=3), field], [
        b.obj("Placeholder", stretch((0.06, 0.05), (0.94, 0.95)), [placeholder]),
        b.obj("Text", stretch((0.06, 0.05), (0.94, 0.95)), [shown])])
    cancel, _ = button(b, "CancelButton", "Cancel", at((-150, 70), (260, 100), (0.5, 0)), "#C9C9C9")
    later, _ = button(b, "LaterButton", "Later", at((0, 70), (220, 100), (0.5, 0)), "#A8DCFF",
                      active=False)
    ok, _ = button(b, "OkButton", "OK", at((150, 70), (260, 100), (0.5, 0)))
    close = cross(b, "CrossCancel", at((-18, -18), (96, 96), (1, 1), (1, 1)))
    popup = b.obj("PopUp", at((0, 0), (760, 470)), [frame(b)],
                  [message_obj, input_obj, cancel, later, ok, close])
    layout = b.obj("PopUpLayout", stretch(), [], [popup])
    comps, _ = canvas_components(b, scaled=True)
    comps.append(b.comp(
        "InputPopUp", Background=ref(background), Input=ref(field), Message=ref(message),
        CancelButton=ref(cancel), LaterButton=ref(later), OkButton=ref(ok), CrossCancel=ref(close),
        PopUpLayout=ref(layout), BlockOkButtonIfEmpty=True))
    write("InputPopUp", b.obj("InputPopUp", {}, comps, [gray, layout]))


def image_popup():
    b = Builder()
    gray = b.obj("Background", stretch(), [b.comp("UIImage", color=DIM)])
    yes, _ = button(b, "YesButton", "Yes", at((0, 0), (300, 120), (0, 0), (0, 0)))
    later, _ = button(b, "LaterButton", "Later", at((0, 0), (300, 120), (0.5, 0), (0.5, 0)), "#A8DCFF")
    cancel, _ = button(b, "CancelButton", "No", at((0, 0), (300, 120), (1, 0), (1, 0)), "#C9C9C9")
    # Inside the picture's corner: the picture may fill the screen's height.
    close = cross(b, "CloseButton", at((-14, -14), (120, 120), (1, 1), (1, 1)))
    message_image = b.comp("UIImage", color="#FFFFFF")
    message = b.obj("Message", at((0, 0), (900, 600)), [message_image], [yes, later, cancel, close])
    comps, container = canvas_components(b, scaled=False)
    comps.append(b.comp(
        "ImagePopUp", Container=ref(container), BackgroundTransform=ref(gray), Message=ref(message_image),
        YesButton=ref(yes), CancelButton=ref(cancel), LaterButton=ref(later), CloseButton=ref(close)))
    write("ImagePopUp", b.obj("ImagePopUp", {}, comps, [gray, message]))


def write_simple_image_popup(b, name, gray, gray_image, colored, foreground, extras, yes, later,
                             cancel, close, smallest_font=0):
    """A simple image popup's widget (frame, picture, `extras`, buttons) and canvas; with
    `smallest_font`, the widget grows on a short screen until that font reads at 12 px."""
    readable = [b.comp("ReadableScale", MinTextPixels=12, SmallestFontSize=smallest_font,
                       MaxScreenFraction=0.9)] if smallest_font else []
    widget = b.obj("PopUpWidget", at((0, 0), (902, 622)), readable,
                   [colored, foreground] + extras + [yes, later, cancel, close])
    comps, container = canvas_components(b, scaled=True)
    comps.append(b.comp(
        "SimpleImagePopUp", Container=ref(container), ColoredBackground=ref(colored),
        Foreground=ref(foreground), PopUpWidget=ref(widget), GrayBackground=ref(gray_image),
        YesButton=ref(yes), LaterButton=ref(later), CancelButton=ref(cancel),
        CancelCrossButton=ref(close)))
    write(name, b.obj(name, {}, comps, [gray, widget]))


def simple_image_frame(b, title, title_size, ribbon_width=572):
    """The dimming layer, the coloured frame and the titled ribbon of a simple image popup."""
    gray_image = b.comp("UIImage", color=DIM)
    gray = b.obj("GrayBackground", stretch(), [gray_image])
    colored = b.obj("ColoredBackground", stretch(), [frame(b)])
    ribbon = b.obj("Ribbon", at((0, 6), (ribbon_width, 92), (0.5, 1), (0.5, 0.5)), [
        b.comp("UIImage", sprite=sprite("UI/Popup", "ribbon"))], [
        b.obj("Title", stretch((0.1, 0.12), (0.9, 0.9)), [text(b, title, title_size)])])
    return gray, gray_image, colored, ribbon


def simple_image_popup():
    b = Builder()
    gray, gray_image, colored, ribbon = simple_image_frame(b, "For grown-ups", 44)
    foreground = b.obj("Foreground", at((0, 40), (560, 330)), [
        b.comp("UIImage", sprite="Animals/Stills/PARROT", preserveAspect=True, raycastTarget=False)])
    yes, _ = button(b, "YesButton", "Yes", at((250, 45), (230, 100), (0.5, 0)))
    # The grown-ups' choice, which leads out (the rate prompt is one): held, not tapped.
    yes["components"].append(b.comp(
        "UIButtonLockable", UseChildLock=True, ShowBanner=True, UnlockHoldMilliseconds=2000,
        ChildLockTemplate={"template": "ChildLock/BalloonBanner"}, ChildLockBannerShift=[0, 1.2]))
    later, _ = button(b, "LaterButton", "Later", at((0, 45), (250, 100), (0.5, 0)), "#A8DCFF",
                      font_size=36)
    cancel, _ = button(b, "CancelButton", "No", at((-250, 45), (230, 100), (0.5, 0)), "#C9C9C9")
    close = cross(b, "CancelCrossButton", at((-10, -10), (100, 100), (1, 1), (1, 1)))
    write_simple_image_popup(b, "SimpleImagePopUp", gray, gray_image, colored, foreground,
                             [ribbon], yes, later, cancel, close)


def demo_scene():
    b = Builder()
    demo = b.comp("PopupsDemo",
                  TextPopUpTemplate={"template": "UI/Popups/TextPopUp"},
                  ImagePopUpTemplate={"template": "UI/Popups/ImagePopUp"},
                  InputPopUpTemplate={"template": "UI/Popups/InputPopUp"},
                  SimpleImagePopUpTemplate={"template": "UI/Popups/SimpleImagePopUp"},
                  Picture="Backgrounds/meadow")
    result = text(b, "Open a popup", 36, INK, REGULAR)
    demo["fields"]["ResultLabel"] = ref_id(result)
    buttons = []
    labels = [("Text popup", "OpenTextPopUp"), ("Two popups", "OpenTwoPopUps"),
              ("Image popup", "OpenImagePopUp"), ("Input popup", "OpenInputPopUp"),
              ("Simple image", "OpenSimpleImagePopUp")]
    for i, (label, op) in enumerate(labels):
        o, _ = button(b, label.replace(" ", "") + "Button", label,
                      at(((-210, 210)[i % 2] if i < 4 else 0, 150 - (i // 2) * 120), (380, 100)),
                      font_size=38)
        o["components"][1]["fields"]["onClick"] = [{"target": ref_id(demo), "operation": op}]
        buttons.append(o)
    canvas = b.obj("Canvas", {}, [
        b.comp("Canvas"),
        b.comp("CanvasScaler", uiScaleMode="ScaleWithScreenSize", referenceResolution=[1280, 800],
               screenMatchMode="Expand")], [
        b.obj("Background", stretch(), [b.comp("UIImage", color="#F4EFE4")]),
        b.obj("Title", at((0, -30), (1200, 80), (0.5, 1), (0.5, 1)), [text(b, "Popups", 56, INK)]),
        b.obj("Hint", at((0, 30), (1200, 50), (0.5, 0), (0.5, 0)),
              [text(b, "Escape (the back key) closes the topmost popup", 30, "#8A4B12", REGULAR)]),
        b.obj("Result", at((0, 100), (1200, 60), (0.5, 0), (0.5, 0)), [result]),
        *buttons])
    camera = {"id": b.id(), "name": "Main Camera", "transform": {"localPosition": [0, 0, -10]},
              "components": [b.comp("Camera", orthographicSize=5, backgroundColor="#F4EFE4")]}
    popups = {"id": b.id(), "name": "Popups", "components": [demo]}
    doc = {"format": "tracewild-scene", "version": 1, "objects": [camera, canvas, popups]}
    with open("assets/Scenes/PopupsDemo.json", "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def rate_us_popup():
    """The game's rate prompt (the entry's RateUsTemplate) from the content's rate art:
    the owl, a heart and five stars. Rate is a hold-to-unlock button with the lock on;
    the game gives Later no handler, so it stays out of sight."""
    b = Builder()
    gray, gray_image, colored, ribbon = simple_image_frame(b, "Do you like the game?", 36, 660)
    foreground = b.obj("Foreground", at((-250, 40), (260, 290)), [
        b.comp("UIImage", sprite=sprite("UI/Rate", "owl"), preserveAspect=True, raycastTarget=False)])
    art = [b.obj("Star%d" % (i + 1), at((-45 + i * 100, 120), (96, 92)), [
        b.comp("UIImage", sprite=sprite("UI/Rate", "star_full"), preserveAspect=True,
               raycastTarget=False)]) for i in range(5)]
    # Right of the owl and inside the frame's dashed border (about 50 units in).
    art.append(b.obj("Message", at((150, -45), (480, 230)), [
        text(b, "Grown-ups: if the game makes your child smile, please rate it in the store.",
             30, "#5A3A22")]))
    art.append(b.obj("Heart", at((-110, 170), (70, 60)), [
        b.comp("UIImage", sprite=sprite("UI/Rate", "heart"), preserveAspect=True,
               raycastTarget=False)]))
    yes, _ = button(b, "YesButton", "Rate", at((190, 45), (290, 100), (0.5, 0)), font_size=36)
    yes["components"].append(b.comp(
        "UIButtonLockable", UseChildLock=True, ShowBanner=True, UnlockHoldMilliseconds=2000,
        ChildLockTemplate={"template": "ChildLock/BalloonBanner"}, ChildLockBannerShift=[0, 1.2]))
    later, _ = button(b, "LaterButton", "Later", at((0, 45), (180, 100), (0.5, 0)), "#A8DCFF",
                      active=False)
    cancel, _ = button(b, "CancelButton", "Not now", at((-190, 45), (290, 100), (0.5, 0)),
                       "#C9C9C9", font_size=30)
    close = cross(b, "CancelCrossButton", at((-10, -10), (100, 100), (1, 1), (1, 1)))
    for o in (later, cancel, close):
        o["components"].append(b.comp("UIButtonSimple"))
    write_simple_image_popup(b, "RateUsPopUp", gray, gray_image, colored, foreground,
                             art + [ribbon], yes, later, cancel, close, smallest_font=30)


def ref_id(component):
    return {"ref": component["id"]}


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    text_popup()
    input_popup()
    image_popup()
    simple_image_popup()
    rate_us_popup()
    demo_scene()
