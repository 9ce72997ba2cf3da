# Main menu with exit dialog, consent prompt and rate prompt.
from kit.scene import ent, bind, camera
from kit.ui import rect, text, button, canvas, panel, load_failed_panel, options_panel, options_menu
from kit.visuals import model, world_dressing


def consent():
    return ent("Consent", [rect((0,0),(1,1),(0,0)), {"type": "ConsentScript"}], [
        panel("Panel", [
            ent("Question", [rect((0.5,0.7), size=(1000,160)), text("We use your data to show ads that fit you. Do you agree?", 32)]),
            button("Yes", "Yes", [bind("/UI/Consent", "ConsentScript", "Yes")], pos=(-150, -40)),
            button("No", "No", [bind("/UI/Consent", "ConsentScript", "No")], pos=(150, -40)),
            button("Privacy", "Privacy policy", [bind("/UI/Consent", "ConsentScript", "openPrivacyPolicy")], pos=(-150, -140)),
            button("Terms", "Terms", [bind("/UI/Consent", "ConsentScript", "openTermPolicy")], pos=(150, -140)),
        ]),
    ])


def exit_dialog():
    return panel("ExitDialog", [
        ent("Question", [rect((0.5,0.8), size=(800,80)), text("Leave the game?", 40)]),
        button("AdsImage", "", [bind("/UI/ExitDialog", "ExitDialog", "OnAdsButtonClick")], size=(480,240), pos=(0, 40), color="#FFFFFF"),
        button("Quit", "Quit", [bind("/Menu", "MainMenu", "OnClick_Exit")], pos=(-150, -170)),
        button("Stay", "Stay", [bind("/UI/ExitDialog", "ActiveSwitch", "Hide")], pos=(150, -170)),
    ], extra=[{"type": "ExitDialog", "_adsImage": "/UI/ExitDialog/AdsImage", "adsArray": [
        {"_image": "", "_url": "https://example.com/games/jungle-run", "BundleId": "com.example.junglerun"},
        {"_image": "", "_url": "https://example.com/games/steel-city", "BundleId": "com.example.steelcity"}]}])


def rate_panel():
    return panel("RatePanel", [
        ent("Question", [rect((0.5,0.7), size=(900,80)), text("Enjoying the game? Rate it!", 40)]),
        button("RateNow", "Rate now", [bind("/Rating", "RatingDialog", "eventHandler", "yes")], pos=(-270, -60)),
        button("Later", "Later", [bind("/Rating", "RatingDialog", "eventHandler", "later")], pos=(0, -60)),
        button("No", "No", [bind("/Rating", "RatingDialog", "eventHandler", "no")], pos=(270, -60)),
    ])


def build():
    return [
        camera((0, 1.6, -5)), *world_dressing(),
        ent("Hero", [{"type": "Animator", "controller": "gorilla.json", "moveTransform": False}], model("gorilla.glb"), pos=[-2.6, 0, 0], rot=[0, 150, 0]),
        ent("Mech", [{"type": "Animator", "controller": "robot.json", "moveTransform": False}], model("robot.glb"), pos=[2.6, 0, 0], rot=[0, 210, 0]),
        ent("Menu", [{"type": "MainMenu", "ExitDialog": "/UI/ExitDialog", "RateUs": "/UI/RatePanel"},
                     {"type": "LoadFailedNotice", "panel": "/UI/LoadFailed"}]),
        ent("Rating", [{"type": "RatingDialog", "RateUsDilog": "/UI/RatePanel"}]),
        options_menu(),
        canvas([
            ent("Title", [rect((0.5,0.8), size=(900,120)), text("IRONBACK", 72)]),
            button("Play", "Play", [bind("/Menu", "MainMenu", "OnClick_Play")], pos=(0, 60)),
            button("OptionsButton", "Options", [bind("/Options", "OptionsMenu", "Show")], pos=(0, -20)),
            button("MoreGames", "More games", [bind("/Menu", "MainMenu", "OnClick_MoreGames")], pos=(0, -100)),
            button("PrivacyPolicy", "Privacy policy", [bind("/Menu", "MainMenu", "OnClick_PrivacyPolicy")], pos=(0, -180)),
            button("Exit", "Exit", [bind("/UI/ExitDialog", "ActiveSwitch", "Show")], pos=(0, -260)),
            consent(),
            exit_dialog(),
            rate_panel(),
            options_panel("/Options"),
            load_failed_panel(),
        ]),
    ]
