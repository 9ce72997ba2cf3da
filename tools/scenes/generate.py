#!/usr/bin/env python3
# Writes the game's scenes (assets/scenes/*.json) from the layouts below. The scene files are kept in
# the repository as written; run this after changing a layout:  python3 tools/scenes/generate.py
import json
import os
import sys
# Into assets/scenes, or into the folder given as the one argument (the drift test compares the two).
SCENES = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "scenes")
def ent(name, comps=None, children=None, active=True, tag=None, pos=None, rot=None, scale=None, layer=None, nav=False):
    e = {"name": name}
    if tag: e["tag"] = tag
    if layer: e["layer"] = layer
    if not active: e["active"] = False
    if nav: e["navigationStatic"] = True
    t = {}
    if pos: t["position"] = pos
    if rot: t["rotation"] = rot
    if scale: t["scale"] = scale
    if t: e["transform"] = t
    if comps: e["components"] = comps
    if children: e["children"] = children
    return e
def rect(amin=(0.5,0.5), amax=None, size=(100,100), pos=(0,0), pivot=(0.5,0.5), screen=False):
    r = {"type": "UiRect", "anchorMin": list(amin), "anchorMax": list(amax or amin), "sizeDelta": list(size), "anchoredPosition": list(pos), "pivot": list(pivot)}
    if screen: r["screenPositioned"] = True
    return r
def image(color): return {"type": "Image", "color": color}
def text(s, size=28, color="#FFFFFF", align="MiddleCenter"): return {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align}
def bind(target, comp, call, arg=None):
    b = {"target": target, "component": comp, "call": call}
    if arg is not None: b["arg"] = arg
    return b
def button(name, label, binds, amin=(0.5,0.5), size=(240,70), pos=(0,0), color="#3A6EA5", active=True, extra=None, press=None):
    comps = [rect(amin, size=size, pos=pos), image(color), {"type": "Button", "onClick": binds}]
    if press: comps[-1].update(press)
    if extra: comps += extra
    return ent(name, comps, [ent("Label", [text(label)])] if label else None, active=active)
def camera(pos=(0,2,-10), rot=(0,0,0)):
    return ent("Main Camera", [{"type": "Camera"}, {"type": "AudioListener"}], tag="MainCamera", pos=list(pos), rot=list(rot))
def canvas(children): return ent("UI", [{"type": "Canvas", "referenceResolution": [1280, 720]}], children, layer="UI")
def panel(name, children, active=False, color="#000000B0", extra=None):
    return ent(name, [rect((0,0),(1,1),(0,0)), image(color), {"type": "ActiveSwitch"}] + (extra or []), children, active=active)
def dumps(v, ind=0):
    pad = "  " * ind
    if isinstance(v, dict):
        if not v: return "{}"
        items = [f'{pad}  {json.dumps(k)}: {dumps(x, ind+1)}' for k, x in v.items()]
        flat = "{ " + ", ".join(f"{json.dumps(k)}: {dumps(x, 0)}" for k, x in v.items()) + " }"
        if len(flat) < 100 and "\n" not in flat: return flat
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        if all(not isinstance(x, (dict, list)) for x in v): return json.dumps(v)
        flat = "[" + ", ".join(dumps(x, 0) for x in v) + "]"
        if len(flat) < 100 and "\n" not in flat: return flat
        return "[\n" + ",\n".join(pad + "  " + dumps(x, ind+1) for x in v) + "\n" + pad + "]"
    return json.dumps(v)
def write(name, entities):
    with open(os.path.join(SCENES, f"{name}.json"), "w") as f:
        f.write(dumps({"entities": entities}) + "\n")

# --- Visuals -------------------------------------------------------------------------------------
def part(name, mesh, color, pos, scale, rot=None):
    return ent(name, [{"type": "MeshRenderer", "mesh": mesh, "color": color}], pos=list(pos), scale=list(scale), rot=rot)
# The characters are the models the build's modelling tool writes (assets/models), scaled from the
# model's own height to the collider's; the colliders and game components stay on the parent.
MODEL_SCALE = {"gorilla.glb": 1.45, "gorilla_frost.glb": 1.45, "robot.glb": 1.1, "robot_crimson.glb": 1.1,
               "robot_enemy.glb": 1.04, "robot_training.glb": 1.04, "soldier.glb": 1.08}
def model(file):
    k = MODEL_SCALE[file]
    return [ent("Model", [{"type": "ModelRenderer", "model": file}], scale=[k, k, k])]
def world_dressing():
    return [ent("Sun", [{"type": "Light", "intensity": 1.0, "shadows": True}], rot=[50, -30, 0]),
            ent("Sky", [{"type": "Atmosphere"}])]

