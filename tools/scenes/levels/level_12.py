# Level 12: the tower, against the clock at nightfall. A stepped tower rises from the square in two
# tiers joined by ramps, under a spire with a beacon; robots hold every tier and guards walk its foot.
from kit.arena import place
from kit.buildings import beacon, tower
from kit.cover import barrels, crate_stack, sandbags
from kit.dressing import strew
from kit.enemies import threat
from kit.lamps import lamp_row
from kit.terrain import block, ground, ramp


def level(n):
    scenery = [ground((110, 110), "stone", (0, 25)),
               block("Tier1", 0, 36, 28, 24, 3.0, "stone"), ramp("Ramp1", (0, 16), 0, 8, 3.0, width=5, deck=True),
               block("Tier2", 0, 42, 16, 12, 3.0, "stone", base=3.0), ramp("Ramp2", (-6, 28), 0, 8, 3.0, width=4, base=3.0, deck=True),
               tower("Spire", 3, 45, 4, 10), beacon("Beacon", 3, 11.0, 45),
               crate_stack("Stack1", -14, 12), crate_stack("Stack2", 16, 14, rot=30), sandbags("Bags", 0, 10, length=5),
               barrels("Drums", -20, 40),
               *lamp_row("Lamp", [(-18, 22), (18, 22), (-18, 50), (18, 50), (-5, 15), (5, 15)])]
    t = threat(8)
    robots = [((-6, 0, 14), dict(t)), ((8, 0, 18), dict(t)), ((-10, 3.0, 30), dict(t)), ((11, 3.0, 44), dict(t)),
              ((-4, 6.0, 40), dict(t)), ((4, 6.0, 39), dict(t))]
    guards = [dict(at=(-18, 20), route=[(-18, 20), (-18, 52), (18, 52), (18, 20)], damage=2),
              dict(at=(18, 52), route=[(18, 52), (18, 20), (-18, 20), (-18, 52)], damage=2),
              dict(at=(11, 27), y=3.0, route=[(11, 27), (11, 45), (-11, 45), (-11, 34)], damage=2)]
    scenery.append(strew("stone", (110, 110), (0, 25), scenery))
    return place(n, "The tower: two tiers and a spire at nightfall, and the clock runs.", "dusk", scenery, robots, guards, spawn=(0, 0, 0), seconds=240)
