# Entry: a tap anywhere loads the menu.
from kit.scene import ent, bind, camera
from kit.ui import title, rect, text, button, canvas, load_failed_panel
from kit.backdrop import backdrop
from kit.visuals import model, world_dressing


def build():
    return [
        camera((0, 1.6, -5)), *world_dressing(), *backdrop(),
        ent("Hero", [{"type": "Animator", "controller": "gorilla.json", "moveTransform": False}], model("gorilla.glb"), pos=[-2.2, 0, 0], rot=[0, 150, 0]),
        ent("Entry", [{"type": "TaptoPlayScript"}, {"type": "LoadFailedNotice", "panel": "/UI/LoadFailed"}]),
        canvas([
            title("IRONBACK", (0.5,0.65)),
            button("TapArea", "Tap to play", [bind("/Entry", "TaptoPlayScript", "LoadMenuScene")], amin=(0.5,0.5), size=(1280,720), color="#00000000"),
            load_failed_panel(),
        ]),
    ]
