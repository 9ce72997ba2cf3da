# The vehicles a level is flown or ridden with, their follow cameras, and the level screen's pieces
# that only such a level shows: its controls, its course counter and its first-time hint.
#
# A vehicle level is a level of the list like any other: its content (under /Levels/Level<n>) holds
# the vehicle, and a VehicleLevel on that content switches the hero's forms, their cameras and their
# controls off while it runs, and the vehicle's canvas on.
from kit.scene import ent, bind
from kit.ui import rect, image, text

# What a vehicle level takes away from the hero while it runs (a fresh load of the scene has it all).
HERO = ["/Player/Gorilla", "/Player/Robot", "/GorillaCamera", "/RobotCamera", "/UI/Controls/GorillaControls",
        "/UI/Controls/RobotControls", "/UI/Controls/Run", "/UI/Controls/Look", "/UI/Hud/HealthBar", "/Skins"]


def vehicle_level(level, vehicle):
    root = f"/Levels/Level{level}"
    return {"type": "VehicleLevel", "hide": HERO, "show": [f"{root}/VehicleUI"], "mapTarget": f"{root}/{vehicle}"}


def follow_camera(comps, pos=None, rot=None):
    return ent("Camera", [{"type": "Camera", "farClipPlane": 600}, {"type": "AudioListener"}] + comps, tag="MainCamera", pos=pos, rot=rot)


