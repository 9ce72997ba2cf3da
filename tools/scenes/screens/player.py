# The hero: both forms, the stand-in while it changes form, the form cameras and the looks to pick.
from kit.scene import ent, bind
from kit.ui import rect, image, text, panel
from kit.visuals import model, tracer

CAMERA_STATES = [{"name": "Default", "distance": 9, "height": 2.5, "fov": 60, "smoothFollow": 8},
                 {"name": "Aiming", "distance": 6, "height": 2, "rightOffset": 1, "fov": 50, "smoothFollow": 12},
                 {"name": "Strafing", "distance": 7.5, "height": 2.4, "rightOffset": 0.8, "fov": 58, "smoothFollow": 6}]
# The animator's states move the forms; the motor's speeds set their pace (the run power doubles them).
FORM_MOTOR = {"type": "ThirdPersonMotor", "rootMotion": True, "freeWalkSpeed": 1, "freeRunningSpeed": 1, "freeSprintSpeed": 1,
              "strafeWalkSpeed": 1, "strafeRunningSpeed": 1, "strafeSprintSpeed": 1, "crouchSpeed": 1}
TRANSFORM = bind("/Player", "GorillaTransform", "Transform")


def form_camera(name, target, active=True):
    return ent(name, [{"type": "Camera"}, {"type": "AudioListener"},
        {"type": "OrbitCamera", "target": target, "pitch": 20, "currentState": "Default", "states": CAMERA_STATES}],
        tag="MainCamera", pos=[0, 9, -14], rot=[30, 0, 0], active=active)


def form_cameras():
    return [form_camera("GorillaCamera", "/Player/Gorilla"), form_camera("RobotCamera", "/Player/Robot", active=False)]


def weapon_model(name, mesh, color, active=True, scale=(0.14, 0.14, 0.16), rot=None):
    # The weapon's tip on the muzzle of the robot's arm cannon: swapping weapons swaps it.
    return ent(name, [{"type": "MeshRenderer", "mesh": mesh, "color": color}], pos=[0, 0, 0.02], rot=rot, scale=list(scale), active=active)


def gorilla():
    return ent("Gorilla", [{"type": "CapsuleCollider", "radius": 0.6, "height": 2, "center": [0, 1, 0]},
                           {"type": "Rigidbody", "mass": 80, "freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True},
                           {"type": "MapIcon", "sprite": "map_player.png", "color": "#30FF30"},
                           {"type": "Animator", "controller": "hero_gorilla.json"},
                           {"type": "TPSController", "turnSpeed": 10, "groundCheckDistance": 1.2}, FORM_MOTOR, {"type": "GorillaAiming"},
                           {"type": "MeleeAttack", "hitDelay": 0.15, "hitWindow": 0.25}],
        model("gorilla.glb") + [ent("Fist", [{"type": "SphereCollider", "isTrigger": True, "radius": 0.5}, {"type": "MeleeHitBox"}], pos=[0, 1.2, 1.0], layer="Weapon", tag="Weapon")],
        tag="Player", layer="Player")


def robot_form():
    return ent("Robot", [{"type": "CapsuleCollider", "radius": 0.5, "height": 2.2, "center": [0, 1.1, 0]},
                         {"type": "Rigidbody", "mass": 120, "freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True},
                         {"type": "MapIcon", "sprite": "map_player.png", "color": "#30FF30"},
                         {"type": "Animator", "controller": "hero_robot.json"},
                         {"type": "TPSController", "turnSpeed": 8, "groundCheckDistance": 1.2}, FORM_MOTOR, {"type": "robotAiming"}],
        model("robot.glb") + [
            # The gun rides the muzzle of the model's arm cannon, half a metre ahead of the right wrist.
            ent("Gun", [{"type": "Weapon", "power": 10, "fireRate1": 0.3, "fireRate2": 0.12, "bulletLife": 2,
                         "weapon1": "/Player/Robot/Gun/Cannon", "weapon2": "/Player/Robot/Gun/Blaster",
                         "shootEffect": "/Player/Robot/ShotEffect1", "shoot2Effect": "/Player/Robot/ShotEffect2"},
                        {"type": "NodeAttachment", "model": "/Player/Robot/Model", "node": "hand_r", "offset": [0, 0, 0.5]}], [
                weapon_model("Cannon", "box", "#303840"),
                weapon_model("Blaster", "cylinder", "#B03020", active=False, scale=(0.2, 0.1, 0.2), rot=[90, 0, 0])],
                pos=[0.31, 1.45, 1.03], layer="Weapon"),
            tracer("ShotEffect1", "#FFF4B0", "#FFB03060"), tracer("ShotEffect2", "#A0F0FF", "#3070FF60")],
        tag="Player", layer="Player", active=False)


def player():
    return ent("Player", [{"type": "Character", "controllers": ["/Player/Gorilla", "/Player/Robot"], "crossHiar": "/UI/Hud/CrossHair",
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
                          {"type": "Powers", "runButton": "/UI/Controls/Run"},
                          {"type": "CameraTurnInput", "dragArea": "/UI/Controls/Look"}], [
        gorilla(),
        robot_form(),
        # Stands in for the hero while it changes form.
        ent("Transformation", [{"type": "Animator", "controller": "hero_transformation.json", "moveTransform": False},
                               {"type": "AudioSource", "clip": "transform.wav", "playOnEnable": True},
                               {"type": "TransformationFigure"}],
            model("robot.glb"), active=False),
    ])


def skin_panel(name, title, skins, call):
    # Each look as its real model, turning on a tile above its name; the tile is the button.
    buttons = [ent(f"Skin{i+1}", [rect((0.5,0.5), size=(280,320), pos=((i*2-1)*180, -30)), image("#587590F0"),
                                  {"type": "Button", "onClick": [bind("/Skins", "Skins", f"{call}{i+1}")]}],
                   [ent("Preview", [rect((0,0.14),(1,1),(0,0)), {"type": "ModelPreview", "model": look, "startAngle": -25 + 50 * i}]),
                    ent("Label", [rect((0.5,0.07), size=(280,40)), text(label, 28)])]) for i, (look, label) in enumerate(skins)]
    return panel(name, [ent("Title", [rect((0.5,0.82), size=(900,90)), text(title, 52)])] + buttons, color="#000000C0")


def skins():
    # The hero's looks for this level, picked once the level runs (on a canvas of its own, above the
    # level's display and controls, which it hides meanwhile).
    return [
        ent("Skins", [{"type": "Skins", "gorillaModels": ["/Player/Gorilla/Model"], "gorillaModel1": "gorilla_frost.glb",
                       "robotModels": ["/Player/Robot/Model", "/Player/Transformation/Model"], "robotModel1": "robot_crimson.glb",
                       "skinSelectionPanel_Gorilla": "/SkinSelection/Gorilla", "skinSelectionPanel_Robot": "/SkinSelection/Robot",
                       "controlCanvas": "/UI/Controls", "uiCanvas": "/UI/Hud"}]),
        ent("SkinSelection", [{"type": "Canvas", "referenceResolution": [1280, 720], "sortOrder": 10}], [
            skin_panel("Gorilla", "Choose your gorilla", [("gorilla.glb", "Jungle"), ("gorilla_frost.glb", "Silverback")], "OnClick_SelectGorilla"),
            skin_panel("Robot", "Choose your robot", [("robot.glb", "Steel"), ("robot_crimson.glb", "Crimson")], "OnClick_SelectRobot")], layer="UI"),
    ]
