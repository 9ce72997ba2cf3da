# Level 11: the city gate. The city wall crosses the field with one gate between two towers; guards
# stand before it, robots hold the approach and the square behind.
from kit.arena import place
from kit.buildings import building, rampart, tower
from kit.cover import crate_stack, sandbags
from kit.dressing import strew
from kit.enemies import threat
from kit.terrain import ground


def level(n):
    scenery = [ground((110, 110), "meadow", (0, 25)),
               rampart("WallWest", -31, 34, 54, 3, 7.0), rampart("WallEast", 31, 34, 54, 3, 7.0),
               tower("GateTowerWest", -7, 34, 5, 11), tower("GateTowerEast", 7, 34, 5, 11),
               rampart("Lintel", 0, 34, 9, 3, 2.0, base=6.0),
               sandbags("BagsWest", -6, 26, length=4), sandbags("BagsEast", 6, 26, length=4),
               crate_stack("Stack1", -14, 14), crate_stack("Stack2", 14, 18, rot=20),
               building("HouseWest", -16, 50, 10, 8, 5.0), building("HouseEast", 16, 52, 10, 8, 6.0, kind="townhouse"),
               crate_stack("Market1", -4, 48), crate_stack("Market2", 6, 56, rot=40)]
    t = threat(8)
    robots = [((-8, 0, 16), dict(t)), ((8, 0, 22), dict(t)), ((-3, 0, 44), dict(t)), ((4, 0, 50), dict(t)), ((-8, 0, 58), dict(t))]
    guards = [dict(at=(-3, 29), route=[(-3, 29), (-3, 24), (-10, 24), (-10, 29)], damage=4),
              dict(at=(3, 29), route=[(3, 29), (3, 24), (10, 24), (10, 29)], damage=4),
              dict(at=(0, 42), route=[(0, 42), (10, 46), (0, 60), (-10, 46)], damage=4)]
    scenery.append(strew("meadow", (110, 110), (0, 25), scenery))
    return place(n, "The city gate: a wall, two towers and one way in.", "day", scenery, robots, guards, spawn=(0, 0, 0),
                 hint="Guards stand before the gate.")
