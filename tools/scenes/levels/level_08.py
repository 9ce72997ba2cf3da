# Level 8: night patrol. A walled compound at night, lit by lamps along its paths; two guards walk
# the inside of the walls and four robots wait between the huts.
from kit.arena import place
from kit.buildings import beacon, building
from kit.cover import barrels, crate_stack, fence
from kit.dressing import strew
from kit.enemies import threat
from kit.lamps import lamp_row
from kit.terrain import ground


def level(n):
    scenery = [ground((110, 110), "night", (0, 25)), *fence("Wall", 0, 30, 64, 60, gap=8),
               building("HutWest", -16, 30, 8, 6, 3.2, door=90), building("HutEast", 16, 38, 8, 6, 3.2, door=270),
               building("Store", 0, 48, 12, 6, 4.0, kind="townhouse"),
               crate_stack("Stack1", 8, 20), crate_stack("Stack2", -8, 40, rot=25), barrels("Drums", 22, 24),
               *lamp_row("Lamp", [(-5, 4), (5, 4), (-8, 20), (8, 28), (-4, 34), (10, 46), (-20, 46), (22, 14)]),
               beacon("Mast", -26, 0, 54)]
    t = threat(7)
    robots = [((-6, 0, 16), dict(t)), ((10, 0, 24), dict(t)), ((-12, 0, 38), dict(t)), ((6, 0, 42), dict(t))]
    guards = [dict(at=(-26, 8), route=[(-26, 8), (-26, 54), (-10, 54), (-26, 30)], damage=3),
              dict(at=(26, 54), route=[(26, 54), (26, 8), (12, 8), (26, 30)], damage=3)]
    scenery.append(strew("night", (110, 110), (0, 25), scenery))
    return place(n, "Night patrol: a walled compound lit by lamps.", "night", scenery, robots, guards, spawn=(0, 0, -2),
                 hint="Keep to the shadows between the lamps.")
