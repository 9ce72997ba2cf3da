# Level 5: the depot. Two long warehouses flank a loading road; crate rows and fuel drums give cover,
# three robots wait behind the crates and a guard walks the road.
from kit.arena import place
from kit.buildings import chimney, warehouse
from kit.cover import barrels, crate_stack, sandbags
from kit.dressing import strew
from kit.enemies import threat
from kit.terrain import ground


def level(n):
    scenery = [ground((110, 110), "stone", (0, 20)),
               warehouse("ShedWest", -20, 30, 14, 40), warehouse("ShedEast", 20, 30, 14, 40),
               chimney("Chimney", 0, 62),
               *[crate_stack(f"Row{i}", x, z, rot=r) for i, (x, z, r) in enumerate([(-6, 14, 0), (6, 20, 15), (-5, 28, -10), (5, 36, 5), (-6, 44, 20)], 1)],
               barrels("Fuel1", 9, 10), barrels("Fuel2", -9, 38), sandbags("Bags", 0, 50, length=5)]
    t = threat(4)
    robots = [((-3, 0, 17), dict(t)), ((3, 0, 24), dict(t)), ((-2, 0, 32), dict(t))]
    guards = [dict(at=(0, 40), route=[(0, 40), (2, 52), (-2, 52), (0, 26)], damage=2)]
    scenery.append(strew("stone", (110, 110), (0, 20), scenery))
    return place(n, "The depot: two warehouses and a loading road.", "overcast", scenery, robots, guards, spawn=(0, 0, 0),
                 hint="The robots wait behind the crates.")
