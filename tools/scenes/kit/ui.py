# UI pieces: rects, images, texts, buttons, canvases and the panels they sit on.
from kit.scene import ent, bind


def rect(amin=(0.5,0.5), amax=None, size=(100,100), pos=(0,0), pivot=(0.5,0.5), screen=False, whole=False):
    r = {"type": "UiRect", "anchorMin": list(amin), "anchorMax": list(amax or amin), "sizeDelta": list(size), "anchoredPosition": list(pos), "pivot": list(pivot)}
    if screen: r["screenPositioned"] = True
    if whole: r["ignoreSafeArea"] = True
    return r


def image(color): return {"type": "Image", "color": color}


def text(s, size=28, color="#FFFFFF", align="MiddleCenter"): return {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align}


def title(label, anchor, size=72, box=(900, 120)):
    """The game's name over a screen: the face over a soft drop shadow, so it stands off the sky and
    the world behind it."""
    return ent("Title", [rect(anchor, size=box)], [
        ent("Shadow", [rect((0.5, 0.5), size=box, pos=(4, -5)), text(label, size, "#0A1A3070")]),
        ent("Face", [rect((0.5, 0.5), size=box), text(label, size)])])


CLICK = bind("/UI/Click", "AudioSource", "Play")  # every button's sound (the canvas holds it)


def button(name, label, binds, amin=(0.5,0.5), size=(240,70), pos=(0,0), color="#3A6EA5", active=True, extra=None, press=None):
    comps = [rect(amin, size=size, pos=pos), image(color), {"type": "Button", "onClick": [CLICK] + binds}]
    if press: comps[-1].update(press)
    if extra: comps += extra
    return ent(name, comps, [ent("Label", [text(label)])] if label else None, active=active)


def canvas(children): return ent("UI", [{"type": "Canvas", "referenceResolution": [1280, 720]}], children + [frame_time(), rotate_notice(), click()], layer="UI")


def click():
    return ent("Click", [{"type": "AudioSource", "clip": "tick.wav", "volume": 0.5}])


# A screen's own music, which the music volume sets.
def menu_music():
    return ent("Music", [{"type": "AudioSource", "clip": "music.wav", "loop": True, "playOnEnable": True, "music": True, "volume": 0.7}])


# Over everything while the screen stands upright: the screens are laid out for a phone held sideways.
def rotate_notice():
    return ent("Rotate", [rect((0,0),(1,1),(0,0), whole=True), {"type": "RotateNotice", "panel": "/UI/Rotate/Panel"}], [
        ent("Panel", [rect((0,0),(1,1),(0,0), whole=True), image("#000000FF")], [
            ent("Text", [rect((0.5,0.5), (0.5,0.5), (300,200)), text("Turn your phone sideways to play", 30)])], active=False)])


# The frame time, in a corner, while the option asks for it.
def frame_time():
    return ent("FrameTime", [rect((0,0), size=(260,30), pos=(8,4), pivot=(0,0)), dict(text("", 20, "#E0FFE0", "LowerLeft")), {"type": "FrameTimeLabel"}])


def panel(name, children, active=False, color="#000000B0", extra=None):
    return ent(name, [rect((0,0),(1,1),(0,0), whole=True), image(color), {"type": "ActiveSwitch"}] + (extra or []), children, active=active)


# Over a screen whose next one could not be loaded: the player stays and is told.
def load_failed_panel(message="The next screen could not be loaded"):
    return panel("LoadFailed", [
        ent("Text", [rect((0.5,0.6), size=(900,80)), text(message, 44)]),
        button("OK", "OK", [bind("/UI/LoadFailed", "ActiveSwitch", "Hide")], pos=(0, -80)),
    ])


# The options screen: one row per option (label, "<", value, ">"), then Reset and Back. The rows'
# names are the options' names; the OptionsMenu on `menu` steps them.
OPTIONS = [("musicVolume", "Music volume"), ("soundVolume", "Sound volume"), ("cameraSpeed", "Camera turn speed"),
           ("invertCamera", "Invert camera"), ("controlsSize", "Controls size"), ("controlsOpacity", "Controls opacity"),
           ("graphics", "Graphics"), ("frameCap", "Frame cap"), ("textSize", "Text size"), ("showFrameTime", "Show frame time")]


