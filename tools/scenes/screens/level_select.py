# Level selection: twelve buttons with Tick, Lock, Play and Stars; loading screen with its bar.
from kit.scene import ent, bind, camera
from kit.ui import menu_music, rect, image, text, button, canvas, panel, load_failed_panel, busy_dots
from kit.terrain import ground
from kit.visuals import world_dressing

LEVEL_COUNT = 12


def level_button(i):
    x = (i % 6) * 190 - 475
    y = 120 - (i // 6) * 220
    stars = ent("Stars", [rect((0.5,0), size=(150,40), pos=(0,-30)), {"type": "StarRating", "NoStar": "star_off.png", "Star": "star_on.png",
        "Stars": [f"/UI/Levels/Level{i+1}/Stars/Star{k}" for k in (1,2,3)]}],
        [ent(f"Star{k}", [rect((0.5,0.5), size=(40,40), pos=((k-2)*48, 0)), {"type": "Image", "sprite": "star_off.png", "color": "#FFD700"}]) for k in (1,2,3)])
    return ent(f"Level{i+1}", [rect((0.5,0.5), size=(150,150), pos=(x,y)), image("#3A6EA5"),
        {"type": "Button", "onClick": [bind("/LevelSelect", "LevelSelect", "PlayLevel", i+1)]}], [
        ent("Number", [rect((0.5,0.8), size=(150,40)), text(str(i+1), 32)]),
        ent("Tick", [rect((1,1), size=(40,40)), {"type": "Image", "sprite": "tick.png", "color": "#33CC33"}], active=False),
        ent("Lock", [rect((0.5,0.5), size=(60,60)), {"type": "Image", "sprite": "lock.png", "color": "#DDDDDD"}], active=False),
        ent("Play", [rect((0.5,0.5), size=(60,60)), {"type": "Image", "sprite": "play.png", "color": "#FFFFFF"}]),
        stars])


def build():
    return [
        menu_music(),
        camera(), *world_dressing(), ground(size=(200, 200), center=(0, 80)),  # the menus' clearing, its trees and camp left out behind the grid
        ent("LevelSelect", [{"type": "LevelSelect", "Load_Screen": "/UI/LoadingScreen", "Locked": True,
            "LevelButtons": [f"/UI/Levels/Level{i+1}" for i in range(LEVEL_COUNT)], "FillBar": "/UI/LoadingScreen/FillBar", "Load_Failed": "/UI/LoadFailed"}]),
        canvas([
            ent("Title", [rect((0.5,0.92), size=(900,80)), text("Choose a level", 48)]),
            ent("Levels", [rect((0,0),(1,1),(0,0))], [level_button(i) for i in range(LEVEL_COUNT)]),
            button("Back", "Back", [bind("/LevelSelect", "LevelSelect", "BackBtn")], amin=(0.1,0.08), size=(200,60)),
            button("Quit", "Quit", [bind("/LevelSelect", "LevelSelect", "GameQuit")], amin=(0.9,0.08), size=(200,60)),
            panel("LoadingScreen", [
                ent("Text", [rect((0.5,0.6), size=(600,80)), text("Loading...", 44)]),
                ent("FillBar", [rect((0.5,0.4), size=(600,30)), image("#FFB000"), {"type": "Slider", "interactable": False, "minValue": 0, "maxValue": 1, "value": 0}]),
                busy_dots(),
            ], color="#101820FF"),
            load_failed_panel("The level could not be loaded"),
        ]),
    ]
