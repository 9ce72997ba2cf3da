# The tutorial of level 1: the player walks from the tutorial spawn through three rings to two
# training robots; instruction cards explain each stretch (the first robot's fall shows card 4, the
# second's the last card, and the level briefing follows). Once the level runs, a message strip
# teaches the controls, each message waiting for its own control; the briefing's Go! starts it.
from kit.scene import ent, bind
from kit.ui import rect, image, text
from kit.enemies import robot

TM = "/Tutorial"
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


def tm(call): return bind(TM, "TutorialManager", call)


def tutorial_step(k): return bind("/UI/TutorialMessages", "GameTutorial", "ShowInstruction", k)


def tutorial_spot(n, z):
    return ent(f"Spot{n}", [{"type": "BoxCollider", "isTrigger": True, "size": [4, 3, 4], "center": [0, 1.5, 0]},
                            {"type": "TutorialSportTriggers", "onPlayerEnter": [tm(f"OnEnter_Spot{n}")]}], [
        ent("Ring", [{"type": "MeshRenderer", "mesh": "cylinder", "color": "#40E0FF80", "emissive": "#2090B0"}], pos=[0, 0.05, 0], scale=[3.5, 0.1, 3.5])],
        pos=[0, 0, z])


def tutorial_card(i, text_):
    at = f"/UI/Tutorial/Card{i}"
    return ent(f"Card{i}", [rect((0.5,0.8), size=(900,150)), image("#102030E0"),
                            {"type": "Button", "onClick": [bind(at, "CloseTutorialInstruction", "OnClick_Close")]},
                            {"type": "CloseTutorialInstruction", "nextInstructionIndex": -1}], [
        ent("Text", [rect((0.5,0.6), size=(860,90)), text(text_, 30)]),
        ent("Hint", [rect((0.5,0.15), size=(400,30)), text("Tap to close", 20, "#A0C0E0")])], active=False)


def hint(name, at, label, pos=(0,0), pivot=(0.5,0.5)):
    # Drawn beside the controls while the hero plays: taps go through to them.
    return ent(name, [rect(at, size=(280,40), pos=pos, pivot=pivot), dict(image("#FFD04090"), raycastTarget=False), {"type": "HideAfter", "seconds": 8}],
               [ent("Label", [rect((0,0),(1,1),(0,0)), text(label, 22, "#101010")])], active=False)


def tutorial_message(k, text_):
    return ent(f"Msg{k}", [rect((0.5,0.5), size=(680,50)), text(text_, 28)], active=False)


def tutorial_manager(ground=()):
    # `ground`: the yard the tutorial runs in (with its light), switched off with the tutorial.
    return ent("Tutorial", [{"type": "TutorialManager", "player": "/Player", "levelTutorialScript": "/UI/TutorialMessages",
                             "robotIcon": "/UI/TutorialHints/Robot", "timerIcon": "/UI/TutorialHints/Timer",
                             "minimapIcon": "/UI/TutorialHints/Minimap", "accelarateIcon": "/UI/TutorialHints/Run",
                             "reverseIcon": "/UI/TutorialHints/Change", "leftRightIcon": "/UI/TutorialHints/Stick",
                             "shootIcon": "/UI/TutorialHints/Shoot", "recticleIcon": "/UI/TutorialHints/Sight",
                             "instructions": [f"/UI/Tutorial/Card{i}" for i in range(len(TUTORIAL_CARDS))],
                             "robot1": "/TutorialRobots/Robot1", "robot2": "/TutorialRobots/Robot2"}],
               [tutorial_spot(1, -12), tutorial_spot(2, -4), tutorial_spot(3, 4)] + list(ground))


def tutorial_robots():
    return ent("TutorialRobots", None, [
        robot(1, 1, pos=[3, 0, 10], health=30, active=False, look="robot_training.glb",
              death={"nonLevel": True, "onDestroyed": [tm("OnDestroy_Robot1")]}),
        robot(1, 2, pos=[-3, 0, 12], health=30, active=False, look="robot_training.glb",
              death={"nonLevel": True, "onDestroyed": [bind(TM, "TutorialManager", "NextInstruction", len(TUTORIAL_CARDS) - 1)]})])


def tutorial_hints():
    # Each hint sits beside the control it names (the controls' anchors and sizes are in hud.py), so
    # none covers a control, a card or another hint at any screen shape.
    right = (1, 0.5)
    return ent("TutorialHints", [rect((0,0),(1,1),(0,0))], [
        hint("Robot", (0.5,0.58), "Robots to beat"), hint("Timer", (0.25,0.66), "Some levels are timed"),
        hint("Minimap", (1,0.75), "You and the robots", pos=(-12,-128), pivot=right),
        hint("Run", (0.93,0.42), "Hold to run", pos=(-58,0), pivot=right),
        hint("Change", (0.9,0.2), "Gorilla or robot", pos=(55,76), pivot=right),
        hint("Stick", (0.2,0.45), "Steer with the stick"),
        hint("Shoot", (0.9,0.12), "Punch / fire", pos=(-63,88), pivot=right),
        hint("Sight", (0.64,0.48), "The sight locks on")])


def tutorial_messages():
    return ent("TutorialMessages", [rect((0.5,0.3), size=(700,60)),
                                    {"type": "GameTutorial", "MsgPanel": "/UI/TutorialMessages/Panel", "nextMsg": True, "x": 0,
                                     "Instruction": [f"/UI/TutorialMessages/Msg{k}" for k in range(len(TUTORIAL_MESSAGES))]}],
        [ent("Panel", [rect((0,0),(1,1),(0,0)), dict(image("#000000A0"), raycastTarget=False)], active=False)] + [tutorial_message(k, m) for k, m in enumerate(TUTORIAL_MESSAGES)],
        active=False)


def tutorial_cards():
    return ent("Tutorial", [rect((0,0),(1,1),(0,0))], [tutorial_card(i, c) for i, c in enumerate(TUTORIAL_CARDS)])