# Entry: a tap anywhere loads the menu.
# Over a screen whose next one could not be loaded: the player stays and is told.
def load_failed_panel():
    return panel("LoadFailed", [
        ent("Text", [rect((0.5,0.6), size=(900,80)), text("The next screen could not be loaded", 44)]),
        button("OK", "OK", [bind("/UI/LoadFailed", "ActiveSwitch", "Hide")], pos=(0, -80)),
    ])

write("Entry", [
    camera((0, 1.6, -5)), *world_dressing(),
    ent("Hero", [{"type": "Animator", "controller": "gorilla.json", "moveTransform": False}], model("gorilla.glb"), pos=[-2.2, 0, 0], rot=[0, 150, 0]),
    ent("Entry", [{"type": "TaptoPlayScript"}, {"type": "LoadFailedNotice", "panel": "/UI/LoadFailed"}]),
    canvas([
        ent("Title", [rect((0.5,0.65), size=(900,120)), text("IRONBACK", 72)]),
        button("TapArea", "Tap to play", [bind("/Entry", "TaptoPlayScript", "LoadMenuScene")], amin=(0.5,0.5), size=(1280,720), color="#00000000"),
        load_failed_panel(),
    ]),
])

# Main menu with exit dialog, consent prompt and rate prompt.
write("MainMenu", [
    camera((0, 1.6, -5)), *world_dressing(),
    ent("Hero", [{"type": "Animator", "controller": "gorilla.json", "moveTransform": False}], model("gorilla.glb"), pos=[-2.6, 0, 0], rot=[0, 150, 0]),
    ent("Mech", [{"type": "Animator", "controller": "robot.json", "moveTransform": False}], model("robot.glb"), pos=[2.6, 0, 0], rot=[0, 210, 0]),
    ent("Menu", [{"type": "MainMenu", "ExitDialog": "/UI/ExitDialog", "RateUs": "/UI/RatePanel"},
                 {"type": "LoadFailedNotice", "panel": "/UI/LoadFailed"}]),
    ent("Rating", [{"type": "RatingDialog", "RateUsDilog": "/UI/RatePanel"}]),
    canvas([
        ent("Title", [rect((0.5,0.8), size=(900,120)), text("IRONBACK", 72)]),
        button("Play", "Play", [bind("/Menu", "MainMenu", "OnClick_Play")], pos=(0, 40)),
        button("MoreGames", "More games", [bind("/Menu", "MainMenu", "OnClick_MoreGames")], pos=(0, -50)),
        button("PrivacyPolicy", "Privacy policy", [bind("/Menu", "MainMenu", "OnClick_PrivacyPolicy")], pos=(0, -140)),
        button("Exit", "Exit", [bind("/UI/ExitDialog", "ActiveSwitch", "Show")], pos=(0, -230)),
        ent("Consent", [rect((0,0),(1,1),(0,0)), {"type": "ConsentScript"}], [
            panel("Panel", [
                ent("Question", [rect((0.5,0.7), size=(1000,160)), text("We use your data to show ads that fit you. Do you agree?", 32)]),
                button("Yes", "Yes", [bind("/UI/Consent", "ConsentScript", "Yes")], pos=(-150, -40)),
                button("No", "No", [bind("/UI/Consent", "ConsentScript", "No")], pos=(150, -40)),
                button("Privacy", "Privacy policy", [bind("/UI/Consent", "ConsentScript", "openPrivacyPolicy")], pos=(-150, -140)),
                button("Terms", "Terms", [bind("/UI/Consent", "ConsentScript", "openTermPolicy")], pos=(150, -140)),
            ]),
        ]),
        panel("ExitDialog", [
            ent("Question", [rect((0.5,0.8), size=(800,80)), text("Leave the game?", 40)]),
            button("AdsImage", "", [bind("/UI/ExitDialog", "ExitDialog", "OnAdsButtonClick")], size=(480,240), pos=(0, 40), color="#FFFFFF"),
            button("Quit", "Quit", [bind("/Menu", "MainMenu", "OnClick_Exit")], pos=(-150, -170)),
            button("Stay", "Stay", [bind("/UI/ExitDialog", "ActiveSwitch", "Hide")], pos=(150, -170)),
        ], extra=[{"type": "ExitDialog", "_adsImage": "/UI/ExitDialog/AdsImage", "adsArray": [
            {"_image": "", "_url": "https://example.com/games/jungle-run", "BundleId": "com.example.junglerun"},
            {"_image": "", "_url": "https://example.com/games/steel-city", "BundleId": "com.example.steelcity"}]}]),
        panel("RatePanel", [
            ent("Question", [rect((0.5,0.7), size=(900,80)), text("Enjoying the game? Rate it!", 40)]),
            button("RateNow", "Rate now", [bind("/Rating", "RatingDialog", "eventHandler", "yes")], pos=(-270, -60)),
            button("Later", "Later", [bind("/Rating", "RatingDialog", "eventHandler", "later")], pos=(0, -60)),
            button("No", "No", [bind("/Rating", "RatingDialog", "eventHandler", "no")], pos=(270, -60)),
        ]),
        load_failed_panel(),
    ]),
])