def aircraft(level, at, facing):
    # Flown with the stick and the thrust button; a hard knock (a rock, the ground) destroys it. No
    # gravity: it hangs where it is until thrust moves it, and the drag stops it again. Top speed is
    # speed / (drag x step) = 1 / (3 x 0.02) = about 17 m/s.
    return ent("Aircraft", [
        {"type": "AudioSource", "clip": "engine.wav", "loop": True, "volume": 0.5},
        {"type": "BoxCollider", "size": [1.6, 1.0, 3.4], "center": [0, 0, -0.2]},
        {"type": "Rigidbody", "mass": 600, "drag": 3, "useGravity": False,
         "freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True},
        {"type": "AirCraft", "speed": 1.0, "pitch": 0.8, "roll": 1.3},
        {"type": "Health", "startingHealth": 100},
        {"type": "ImpactDamage", "safeSpeed": 3, "damagePerSpeed": 15,
         "effect": {"entity": f"/Levels/Level{level}/Aircraft/Wreck", "component": "ParticleEffect"}},
        {"type": "MapIcon", "sprite": "map_player.png", "color": "#30FF30"}], [
        ent("Model", [{"type": "ModelRenderer", "model": "aircraft.glb"}]),
        # Fire and smoke where it strikes.
        ent("Wreck", [{"type": "ParticleEffect", "playOnEnable": False, "loop": False, "duration": 0.6, "startSpeed": 7,
                       "startLifetime": 1.2, "startSize": 0.6, "gravityModifier": 0.3, "spreadAngle": 90, "rateOverTime": 60,
                       "bursts": [{"time": 0, "count": 40}], "maxParticles": 96, "startColor": "#FFB040", "endColor": "#30303000"}]),
        # Rides with the aircraft, always turned to look at it.
        follow_camera([{"type": "ObjectDelayFollow"}], pos=[0, 3.2, -11]),
    ], tag="Car", pos=list(at), rot=[0, facing, 0])


def motorbike(level, at, facing):
    # Ridden with the stick (throttle and steer); tipping over or a hard hit is a crash, and a crash
    # wrecks the bike and loses the level. Heavy, with springs and torques to match: the bike
    # camera's righting kick (500 kN over one 0.02-s step) lifts two tonnes by 5 m/s, a hop.
    def wheel(name, z):
        return ent(name, [{"type": "WheelCollider", "radius": 0.34, "suspensionDistance": 0.25, "spring": 70000, "damper": 3000,
                           "sidewaysGrip": 0.9}], pos=[0, -0.2, z])
    x, y, z = at
    bike = f"/Levels/Level{level}/Bike"
    return ent("Bike", [
        {"type": "BoxCollider", "size": [0.4, 0.5, 1.8]},
        {"type": "Rigidbody", "mass": 2000},
        {"type": "MotorbikeController", "frontWheel": {"entity": f"{bike}/Front", "component": "WheelCollider"},
         "rearWheel": {"entity": f"{bike}/Rear", "component": "WheelCollider"}, "leanModel": f"{bike}/Lean",
         "engineTorque": 5000, "brakeTorque": 15000, "handBrakeTorque": 40000, "maxSpeed": 15, "maxSteerAngle": 25, "crashAngle": 65, "crashSpeed": 11},
        {"type": "Health", "startingHealth": 100},
        {"type": "MotorbikeKillHandler"},
        {"type": "VirtualBikeInput"},
        {"type": "AudioSource", "clip": "engine.wav", "loop": True, "playOnEnable": True, "volume": 0.4},
        {"type": "MapIcon", "sprite": "map_player.png", "color": "#30FF30"}], [
        wheel("Front", 0.8), wheel("Rear", -0.72),
        ent("Lean", None, [ent("Model", [{"type": "ModelRenderer", "model": "motorbike.glb"}], pos=[0, -0.72, 0])]),
    ], tag="Car", pos=[x, y + 0.72, z], rot=[0, facing, 0])


def bike_camera(level, at):
    # Behind and above the bike, turning after it; G rights the bike, R starts the level over.
    return ent("BikeCamera", [{"type": "Camera", "farClipPlane": 600}, {"type": "AudioListener"},
                              {"type": "MyBikeCam", "target": f"/Levels/Level{level}/Bike", "smooth": 0.35, "distance": 7,
                               "height": 2.2, "Angle": 14}], tag="MainCamera", pos=[at[0], at[1] + 4, at[2] - 7])


def pad(name, label, at, size, comps):
    return ent(name, [rect(at, size=size)] + comps, [ent("Label", [rect((0, 0), (1, 1), (0, 0)), text(label, 24)])])


def vehicle_canvas(level, key, counter_label, hint_text, buttons):
    """The vehicle's own controls, its course counter and its first-time hint. Drawn under the level
    screen's canvas, so the briefing, pause and result panels stay on top."""
    root = f"/Levels/Level{level}/VehicleUI"
    return ent("VehicleUI", [{"type": "Canvas", "referenceResolution": [1280, 720], "sortOrder": -1},
                             {"type": "FirstRideHint", "hint": f"{root}/Hint", "key": key}], [
        ent("Counter", [rect((0.5, 0.85), size=(360, 56)), image("#00000090")], [
            ent("Text", [rect((0, 0), (1, 1), (0, 0)), text(f"{counter_label} 0/0", 34, "#40E0FF")])]),
        # At the left edge, between the pause button and the stick and below the counter's height: the
        # vehicle and the course stay in sight at every aspect.
        ent("Hint", [rect((0, 0.7), size=(400, 150), pos=(24, 0), pivot=(0, 0.5)), dict(image("#102030D0"), raycastTarget=False), {"type": "HideAfter", "seconds": 9}],
            [ent("Text", [rect((0, 0), (1, 1), (0, 0)), text(hint_text, 22)])], active=False),
    ] + buttons, layer="UI", active=False)


def aircraft_controls():
    # The thrust button holds "Shift" (also Left Shift and a pad's shoulder buttons).
    return [pad("Thrust", "THRUST", (0.86, 0.2), (150, 150), [image("#FF9040C0"), {"type": "VirtualButton", "buttonName": "Shift"}])]


def bike_controls(level):
    cam = f"/Levels/Level{level}/BikeCamera"
    return [
        pad("RightBike", "Right bike (G)", (0.88, 0.2), (190, 70), [image("#3A6EA5D0"), {"type": "Button", "onClick": [bind(cam, "MyBikeCam", "RestBike")]}]),
        pad("Restart", "Restart (R)", (0.88, 0.08), (190, 60), [image("#804040D0"), {"type": "Button", "onClick": [bind("/GameController", "LevelManager", "RetryLevel")]}]),
    ]
