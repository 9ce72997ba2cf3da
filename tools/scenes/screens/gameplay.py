# The level scene: the hero, every level's place in the same spot (one active at a time), the level
# controller that runs them, and the level screen.
from kit.scene import ent, bind
from kit.ui import options_menu
from levels import all_levels
from levels.level_01 import training_ground
from screens.hud import level_canvas
from screens.player import form_cameras, player, skins
from screens.tutorial import tutorial_manager, tutorial_robots


def sfx(name, clip, loop=False, play=False, active=True, music=False):
    c = {"type": "AudioSource", "loop": loop, "playOnEnable": play}
    if music: c["music"] = True
    if clip: c["clip"] = clip
    return ent(name, [c], active=active)


def sounds():
    return ent("Sounds", [{"type": "SoundManager", "fireSound": "/Sounds/Fire", "targetNutralized": "/Sounds/TargetNeutralized",
                           "TargetLocked": "/Sounds/TargetLocked", "Blast": "/Sounds/Blast", "transformingSound": "/Sounds/Transforming",
                           "punchSound": "/Sounds/Punch", "smashSound": "/Sounds/Smash"}], [
        sfx("Fire", "shot.wav"), sfx("TargetNeutralized", "success.wav"), sfx("TargetLocked", "lock_on.wav"),
        sfx("Blast", "blast.wav"), sfx("Transforming", "transform.wav"), sfx("Punch", "punch.wav"), sfx("Smash", "blast.wav"),
        sfx("Background", "music.wav", loop=True, play=True, music=True), sfx("FX", None), sfx("DeathSound", "blast.wav"),
        sfx("CountDown", "tick.wav", loop=True, play=True, active=False)])


def level_controller(levels):
    level_data = [{"LevelObject": f"/Levels/Level{n}", "SpawnPoint": f"/Spawns/Spawn{n}", "Objective": d["objective"],
                   "isTimeBased": d["timed"], "LevelTime": d["seconds"], "Instruction": d["instruction"]}
                  for n, d in enumerate(levels, 1)]
    return ent("GameController", [{"type": "LevelManager", "PlayerMain": "/Player", "tutorialSpawn": "/Spawns/Tutorial", "StartLevel": 2,
        "Game_Elements": {"LevelComplete": "/UI/LevelComplete", "FinalComplete": "/UI/FinalComplete", "LevelFailed": "/UI/LevelFailed",
                          "Instruction_Panel": "/UI/InstructionPanel", "LoadingScreen": "/UI/LoadingScreen",
                          "Timer": "/UI/Hud/Timer",
                          "Timer_txt": "/UI/Hud/Timer/TimerText", "InstructionText": "/UI/InstructionPanel/InstructionText"},
        "SFX_Elements": {"Background_SFX": "/Sounds/Background", "FXAudioSource": "/Sounds/FX", "LevelCompleteSFX": "success.wav",
                         "LevelFailedSFX": "fail.wav", "CoundDownSFX": "/Sounds/CountDown"},
        "Levels": level_data},
        {"type": "LoadFailedNotice", "panel": "/UI/LoadFailed", "loadingScreen": "/UI/LoadingScreen"},
        # Losing the focus (a call, the home button) pauses a running level with its pause panel.
        {"type": "FocusPause", "pausePanel": "/UI/PausePanel", "holders": ["/UI/InstructionPanel", "/UI/LevelComplete", "/UI/FinalComplete",
                                                                           "/UI/LevelFailed", "/UI/LoadingScreen", "/UI/LoadFailed"]}], tag="GameController")


def build():
    levels = all_levels()
    spawns = [ent("Tutorial", pos=[0, 0, -20])] + [ent(f"Spawn{n}", pos=d["spawn"], rot=d.get("spawn_rot"))
                                                   for n, d in enumerate(levels, 1)]
    return [
        *form_cameras(),
        # Each level brings its own ground, cover and light; the tutorial runs in level 1's yard.
        tutorial_manager(training_ground()),
        tutorial_robots(),
        sounds(),
        ent("HitFeedback", [{"type": "HitFeedback"}]),
        player(),
        ent("Spawns", None, spawns),
        *skins(),
        ent("Levels", None, [ent(f"Level{n}", None, d["content"], active=False) for n, d in enumerate(levels, 1)]),
        level_controller(levels),
        options_menu(),
        level_canvas(),
    ]
