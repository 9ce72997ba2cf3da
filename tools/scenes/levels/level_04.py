# Level 4: the ridge. A long wooded ridge crosses the valley, a grassy slope up its south face; two
# robots hold its foot and a guard walks its crest.
from kit.arena import place
from kit.cover import rock, tree
from kit.dressing import strew
from kit.enemies import threat
from kit.terrain import block, ground, ramp


def level(n):
    scenery = [ground((110, 110), "meadow", (0, 15)),
               block("Ridge", 0, 36, 64, 12, 3.0, "meadow"),
               # Its whole south face is a grassy slope: the crest can be climbed and seen from anywhere below.
               ramp("Slope", (0, 20), 0, 10, 3.0, width=64, look="meadow"),
               *[tree(f"Tree{i}", x, z, 2.2) for i, (x, z) in enumerate([(-30, 10), (-26, 16), (28, 12), (30, 17), (-6, 14), (8, 8)], 1)],
               *[tree(f"CrestTree{i}", x, 39, 2.0, y=3.0) for i, x in enumerate([-24, -8, 12, 26], 1)],
               rock("Rock1", -10, 10, 2.2), rock("Rock2", 12, 6, 1.8, rot=60), rock("Rock3", 2, 38, 1.6, y=3.0)]
    t = threat(3)
    robots = [((-8, 0, 16), dict(t)), ((10, 0, 18), dict(t))]
    guards = [dict(at=(-14, 33), y=3.0, route=[(-14, 33), (16, 33), (16, 36), (-14, 36)], damage=2)]
    scenery.append(strew("meadow", (110, 110), (0, 15), scenery))
    return place(n, "The ridge: a wooded crest across the valley.", "day", scenery, robots, guards, spawn=(0, 0, 0),
                 hint="Turn into the robot and shoot your way up.")
