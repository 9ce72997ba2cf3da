# UI pieces: rects, images, texts, buttons, canvases and the panels they sit on.
from kit.scene import ent, bind


def rect(amin=(0.5,0.5), amax=None, size=(100,100), pos=(0,0), pivot=(0.5,0.5), screen=False):
    r = {"type": "UiRect", "anchorMin": list(amin), "anchorMax": list(amax or amin), "sizeDelta": list(size), "anchoredPosition": list(pos), "pivot": list(pivot)}
    if screen: r["screenPositioned"] = True
    return r


def image(color): return {"type": "Image", "color": color}


def text(s, size=28, color="#FFFFFF", align="MiddleCenter"): return {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align}


def button(name, label, binds, amin=(0.5,0.5), size=(240,70), pos=(0,0), color="#3A6EA5", active=True, extra=None, press=None):
    comps = [rect(amin, size=size, pos=pos), image(color), {"type": "Button", "onClick": binds}]
    if press: comps[-1].update(press)
    if extra: comps += extra
    return ent(name, comps, [ent("Label", [text(label)])] if label else None, active=active)


def canvas(children): return ent("UI", [{"type": "Canvas", "referenceResolution": [1280, 720]}], children, layer="UI")


def panel(name, children, active=False, color="#000000B0", extra=None):
    return ent(name, [rect((0,0),(1,1),(0,0)), image(color), {"type": "ActiveSwitch"}] + (extra or []), children, active=active)


# Over a screen whose next one could not be loaded: the player stays and is told.
def load_failed_panel(message="The next screen could not be loaded"):
    return panel("LoadFailed", [
        ent("Text", [rect((0.5,0.6), size=(900,80)), text(message, 44)]),
        button("OK", "OK", [bind("/UI/LoadFailed", "ActiveSwitch", "Hide")], pos=(0, -80)),
    ])
