# The level screen's canvas: the display, the on-screen controls, the tutorial's pieces and the panels.
from kit.scene import ent, bind
from kit.ui import rect, image, text, button, canvas, panel, load_failed_panel, options_panel, busy_dots
from screens.player import TRANSFORM
from screens.tutorial import tutorial_step, tutorial_hints, tutorial_messages, tutorial_cards

LM = "/GameController"


def lm(call): return bind(LM, "LevelManager", call)


def ui_button(name, sprite, at, size, binds, shortcut, color="#FFFFFFC0"):
    return ent(name, [rect(at, size=size), {"type": "Image", "sprite": sprite, "color": color},
                      {"type": "Button", "onClick": binds, "shortcut": shortcut}])


def result_panel(name, title, buttons, summary=False):
    children = [ent("Title", [rect((0.5,0.72), size=(900,90)), text(title, 56)])]
    extra = None
    if summary:  # a won level: its stars and the time it took
        at = f"/UI/{name}"
        children += [ent("Stars", [rect((0.5,0.6), size=(170,40))],
                         [ent(f"Star{k}", [rect((0.5,0.5), size=(40,40), pos=((k-2)*56, 0)), {"type": "Image", "sprite": "star_off.png", "color": "#FFD700"}]) for k in (1,2,3)]),
                     ent("Time", [rect((0.5,0.54), size=(400,32)), text("", 28)])]
        extra = [{"type": "ResultSummary", "level": {"entity": LM, "component": "LevelManager"},
                  "stars": [{"entity": f"{at}/Stars/Star{k}", "component": "Image"} for k in (1,2,3)],
                  "time": {"entity": f"{at}/Time", "component": "Text"}}]
    return panel(name, children + buttons, extra=extra)


def bar_tag(label, color, inside):
    # Inside the hero's bar at its left end; left of the enemy's thinner one.
    at = rect((0,0.5), size=(60,24), pos=(6,0), pivot=(0,0.5)) if inside else rect((0,0.5), size=(60,24), pos=(-6,0), pivot=(1,0.5))
    return ent("Tag", [at, text(label, 18, color, "MiddleLeft" if inside else "MiddleRight")])


def display():
    return ent("Hud", [rect((0,0),(1,1),(0,0))], [
        # The hero's bar and the enemy's differ by more than colour: a tag and a height of their own.
        ent("HealthBar", [rect((0,0.94), size=(260,24), pos=(100,0), pivot=(0,0.5)), image("#30C030"), {"type": "Slider", "interactable": False, "minValue": 0, "maxValue": 100, "value": 100}],
            [bar_tag("YOU", "#FFFFFF", True)]),
        ent("EnemyHealthBar", [rect((1,0.94), size=(260,14), pos=(-12,0), pivot=(1,0.5)), image("#C03030"), {"type": "Slider", "interactable": False, "minValue": 0, "maxValue": 100, "value": 100}],
            [bar_tag("FOE", "#FF6060", False)], active=False),
        ent("CrossHair", [rect((0,0), size=(64,64), screen=True), {"type": "Image", "sprite": "crosshair.png", "color": "#FF4040E0", "raycastTarget": False},
                              {"type": "LockOnFlash"}], active=False),
        ent("MapDisplay", [rect((1,0.75), size=(200,200), pos=(-112,0)), image("#00000080")], [ent("Minimap", [{"type": "Minimap", "size": 80}])]),
        ent("Timer", [rect((0.5,0.94), size=(200,60)), image("#00000080"),
                     {"type": "CountdownPulse", "tick": "/Sounds/CountDown", "label": {"entity": "/UI/Hud/Timer/TimerText", "component": "Text"}}], [ent("TimerText", [rect((0,0),(1,1),(0,0)), text("00:00", 40)])], active=False),
        ent("RobotHud", [rect((0,0.89), size=(140,34), pos=(100,0), pivot=(0,0.5)), image("#30C0FF90")], [ent("Label", [rect((0,0),(1,1),(0,0)), text("ROBOT", 24)])], active=False),
        ent("EnemiesLeft", [rect((0,0),(1,1),(0,0)), {"type": "EnemiesLeftCounter", "label": "/UI/Hud/EnemiesLeft/Panel/Text",
                                                      "panel": "/UI/Hud/EnemiesLeft/Panel"}], [
            ent("Panel", [rect((0.5,0.86), size=(260,40)), dict(image("#00000080"), raycastTarget=False)],
                [ent("Text", [rect((0,0),(1,1),(0,0)), text("Enemies left: 0", 26)])], active=False)]),
        # Wedges round the centre pointing at shooters out of view.
        ent("IncomingFire", [rect((0,0),(1,1),(0,0)), {"type": "IncomingFireMarker"}]),
        # A red wash that pulses over the whole screen while the hero is nearly beaten.
        ent("LowHealth", [rect((0,0),(1,1),(0,0)), {"type": "LowHealthWarning", "overlay": "/UI/Hud/LowHealth/Warning"}], [
            ent("Warning", [rect((0,0),(1,1),(0,0)), dict(image("#FF102040"), raycastTarget=False)],
                [ent("Label", [rect((0.5,0.72), size=(320,44)), dict(image("#60000090"), raycastTarget=False)],
                     [ent("Text", [rect((0,0),(1,1),(0,0)), text("Low health!", 30, "#FFD0D0")])])], active=False)]),
    ])


