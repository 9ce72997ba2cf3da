# A level's light and sky, by time of day: the first enabled sun and sky of the scene are the ones
# drawn, and each level's own sit in its content (inactive until the level starts). Day, dusk and
# night are the renderer's own presets; an overcast sky is written out field by field.
from kit.scene import ent

RENDERER_PRESETS = ("day", "dusk", "night")

PRESETS = {
    "overcast": {"sun": {"color": "#E8ECF0", "intensity": 0.7, "ambient": "#646A74"}, "pitch": 60, "yaw": 20,
                 "sky": {"skyTop": "#7A8490", "skyHorizon": "#B0B4B8", "skyBottom": "#5A5A58", "fogColor": "#A8ACB0", "fogStart": 30, "fogEnd": 130}},
}


def lighting(preset):
    if preset in RENDERER_PRESETS:
        return [ent("Sun", [{"type": "Light", "kind": "directional", "shadows": True}], rot=[50, -30, 0]),
                ent("Sky", [{"type": "Atmosphere", "preset": preset}])]
    p = PRESETS[preset]
    return [ent("Sun", [dict({"type": "Light", "kind": "directional", "shadows": True}, **p["sun"])], rot=[p["pitch"], p["yaw"], 0]),
            ent("Sky", [dict({"type": "Atmosphere"}, **p["sky"])])]
