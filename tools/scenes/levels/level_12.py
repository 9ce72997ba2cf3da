# Level 12: the tower, against the clock at nightfall. A stepped tower rises from the square in three
# tiers joined by ramps, a beacon on its top; robots hold every tier and guards walk its foot.
from kit.arena import place
from kit.buildings import beacon
from kit.cover import barrels, crate_stack, sandbags
from kit.enemies import threat
from kit.lamps import lamp_row
from kit.terrain import block, ground, ramp


def level(n):
    scenery = [ground((110, 110), "#4A4A50", (0, 25)),
               block("Tier1", 0, 36, 28, 24, 3.0, "#5A5A64"), ramp("Ramp1", (0, 16), 0, 8, 3.0, width=4),
               block("Tier2", 0, 40, 20, 16, 3.0, "#64646E", base=3.0), ramp("Ramp2", (6, 24.5), 0, 7.5, 3.0, width=3.5, base=3.0),
               block("Tier3", 0, 44, 8, 6, 3.0, "#6E6E78", base=6.0), ramp("Ramp3", (-2, 33), 0, 8, 3.0, width=3, base=6.0),
               beacon("Beacon", 3, 9.0, 46),
               crate_stack("Stack1", -14, 12), crate_stack("Stack2", 16, 14, rot=30), sandbags("Bags", 0, 10, length=5),
               barrels("Drums", -20, 40),
               *lamp_row("Lamp", [(-18, 22), (18, 22), (-18, 50), (18, 50), (-4, 15), (4, 15)])]
    t = threat(10)
    robots = [((-6, 0, 14), dict(t)), ((8, 0, 18), dict(t)), ((-8, 3.0, 28), dict(t)), ((12, 3.0, 44), dict(t)),
              ((-4, 6.0, 37), dict(t)), ((1, 9.0, 44), dict(t))]
    guards = [dict(at=(-18, 20), route=[(-18, 20), (-18, 52), (18, 52), (18, 20)], damage=4),
              dict(at=(18, 52), route=[(18, 52), (18, 20), (-18, 20), (-18, 52)], damage=4),
              dict(at=(-12, 44), y=3.0, route=[(-12, 44), (-12, 27), (12, 27), (12, 44)], damage=4)]
    return place(n, "The tower: three tiers at nightfall, and the clock runs.", "dusk", scenery, robots, guards, spawn=(0, 0, 0), seconds=240)