def options_row(i, name, label, menu):
    y = 207 - i * 46  # ten rows fit a phone's safe area between the title and the buttons
    step = lambda sign: [bind(menu, "OptionsMenu", "Step", name + sign)]
    return ent(name, [rect((0.5,0.5), size=(660,44), pos=(0, y))], [
        ent("Label", [rect((0,0.5), size=(330,44), pos=(0,0), pivot=(0,0.5)), text(label, 26, align="MiddleLeft")]),
        button("Less", "<", step("-"), amin=(0,0.5), size=(56,42), pos=(370,0)),
        ent("Value", [rect((0,0.5), size=(150,44), pos=(503,0)), text("", 26)]),
        button("More", ">", step("+"), amin=(0,0.5), size=(56,42), pos=(636,0)),
    ])


CONTROLS = [("Forward", "Move forward"), ("Back", "Move back"), ("Left", "Move left"), ("Right", "Move right"),
            ("Punch", "Punch (gorilla)"), ("Fire", "Fire (robot)"), ("Transform", "Transform"), ("Power", "Power"),
            ("Run", "Run (hold)"), ("Pause", "Pause")]


def controls_row(i, name, label, menu):
    return ent(name, [rect((0.5,0.5), size=(740,40), pos=(0, 189 - i * 42))], [
        ent("Label", [rect((0,0.5), size=(300,40), pos=(0,0), pivot=(0,0.5)), text(label, 24, align="MiddleLeft")]),
        button("Key", "", [bind(menu, "OptionsMenu", "ListenKey", name)], amin=(0,0.5), size=(200,38), pos=(420,0), extra=None),
        button("Pad", "", [bind(menu, "OptionsMenu", "ListenPad", name)], amin=(0,0.5), size=(200,38), pos=(640,0), color="#4A5A7A"),
    ])


def controls_panel(menu):
    rows = [controls_row(i, n, l, menu) for i, (n, l) in enumerate(CONTROLS)]
    for r in rows:  # the buttons show the bound key and button (the menu writes them)
        for b in r["children"][1:]:
            b["children"] = [ent("Label", [text("", 24)])]
    return panel("Controls", [
        ent("Title", [rect((0.5,0.93), size=(600,50)), text("Controls", 40)]),
        ent("Heads", [rect((0.5,0.87), size=(740,30))], [
            ent("Key", [rect((0,0.5), size=(200,30), pos=(420,0)), text("Keyboard", 22, "#A0C0E0")]),
            ent("Pad", [rect((0,0.5), size=(200,30), pos=(640,0)), text("Gamepad", 22, "#A0C0E0")])]),
        ent("Rows", [rect((0.5,0.5), size=(740,420), pos=(0,18))], rows),
        ent("Message", [rect((0.5,0.17), size=(740,34)), text("", 24, "#FFE080")]),
        button("Reset", "Defaults", [bind(menu, "OptionsMenu", "ResetControls")], amin=(0.5,0.1), size=(220,50), pos=(-130,0), color="#6A5A3A"),
        button("Back", "Back", [bind(menu, "OptionsMenu", "HideControls")], amin=(0.5,0.1), size=(220,50), pos=(130,0)),
    ], color="#101820FF")


def options_panel(menu):
    return panel("Options", [
        ent("Title", [rect((0.5,0.92), size=(600,60)), text("Options", 44)]),
        ent("Rows", [rect((0.5,0.5), size=(660,460), pos=(0,5))], [options_row(i, n, l, menu) for i, (n, l) in enumerate(OPTIONS)]),
        button("Reset", "Defaults", [bind(menu, "OptionsMenu", "ResetOptions")], amin=(0.5,0.1), size=(200,56), pos=(-220,0), color="#6A5A3A"),
        button("ControlsButton", "Controls", [bind(menu, "OptionsMenu", "ShowControls")], amin=(0.5,0.1), size=(200,56), pos=(0,0)),
        button("Back", "Back", [bind(menu, "OptionsMenu", "Hide")], amin=(0.5,0.1), size=(200,56), pos=(220,0)),
        controls_panel(menu),
    ], color="#101820FF")


def options_menu(menu="/Options"):
    return ent(menu.strip("/"), [{"type": "OptionsMenu", "panel": "/UI/Options", "rows": "/UI/Options/Rows", "controls": "/UI/Options/Controls",
                                  "controlRows": "/UI/Options/Controls/Rows", "message": {"entity": "/UI/Options/Controls/Message", "component": "Text"}}])


# Beside a loading bar: dots that light up in turn, so the wait shows it is alive.
def busy_dots(at=(0.5,0.4), pos=(350,0)):
    return ent("Busy", [rect(at, size=(80,20), pos=pos), {"type": "BusyDots"}],
               [ent(f"Dot{k}", [rect((0.5,0.5), size=(16,16), pos=((k-1)*26, 0)), image("#FFB000")]) for k in range(3)])
