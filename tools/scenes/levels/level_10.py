# Level 10: the last yard before the city. Rows of flat-roofed houses make two streets; a ramp climbs
# to the roofs of the west row, where a guard keeps watch, and the city's towers rise beyond.
from kit.arena import place
from kit.buildings import building, tower
from kit.cover import barrels, crate_stack, sandbags
from kit.dressing import strew
from kit.enemies import threat
from kit.terrain import block, ground, ramp


def level(n):
    houses = [building(f"West{i}", -14, z, 8, 10, 4.0, kind="townhouse", door=90) for i, z in enumerate([12, 24, 36, 48], 1)]
    houses += [building(f"East{i}", 14, z, 8, 10, 4.0 + (i % 2), door=270) for i, z in enumerate([12, 24, 36, 48], 1)]
    scenery = [ground((110, 110), "stone", (0, 25)), *houses,
               # The west row's roofs joined into one walk, reached by a ramp from the street.
               block("RoofWalk", -14, 30, 8, 46, 0.3, base=4.0, color="#5A4A40"),
               ramp("RoofRamp", (-14, -5), 0, 12, 4.3, width=3.0, deck=True),
               crate_stack("Barricade1", 0, 20), sandbags("Barricade2", 2, 34, length=5), barrels("Drums", -4, 44),
               *[tower(f"City{i}", x, 78, 8, h, kind="city") for i, (x, h) in enumerate([(-24, 22), (-8, 30), (10, 26), (26, 34)], 1)]]
    t = threat(8)
    robots = [((-3, 0, 14), dict(t)), ((4, 0, 22), dict(t)), ((-4, 0, 30), dict(t)), ((3, 0, 40), dict(t)), ((24, 0, 30), dict(t))]
    guards = [dict(at=(0, 46), route=[(0, 46), (0, 8), (4, 8), (4, 46)], damage=3),
              dict(at=(-14, 44), y=4.3, route=[(-14, 44), (-14, 14), (-12, 14), (-12, 44)], damage=3)]
    scenery.append(strew("stone", (110, 110), (0, 25), scenery))
    return place(n, "The last yard before the city: streets and rooftops.", "overcast", scenery, robots, guards, spawn=(0, 0, 0),
                 hint="A guard keeps watch from the roofs.")
