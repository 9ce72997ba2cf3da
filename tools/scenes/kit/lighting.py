# A level's light and sky, by time of day: the first enabled sun and sky of the scene are the ones
# drawn, and each level's own sit in its content (inactive until the level starts).
from kit.scene import ent

PRESETS = {
    "day": {"sun": {"color": "#FFF6E8", "intensity": 1.0, "ambient": "#5A6070"}, "pitch": 50, "yaw": -30,
            "sky": {"skyTop": "#4A7ACC", "skyHorizon": "#B4CCE6", "skyBottom": "#5C5C56", "fogColor": "#B4CCE6", "fogStart": 50, "fogEnd": 170}},
    "overcast": {"sun": {"color": "#E8ECF0", "intensity": 0.7, "ambient": "#646A74"}, "pitch": 60, "yaw": 20,
                 "sky": {"skyTop": "#7A8490", "skyHorizon": "#B0B4B8", "skyBottom": "#5A5A58", "fogColor": "#A8ACB0", "fogStart": 30, "fogEnd": 130}},
    "dusk": {"sun": {"color": "#FFB070", "intensity": 0.8, "ambient": "#4A4060"}, "pitch": 14, "yaw": 60,
             "sky": {"skyTop": "#2A3A70", "skyHorizon": "#F09060", "skyBottom": "#3A3030", "fogColor": "#B07060", "fogStart": 40, "fogEnd": 150}},
    "night": {"sun": {"color": "#8AA0FF", "intensity": 0.22, "ambient": "#141A2C"}, "pitch": 55, "yaw": 140,
              "sky": {"skyTop": "#02040C", "skyHorizon": "#101830", "skyBottom": "#05060A", "fogColor": "#0A1020", "fogStart": 20, "fogEnd": 90}},
}


def lighting(preset):
    p = PRESETS[preset]
    return [ent("Sun", [dict({"type": "Light", "shadows": True}, **p["sun"])], rot=[p["pitch"], p["yaw"], 0]),
            ent("Sky", [dict({"type": "Atmosphere"}, **p["sky"])])]