def controls():
    return ent("Controls", [rect((0,0),(1,1),(0,0)), {"type": "ControlsLook"}], [
        # Under the other controls: a drag on the free part of the screen turns the view.
        ent("Look", [rect((0,0),(1,1),(0,0)), {"type": "DragArea"}]),
        ent("Joystick", [rect((0,0),(0.4,0.6),(0,0)), {"type": "Joystick", "radius": 90}]),
        ent("Run", [rect((0.93,0.42), size=(100,100)), {"type": "Image", "sprite": "run.png", "color": "#FFFFFFC0"},
                    {"type": "Button", "shortcut": "LeftShift", "onPress": [bind("/Player", "Powers", "OnPressed_RunButton")],
                     "onRelease": [bind("/Player", "Powers", "OnReleased_RunButton")]}]),
        # Each form's controls; the transform button sits in both, so it is out of reach while changing.
        ent("GorillaControls", [rect((0,0),(1,1),(0,0))], [
            ent("Punch", [rect((0.78,0.12), size=(120,120)), {"type": "Image", "sprite": "punch.png", "color": "#FFFFFFC0"},
                          {"type": "VirtualButton", "buttonName": "Punch", "onPress": [tutorial_step(1)]}]),
            ui_button("Transform", "transform.png", (0.9,0.2), (110,110), [TRANSFORM, tutorial_step(2)], "T"),
            ui_button("Rage", "rage.png", (0.66,0.1), (100,100), [bind("/Player", "GorillaPowers", "OnClick_RageMode")], "E", color="#FF9040D0"),
        ]),
        ent("RobotControls", [rect((0,0),(1,1),(0,0))], [
            ent("Gun", [rect((0.78,0.12), size=(130,130)), {"type": "Image", "sprite": "gun.png", "color": "#FFFFFFC0"},
                        {"type": "VirtualButton", "buttonName": "Gun", "onPress": [tutorial_step(3)]}]),
            ui_button("Transform", "transform.png", (0.9,0.2), (110,110), [TRANSFORM, tutorial_step(4)], "T"),
            ui_button("Swap", "swap.png", (0.66,0.1), (100,100), [bind("/Player", "RobotPowers", "OnClick_SwapWeapons")], "E", color="#40C0FFD0"),
        ], active=False),
        ent("Pause", [rect((0,0.93), size=(70,70), pos=(50,0)), {"type": "Image", "sprite": "pause.png", "color": "#FFFFFF"},
                      {"type": "Button", "shortcut": "Escape", "onClick": [lm("PauseGame"), bind("/UI/PausePanel", "ActiveSwitch", "Show")]}]),
    ])


def panels():
    return [
        panel("InstructionPanel", [
            ent("InstructionText", [rect((0.5,0.6), size=(900,200)), text("", 40)]),
            # Go! is step 0 of the message strip: its first message shows 3 s into level 1.
            button("Close", "Go!", [lm("HideInstruction"), tutorial_step(0)], pos=(0, -150)),
        ]),
        panel("PausePanel", [
            ent("Title", [rect((0.5,0.7), size=(600,100)), text("Paused", 56)]),
            button("Resume", "Resume", [lm("ResumeGame"), bind("/UI/PausePanel", "ActiveSwitch", "Hide")], pos=(0, 0)),
            button("OptionsButton", "Options", [bind("/Options", "OptionsMenu", "Show")], pos=(0, -90)),
            button("Menu", "Main menu", [lm("MainMenu")], pos=(0, -180)),
        ]),
        options_panel("/Options"),
        result_panel("LevelComplete", "Level complete!", [
            button("Next", "Next", [lm("NextLevel")], pos=(0, -30)),
            button("Retry", "Retry", [lm("RetryLevel")], pos=(0, -120)),
            button("Menu", "Main menu", [lm("MainMenu")], pos=(0, -210))], summary=True),
        result_panel("FinalComplete", "You beat every level!", [
            button("Menu", "Main menu", [lm("MainMenu")], pos=(0, -100))], summary=True),
        result_panel("LevelFailed", "Level failed", [
            button("Retry", "Retry", [lm("RetryLevel")], pos=(0, 0)),
            button("Menu", "Main menu", [lm("MainMenu")], pos=(0, -100))]),
        panel("LoadingScreen", [ent("Text", [rect((0.5,0.5), size=(600,80)), text("Loading...", 44)]), busy_dots((0.5,0.5), (0,-70))], color="#101820FF"),
        load_failed_panel(),
    ]


def level_canvas():
    return canvas([display(), controls(), tutorial_hints(), tutorial_messages(), tutorial_cards()] + panels())
