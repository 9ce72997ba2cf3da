# Main menu with exit dialog, consent prompt and rate prompt.
from kit.scene import ent, bind, camera
from kit.ui import title, menu_music, rect, image, text, button, canvas, panel, load_failed_panel, options_panel, options_menu
from kit.visuals import model, world_dressing
from kit.backdrop import backdrop


# The dialogs sit in a box of their own below the title, over the dimmed menu.
DIALOG_Y = 0.41
BOX = "#1C2A3AFF"


def box(size):
    return ent("Box", [rect((0.5,DIALOG_Y), size=size), dict(image(BOX), raycastTarget=False)])


def at(dy):  # a position from the dialog box's centre, in the panel's (screen-centred) coordinates
    return round((DIALOG_Y - 0.5) * 720 + dy)


def consent():
    return ent("Consent", [rect((0,0),(1,1),(0,0), whole=True), {"type": "ConsentScript"}], [
        panel("Panel", [
            box((940, 360)),
            ent("Question", [rect((0.5,0.5), size=(880,100), pos=(0, at(110))), text("We use your data to show ads that fit you. Do you agree?", 30)]),
            button("Yes", "Yes", [bind("/UI/Consent", "ConsentScript", "Yes")], pos=(-150, at(10))),
            button("No", "No", [bind("/UI/Consent", "ConsentScript", "No")], pos=(150, at(10))),
            button("Privacy", "Privacy policy", [bind("/UI/Consent", "ConsentScript", "openPrivacyPolicy")], pos=(-150, at(-100))),
            button("Terms", "Terms", [bind("/UI/Consent", "ConsentScript", "openTermPolicy")], pos=(150, at(-100))),
        ]),
    ])


def exit_dialog():
    return panel("ExitDialog", [
        box((760, 400)),
        ent("Question", [rect((0.5,0.5), size=(700,60), pos=(0, at(160))), text("Leave the game?", 40)]),
        button("AdsImage", "", [bind("/UI/ExitDialog", "ExitDialog", "OnAdsButtonClick")], size=(220,220), pos=(0, at(20)), color="#FFFFFF"),
        button("Quit", "Quit", [bind("/Menu", "MainMenu", "OnClick_Exit")], pos=(-150, at(-145))),
        button("Stay", "Stay", [bind("/UI/ExitDialog", "ActiveSwitch", "Hide")], pos=(150, at(-145))),
    ], extra=[{"type": "ExitDialog", "_adsImage": "/UI/ExitDialog/AdsImage", "adsArray": [
        {"_image": "promo_jungle.png", "_url": "https://example.com/games/jungle-run", "BundleId": "com.example.junglerun"},
        {"_image": "promo_city.png", "_url": "https://example.com/games/steel-city", "BundleId": "com.example.steelcity"}]}])


def rate_panel():
    return panel("RatePanel", [
        box((900, 260)),
        ent("Question", [rect((0.5,0.5), size=(840,70), pos=(0, at(60))), text("Enjoying the game? Rate it!", 40)]),
        button("RateNow", "Rate now", [bind("/Rating", "RatingDialog", "eventHandler", "yes")], pos=(-270, at(-50))),
        button("Later", "Later", [bind("/Rating", "RatingDialog", "eventHandler", "later")], pos=(0, at(-50))),
        button("No", "No", [bind("/Rating", "RatingDialog", "eventHandler", "no")], pos=(270, at(-50))),
    ])


def build():
    return [
        menu_music(),
        camera((0, 1.6, -5)), *world_dressing(), *backdrop(),
        ent("Hero", [{"type": "Animator", "controller": "gorilla.json", "moveTransform": False}], model("gorilla.glb"), pos=[-2.6, 0, 0], rot=[0, 150, 0]),
        ent("Mech", [{"type": "Animator", "controller": "robot.json", "moveTransform": False}], model("robot.glb"), pos=[2.6, 0, 0], rot=[0, 210, 0]),
        ent("Menu", [{"type": "MainMenu", "ExitDialog": "/UI/ExitDialog", "RateUs": "/UI/RatePanel"},
                     {"type": "LoadFailedNotice", "panel": "/UI/LoadFailed"}]),
        ent("Rating", [{"type": "RatingDialog", "RateUsDilog": "/UI/RatePanel"}]),
        options_menu(),
        canvas([
            title("IRONBACK", (0.5,0.8)),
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