# Level selection: twelve buttons with Tick, Lock, Play and Stars; loading screen with its bar.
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
write("LevelSelect", [
    camera(), *world_dressing(),
    ent("LevelSelect", [{"type": "LevelSelect", "Load_Screen": "/UI/LoadingScreen", "Locked": True,
        "LevelButtons": [f"/UI/Levels/Level{i+1}" for i in range(12)], "FillBar": "/UI/LoadingScreen/FillBar", "Load_Failed": "/UI/LoadFailed"}]),
    canvas([
        ent("Title", [rect((0.5,0.92), size=(900,80)), text("Choose a level", 48)]),
        ent("Levels", [rect((0,0),(1,1),(0,0))], [level_button(i) for i in range(12)]),
        button("Back", "Back", [bind("/LevelSelect", "LevelSelect", "BackBtn")], amin=(0.1,0.08), size=(200,60)),
        button("Quit", "Quit", [bind("/LevelSelect", "LevelSelect", "GameQuit")], amin=(0.9,0.08), size=(200,60)),
        panel("LoadingScreen", [
            ent("Text", [rect((0.5,0.6), size=(600,80)), text("Loading...", 44)]),
            ent("FillBar", [rect((0.5,0.4), size=(800,30)), image("#FFB000"), {"type": "Slider", "interactable": False, "minValue": 0, "maxValue": 1, "value": 0}]),
        ], color="#101820FF"),
        panel("LoadFailed", [
            ent("Text", [rect((0.5,0.6), size=(900,80)), text("The level could not be loaded", 44)]),
            button("OK", "OK", [bind("/UI/LoadFailed", "ActiveSwitch", "Hide")], pos=(0, -80)),
        ]),
    ]),
])

