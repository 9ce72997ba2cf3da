# Level 7: the bridge. A river runs across the valley from west to east; the hero starts on the south
# bank, one robot holds the bridge, three wait on the far bank and a guard walks along its edge at
# dusk.
from kit.arena import place
from kit.buildings import beacon, bridge, building
from kit.cover import crate_stack, rock, sandbags, tree
from kit.dressing import strew
from kit.enemies import threat
from kit.scene import ent
from kit.terrain import river


def level(n):
    # Laid out along z and turned a quarter round, so the river runs along x at z = 20.
    water = ent("River", None, [*river(0, 14, 3.0, length=120), bridge("Bridge", 0, 0, 14, width=6)], pos=[0, 0, 20], rot=[0, 90, 0])
    scenery = [water, sandbags("BagsSouth", -4, 10), sandbags("BagsNorth", 4, 31),
               crate_stack("Stack1", 10, 38), crate_stack("Stack2", -12, 44, rot=30), building("Tollhouse", -16, 52, 6, 6, 3.5, door=90),
               rock("Rock1", -18, 6, 2.0), rock("Rock2", 16, 8, 2.2), tree("Tree1", -24, 4, 2.4), tree("Tree2", 22, 40, 2.2),
               beacon("Lantern", 4, 0, 29, color="#FFD080", glow="#C09040")]
    t = threat(6)
    robots = [((0, 0, 20), dict(t)), ((6, 0, 34), dict(t)), ((-8, 0, 38), dict(t)), ((10, 0, 46), dict(t))]
    guards = [dict(at=(-14, 31), route=[(-14, 31), (14, 31), (14, 35), (-14, 35)], damage=3)]
    scenery.append(strew("meadow", (110, 110), (0, 20), scenery))
    return place(n, "The bridge: a river at dusk and one way across.", "dusk", scenery, robots, guards, spawn=(0, 0, 0),
                 hint="Cross it and clear the far bank.")