# The level scene: every level's content side by side.
LEVELS = [
    # objective, timed, seconds, instruction
    (1, False, 0, "Your first fight: knock the robot down, and try each control the strip below asks for."),
    (2, False, 0, "Clear the yard: two robots guard it."),
    (3, True, 125, "Beat the clock: three robots in 125 seconds."),
    (2, False, 0, "Turn into the robot and shoot your way through."),
    (3, False, 0, "The depot: three robots wait behind the crates."),
    (3, True, 90, "A quick one: 90 seconds for three robots."),
    (4, False, 0, "Four robots on the bridge."),
    (4, False, 0, "Night patrol: keep to the shadows."),
    (4, True, 180, "Storm the factory in three minutes."),
    (5, False, 0, "The last yard before the city."),
    (5, False, 0, "The city gate."),
    (6, True, 240, "The tower: six robots, four minutes."),
]
def robot(level, k, pos=None, health=100, death=None, active=True, look="robot_enemy.glb"):
    x = (k - 1) * 4.0
    return ent(f"Robot{k}", [
        {"type": "AIRobotCharacter"}, {"type": "Health", "startingHealth": health}, dict({"type": "RobotDeath"}, **(death or {})),
        {"type": "Rigidbody", "mass": 400, "drag": 2, "freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True},
        {"type": "SphereCollider", "isTrigger": True, "radius": 1.4, "center": [0, 1, 0]},
        {"type": "MapIcon", "sprite": "map_enemy.png", "color": "#FF3030"}, {"type": "Animator", "controller": "robot.json", "moveTransform": False}],
        # The solid hull is a child: a blow reaching the trigger and a solid collider of one entity counted twice.
        [ent("Hull", [{"type": "BoxCollider", "size": [1, 2, 1], "center": [0, 1, 0]}])] + model(look),
        tag="Enemy", pos=pos or [x, 0, 12 + level], layer="Enemy", active=active)
def soldier(level, k, at):
    # A ranged foot enemy walking a square around where it stands. Its trigger is the only collider on
    # its root (a blow that reached two colliders there would count twice); the solid hull is a child.
    path = f"/Levels/Level{level}/Soldier{k}"
    x, z = at
    route = [ent(f"P{i}", pos=[x + dx, 0, z + dz]) for i, (dx, dz) in enumerate([(4, 0), (4, 6), (-4, 6), (-4, 0)])]
    return [ent(f"Route{k}", None, route), ent(f"Soldier{k}", [
        {"type": "NavAgent", "acceleration": 12, "angularSpeed": 360, "radius": 0.4, "height": 2},
        {"type": "Animator", "controller": "enemy_soldier.json", "moveTransform": False},
        {"type": "Rigidbody", "mass": 80, "drag": 0.05, "freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True},
        {"type": "Health", "startingHealth": 60},
        {"type": "SphereCollider", "isTrigger": True, "radius": 1.0, "center": [0, 1, 0]},
        {"type": "MapIcon", "sprite": "map_enemy.png", "color": "#FF8030"},
        {"type": "AudioSource"},
        {"type": "GunScript", "Damage": 2, "Range": 60, "MuzzleFlash": f"{path}/Muzzle", "Impact": "BulletImpact.json",
         "FireRate": 1.5, "FireSound": "shot.wav"},
        {"type": "Patrol", "points": [f"/Levels/Level{level}/Route{k}/P{i}" for i in range(4)], "StartChaseDistance": 15,
         "LoseDistance": 25, "AttackRange": 10, "graceDistance": 0.5, "health": 300, "enemytype": "Range", "AIState": "Idle",
         "RayColor": "#FF4040"}],
        [ent("Hull", [{"type": "CapsuleCollider", "radius": 0.4, "height": 2, "center": [0, 1, 0]}]),
         ent("Muzzle", [{"type": "ParticleEffect", "playOnEnable": False, "loop": False, "duration": 0.1, "startSpeed": 12,
                         "startLifetime": 0.08, "spreadAngle": 10, "rateOverTime": 0, "bursts": [{"time": 0, "count": 6}],
                         "maxParticles": 12}], pos=[0, 1.3, 0.6])] + model("soldier.glb"),
        tag="Enemy", pos=[x, 0, z], layer="Enemy")]
# Levels from 5 on also have foot soldiers; such a level bakes its own walkable surface when it starts.
SOLDIERS = {5: 1, 7: 1, 8: 2, 10: 2, 11: 2, 12: 3}
levels = []
spawns = [ent("Tutorial", pos=[0, 0, -20])]
for i, (obj, timed, secs, text_) in enumerate(LEVELS):
    n = i + 1
    content = [robot(n, k) for k in range(1, obj + 1)]
    if n in SOLDIERS:
        content.append(ent("NavSurface", [{"type": "NavMeshSurface", "cellSize": 0.3}]))
        for k in range(1, SOLDIERS[n] + 1):
            content += soldier(n, k, ((k - 2) * 9.0, 24 + n))
    levels.append(ent(f"Level{n}", None, content, active=False))
    spawns.append(ent(f"Spawn{n}", pos=[0, 0, n * 1.0]))
# Level 1 also counts the tutorial's message strip, whose last message completes one objective: the
# level is won once its robot is down and the strip's controls were all tried.
level_data = [{"LevelObject": f"/Levels/Level{i+1}", "SpawnPoint": f"/Spawns/Spawn{i+1}",
               "Objective": obj + SOLDIERS.get(i + 1, 0) + (1 if i == 0 else 0),
               "isTimeBased": timed, "LevelTime": secs, "Instruction": text_} for i, (obj, timed, secs, text_) in enumerate(LEVELS)]
def sfx(name, clip, loop=False, play=False, active=True):
    c = {"type": "AudioSource", "loop": loop, "playOnEnable": play}
    if clip: c["clip"] = clip
    return ent(name, [c], active=active)
def result_panel(name, title, buttons):
    return panel(name, [ent("Title", [rect((0.5,0.7), size=(900,100)), text(title, 56)])] + buttons)
LM = "/GameController"
TM = "/Tutorial"
def tm(call): return bind(TM, "TutorialManager", call)
# The tutorial of level 1: the player walks from the tutorial spawn through three rings to two
# training robots; instruction cards explain each stretch (the first robot's fall shows card 4, the
# second's the last card, and the level briefing follows). Once the level runs, a message strip
# teaches the controls, each message waiting for its own control; the briefing's Go! starts it.
TUTORIAL_CARDS = [
    "Welcome to training! Walk to the glowing ring ahead with the stick or W A S D.",
    "Auto-aim is off on this stretch: steer yourself to the next ring.",
    "Auto-aim is back: near a robot the hero turns to face it and the red sight locks on.",
    "A training robot! Punch it down (F), or turn into the robot (T) and shoot (Space).",
    "Well done! One more robot, then the level briefing.",
    "Training done! The level briefing is next.",
]
TUTORIAL_MESSAGES = [  # message k waits for the control with step number k + 1
    "Punch: press the fist button (F).",
    "Transform: press the change button (T).",
    "Fire: hold the gun button (Space).",
    "Back to the gorilla: press the change button (T).",
]
def tutorial_spot(n, z):
    return ent(f"Spot{n}", [{"type": "BoxCollider", "isTrigger": True, "size": [4, 3, 4], "center": [0, 1.5, 0]},
                            {"type": "TutorialSportTriggers", "onPlayerEnter": [tm(f"OnEnter_Spot{n}")]}], [
        ent("Ring", [{"type": "MeshRenderer", "mesh": "cylinder", "color": "#40E0FF80", "emissive": "#2090B0"}], pos=[0, 0.05, 0], scale=[3.5, 0.1, 3.5])],
        pos=[0, 0, z])
def tutorial_card(i, text_):
    at = f"/UI/Tutorial/Card{i}"
    return ent(f"Card{i}", [rect((0.5,0.8), size=(980,150)), image("#102030E0"),
                            {"type": "Button", "onClick": [bind(at, "CloseTutorialInstruction", "OnClick_Close")]},
                            {"type": "CloseTutorialInstruction", "nextInstructionIndex": -1}], [
        ent("Text", [rect((0.5,0.6), size=(940,90)), text(text_, 30)]),
        ent("Hint", [rect((0.5,0.15), size=(400,30)), text("Tap to close", 20, "#A0C0E0")])], active=False)
def hint(name, at, label):
    # Drawn over the controls while the hero plays: taps go through to them.
    return ent(name, [rect(at, size=(280,40)), dict(image("#FFD04090"), raycastTarget=False), {"type": "HideAfter", "seconds": 8}],
               [ent("Label", [rect((0,0),(1,1),(0,0)), text(label, 22, "#101010")])], active=False)
def tutorial_message(k, text_):
    return ent(f"Msg{k}", [rect((0.5,0.5), size=(680,50)), text(text_, 28)], active=False)
def lm(call): return bind(LM, "LevelManager", call)
CAMERA_STATES = [{"name": "Default", "distance": 9, "height": 2.5, "fov": 60, "smoothFollow": 8},
                 {"name": "Aiming", "distance": 6, "height": 2, "rightOffset": 1, "fov": 50, "smoothFollow": 12},
                 {"name": "Strafing", "distance": 7.5, "height": 2.4, "rightOffset": 0.8, "fov": 58, "smoothFollow": 6}]
def form_camera(name, target, active=True):
    return ent(name, [{"type": "Camera"}, {"type": "AudioListener"},
        {"type": "OrbitCamera", "target": target, "pitch": 20, "currentState": "Default", "states": CAMERA_STATES}],
        tag="MainCamera", pos=[0, 9, -14], rot=[30, 0, 0], active=active)
def shot_effect(name, start, end):
    # A tracer: a quick stream along the shot; the weapon stretches the lifetime to end at the hit.
    return ent(name, [{"type": "ParticleEffect", "playOnEnable": False, "loop": False, "duration": 0.06, "startSpeed": 60,
                       "startLifetime": 1, "startSize": 0.18, "spreadAngle": 1, "rateOverTime": 250, "maxParticles": 64,
                       "bursts": [{"time": 0, "count": 3}], "startColor": start, "endColor": end}])
def weapon_model(name, mesh, color, active=True, scale=(0.18, 0.18, 0.7)):
    return ent(name, [{"type": "MeshRenderer", "mesh": mesh, "color": color}], pos=[0, 0, 0.1], scale=list(scale), active=active)
def ui_button(name, sprite, at, size, binds, shortcut, color="#FFFFFFC0"):
    return ent(name, [rect(at, size=size), {"type": "Image", "sprite": sprite, "color": color},
                      {"type": "Button", "onClick": binds, "shortcut": shortcut}])
TRANSFORM = bind("/Player", "GorillaTransform", "Transform")
def skin_panel(name, title, skins, call):
    buttons = [ent(f"Skin{i+1}", [rect((0.5,0.5), size=(260,260), pos=((i*2-1)*170, -20)), image(colour),
                                  {"type": "Button", "onClick": [bind("/Skins", "Skins", f"{call}{i+1}")]}],
                   [ent("Label", [rect((0.5,0.08), size=(260,40)), text(label, 28)])]) for i, (colour, label) in enumerate(skins)]
    return panel(name, [ent("Title", [rect((0.5,0.82), size=(900,90)), text(title, 52)])] + buttons, color="#000000C0")
def tutorial_step(k): return bind("/UI/TutorialMessages", "GameTutorial", "ShowInstruction", k)
# The animator's states move the forms; the motor's speeds set their pace (the run power doubles them).
FORM_MOTOR = {"type": "ThirdPersonMotor", "rootMotion": True, "freeWalkSpeed": 1, "freeRunningSpeed": 1, "freeSprintSpeed": 1,
              "strafeWalkSpeed": 1, "strafeRunningSpeed": 1, "strafeSprintSpeed": 1, "crouchSpeed": 1}
write("GamePlay", [
    form_camera("GorillaCamera", "/Player/Gorilla"),
    form_camera("RobotCamera", "/Player/Robot", active=False),
    *world_dressing(),
    ent("Ground", [{"type": "BoxCollider", "size": [200, 1, 200]}], [
        part("Visual", "box", "#5C7A3A", (0, 0, 0), (200, 1, 200))], pos=[0, -0.5, 0], nav=True, layer="Ground"),
    ent("Props", None, [part(f"Crate{i}", "box", "#8A6A40", ((i % 4) * 7 - 10, 0.75, (i // 4) * 9 + 6), (1.5, 1.5, 1.5)) for i in range(8)]),
    ent("Tutorial", [{"type": "TutorialManager", "player": "/Player", "levelTutorialScript": "/UI/TutorialMessages",
                      "robotIcon": "/UI/TutorialHints/Robot", "timerIcon": "/UI/TutorialHints/Timer",
                      "minimapIcon": "/UI/TutorialHints/Minimap", "accelarateIcon": "/UI/TutorialHints/Run",
                      "reverseIcon": "/UI/TutorialHints/Change", "leftRightIcon": "/UI/TutorialHints/Stick",
                      "shootIcon": "/UI/TutorialHints/Shoot", "recticleIcon": "/UI/TutorialHints/Sight",
                      "instructions": [f"/UI/Tutorial/Card{i}" for i in range(len(TUTORIAL_CARDS))],
                      "robot1": "/TutorialRobots/Robot1", "robot2": "/TutorialRobots/Robot2"}],
        [tutorial_spot(1, -12), tutorial_spot(2, -4), tutorial_spot(3, 4)]),
    ent("TutorialRobots", None, [
        robot(1, 1, pos=[3, 0, 10], health=30, active=False, look="robot_training.glb",
              death={"nonLevel": True, "onDestroyed": [tm("OnDestroy_Robot1")]}),
        robot(1, 2, pos=[-3, 0, 12], health=30, active=False, look="robot_training.glb",
              death={"nonLevel": True, "onDestroyed": [bind(TM, "TutorialManager", "NextInstruction", len(TUTORIAL_CARDS) - 1)]})]),
    ent("Sounds", [{"type": "SoundManager", "fireSound": "/Sounds/Fire", "targetNutralized": "/Sounds/TargetNeutralized",
                    "TargetLocked": "/Sounds/TargetLocked", "Blast": "/Sounds/Blast", "transformingSound": "/Sounds/Transforming",
                    "punchSound": "/Sounds/Punch", "smashSound": "/Sounds/Smash"}], [
        sfx("Fire", "shot.wav"), sfx("TargetNeutralized", "success.wav"), sfx("TargetLocked", "lock_on.wav"),
        sfx("Blast", "blast.wav"), sfx("Transforming", "transform.wav"), sfx("Punch", "punch.wav"), sfx("Smash", "blast.wav"),
        sfx("Background", "music.wav", loop=True, play=True), sfx("FX", None), sfx("DeathSound", "blast.wav"),
        sfx("CountDown", "tick.wav", loop=True, play=True, active=False)]),
    ent("Player", [{"type": "Character", "controllers": ["/Player/Gorilla", "/Player/Robot"], "crossHiar": "/UI/Hud/CrossHair",
                    "map": "/UI/Hud/MapDisplay/Minimap", "healthSlider": "/UI/Hud/HealthBar", "enemyHealthSlider": "/UI/Hud/EnemyHealthBar"},
                   {"type": "Health", "startingHealth": 100},
                   {"type": "GorillaTransform", "playerGorilla": "/Player/Gorilla", "playerGorillaCamera": "/GorillaCamera",
                    "playerRobot": "/Player/Robot", "playerRobotCamera": "/RobotCamera", "gorillaInterface": "/UI/Controls/GorillaControls",
                    "robotInterface": "/UI/Controls/RobotControls", "playerTransformation": "/Player/Transformation",
                    "tranformationAnimator": "/Player/Transformation", "hudImageRobot": "/UI/Hud/RobotHud"},
                   {"type": "HeroTransform"},
                   {"type": "GorillaPowers", "rageModeButton": "/UI/Controls/GorillaControls/Rage"},
                   {"type": "RobotPowers", "weapon1": "/Player/Robot/Gun/Cannon", "weapon2": "/Player/Robot/Gun/Blaster",
                    "weaponSwapButton": "/UI/Controls/RobotControls/Swap"},
                   {"type": "Powers", "runButton": "/UI/Controls/Run"}], [
        ent("Gorilla", [{"type": "CapsuleCollider", "radius": 0.6, "height": 2, "center": [0, 1, 0]},
                        {"type": "Rigidbody", "mass": 80, "freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True},
                        {"type": "MapIcon", "sprite": "map_player.png", "color": "#30FF30"},
                        {"type": "Animator", "controller": "hero_gorilla.json"},
                        {"type": "TPSController", "turnSpeed": 10, "groundCheckDistance": 1.2}, FORM_MOTOR, {"type": "GorillaAiming"},
                        {"type": "MeleeAttack", "hitDelay": 0.15, "hitWindow": 0.25}],
            model("gorilla.glb") + [ent("Fist", [{"type": "SphereCollider", "isTrigger": True, "radius": 0.5}, {"type": "MeleeHitBox"}], pos=[0, 1.2, 1.0], layer="Weapon", tag="Weapon")],
            tag="Player", layer="Player"),
        ent("Robot", [{"type": "CapsuleCollider", "radius": 0.5, "height": 2.2, "center": [0, 1.1, 0]},
                      {"type": "Rigidbody", "mass": 120, "freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True},
                      {"type": "MapIcon", "sprite": "map_player.png", "color": "#30FF30"},
                      {"type": "Animator", "controller": "hero_robot.json"},
                      {"type": "TPSController", "turnSpeed": 8, "groundCheckDistance": 1.2}, FORM_MOTOR, {"type": "robotAiming"}],
            model("robot.glb") + [
                ent("Gun", [{"type": "Weapon", "power": 10, "fireRate1": 0.3, "fireRate2": 0.12, "bulletLife": 2,
                             "weapon1": "/Player/Robot/Gun/Cannon", "weapon2": "/Player/Robot/Gun/Blaster",
                             "shootEffect": "/Player/Robot/ShotEffect1", "shoot2Effect": "/Player/Robot/ShotEffect2"}], [
                    weapon_model("Cannon", "box", "#303840"),
                    weapon_model("Blaster", "cylinder", "#B03020", active=False, scale=(0.24, 0.35, 0.24))],
                    pos=[0.3, 1.35, 0.75], layer="Weapon"),
                shot_effect("ShotEffect1", "#FFF4B0", "#FFB03060"), shot_effect("ShotEffect2", "#A0F0FF", "#3070FF60")],
            tag="Player", layer="Player", active=False),
        # Stands in for the hero while it changes form.
        ent("Transformation", [{"type": "Animator", "controller": "hero_transformation.json", "moveTransform": False},
                               {"type": "AudioSource", "clip": "transform.wav", "playOnEnable": True},
                               {"type": "TransformationFigure"}],
            model("robot.glb"), active=False),
    ]),
    ent("Spawns", None, spawns),
    # The hero's looks for this level, picked once the level runs (on a canvas of its own, above the
    # level's display and controls, which it hides meanwhile).
    ent("Skins", [{"type": "Skins", "gorillaModels": ["/Player/Gorilla/Model"], "gorillaModel1": "gorilla_frost.glb",
                   "robotModels": ["/Player/Robot/Model", "/Player/Transformation/Model"], "robotModel1": "robot_crimson.glb",
                   "skinSelectionPanel_Gorilla": "/SkinSelection/Gorilla", "skinSelectionPanel_Robot": "/SkinSelection/Robot",
                   "controlCanvas": "/UI/Controls", "uiCanvas": "/UI/Hud"}]),
    ent("SkinSelection", [{"type": "Canvas", "referenceResolution": [1280, 720], "sortOrder": 10}], [
        skin_panel("Gorilla", "Choose your gorilla", [("#2E2826", "Jungle"), ("#8C96A4", "Silverback")], "OnClick_SelectGorilla"),
        skin_panel("Robot", "Choose your robot", [("#D4D8E0", "Brass"), ("#A01810", "Crimson")], "OnClick_SelectRobot")], layer="UI"),
    ent("Levels", None, levels),
    ent("GameController", [{"type": "LevelManager", "PlayerMain": "/Player", "tutorialSpawn": "/Spawns/Tutorial", "StartLevel": 2,
        "Game_Elements": {"LevelComplete": "/UI/LevelComplete", "FinalComplete": "/UI/FinalComplete", "LevelFailed": "/UI/LevelFailed",
                          "Instruction_Panel": "/UI/InstructionPanel", "LoadingScreen": "/UI/LoadingScreen",
                          "Timer": "/UI/Hud/Timer",
                          "Timer_txt": "/UI/Hud/Timer/TimerText", "InstructionText": "/UI/InstructionPanel/InstructionText"},
        "SFX_Elements": {"Background_SFX": "/Sounds/Background", "FXAudioSource": "/Sounds/FX", "LevelCompleteSFX": "success.wav",
                         "LevelFailedSFX": "fail.wav", "CoundDownSFX": "/Sounds/CountDown"},
        "Levels": level_data},
        {"type": "LoadFailedNotice", "panel": "/UI/LoadFailed", "loadingScreen": "/UI/LoadingScreen"}], tag="GameController"),
    canvas([
        ent("Hud", [rect((0,0),(1,1),(0,0))], [
            ent("HealthBar", [rect((0.22,0.94), size=(320,24)), image("#30C030"), {"type": "Slider", "interactable": False, "minValue": 0, "maxValue": 100, "value": 100}]),
            ent("EnemyHealthBar", [rect((0.85,0.94), size=(320,24)), image("#C03030"), {"type": "Slider", "interactable": False, "minValue": 0, "maxValue": 100, "value": 100}], active=False),
            ent("CrossHair", [rect((0,0), size=(64,64), screen=True), {"type": "Image", "sprite": "crosshair.png", "color": "#FF4040E0", "raycastTarget": False}], active=False),
            ent("MapDisplay", [rect((0.9,0.75), size=(200,200)), image("#00000080")], [ent("Minimap", [{"type": "Minimap", "size": 80}])]),
            ent("Timer", [rect((0.5,0.94), size=(200,60)), image("#00000080")], [ent("TimerText", [rect((0,0),(1,1),(0,0)), text("00:00", 40)])], active=False),
            ent("RobotHud", [rect((0.22,0.89), size=(140,34)), image("#30C0FF90")], [ent("Label", [rect((0,0),(1,1),(0,0)), text("ROBOT", 24)])], active=False),
        ]),
        ent("Controls", [rect((0,0),(1,1),(0,0))], [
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
            ent("Pause", [rect((0.04,0.93), size=(70,70)), {"type": "Image", "sprite": "pause.png", "color": "#FFFFFF"},
                          {"type": "Button", "shortcut": "Escape", "onClick": [lm("PauseGame"), bind("/UI/PausePanel", "ActiveSwitch", "Show")]}]),
        ]),
        ent("TutorialHints", [rect((0,0),(1,1),(0,0))], [
            hint("Robot", (0.5,0.58), "Robots to beat"), hint("Timer", (0.25,0.66), "Some levels are timed"),
            hint("Minimap", (0.88,0.56), "You and the robots"), hint("Run", (0.8,0.42), "Hold to run"),
            hint("Change", (0.9,0.3), "Gorilla or robot"), hint("Stick", (0.2,0.45), "Steer with the stick"),
            hint("Shoot", (0.79,0.215), "Punch / fire"), hint("Sight", (0.64,0.48), "The sight locks on")]),
        ent("TutorialMessages", [rect((0.5,0.3), size=(700,60)),
                                 {"type": "GameTutorial", "MsgPanel": "/UI/TutorialMessages/Panel", "nextMsg": True, "x": 0,
                                  "Instruction": [f"/UI/TutorialMessages/Msg{k}" for k in range(len(TUTORIAL_MESSAGES))]}],
            [ent("Panel", [rect((0,0),(1,1),(0,0)), dict(image("#000000A0"), raycastTarget=False)], active=False)] + [tutorial_message(k, m) for k, m in enumerate(TUTORIAL_MESSAGES)],
            active=False),
        ent("Tutorial", [rect((0,0),(1,1),(0,0))], [tutorial_card(i, c) for i, c in enumerate(TUTORIAL_CARDS)]),
        panel("InstructionPanel", [
            ent("InstructionText", [rect((0.5,0.6), size=(1000,200)), text("", 40)]),
            # Go! is step 0 of the message strip: its first message shows 3 s into level 1.
            button("Close", "Go!", [lm("HideInstruction"), tutorial_step(0)], pos=(0, -150)),
        ]),
        panel("PausePanel", [
            ent("Title", [rect((0.5,0.7), size=(600,100)), text("Paused", 56)]),
            button("Resume", "Resume", [lm("ResumeGame"), bind("/UI/PausePanel", "ActiveSwitch", "Hide")], pos=(0, 0)),
            button("Menu", "Main menu", [lm("MainMenu")], pos=(0, -100)),
        ]),
        result_panel("LevelComplete", "Level complete!", [
            button("Next", "Next", [lm("NextLevel")], pos=(0, 0)),
            button("Retry", "Retry", [lm("RetryLevel")], pos=(0, -100)),
            button("Menu", "Main menu", [lm("MainMenu")], pos=(0, -200))]),
        result_panel("FinalComplete", "You beat every level!", [
            button("Menu", "Main menu", [lm("MainMenu")], pos=(0, -100))]),
        result_panel("LevelFailed", "Level failed", [
            button("Retry", "Retry", [lm("RetryLevel")], pos=(0, 0)),
            button("Menu", "Main menu", [lm("MainMenu")], pos=(0, -100))]),
        panel("LoadingScreen", [ent("Text", [rect((0.5,0.5), size=(600,80)), text("Loading...", 44)])], color="#101820FF"),
        load_failed_panel(),
    ]),
])

