# Level 4: the ridge. A long wooded ridge crosses the valley; two robots hold its foot and a guard
# walks its crest, where only the robot form's gun reaches him from below.
from kit.arena import place
from kit.cover import rock, tree
from kit.enemies import threat
from kit.terrain import block, ground, ramp


def level(n):
    scenery = [ground((110, 110), "#557A36", (0, 15)),
               block("Ridge", 0, 34, 64, 12, 4.0, "#5E6E3A"),
               ramp("PathWest", (-20, 18), 0, 10, 4.0, width=4, color="#7A6A48"),
               ramp("PathEast", (18, 18), 0, 10, 4.0, width=4, color="#7A6A48"),
               *[tree(f"Tree{i}", x, z, 2.2) for i, (x, z) in enumerate([(-30, 10), (-26, 20), (28, 12), (30, 22), (-6, 22), (8, 24)], 1)],
               *[tree(f"CrestTree{i}", x, 37, 2.0, y=4.0) for i, x in enumerate([-24, -8, 12, 26], 1)],
               rock("Rock1", -10, 10, 2.2), rock("Rock2", 12, 8, 1.8, rot=60), rock("Rock3", 2, 36, 1.6, y=4.0)]
    t = threat(3)
    robots = [((-8, 0, 16), dict(t)), ((10, 0, 18), dict(t))]
    guards = [dict(at=(-14, 32), y=4.0, route=[(-14, 32), (16, 32), (16, 36), (-14, 36)], damage=2)]
    return place(n, "The ridge: a wooded crest across the valley.", "day", scenery, robots, guards, spawn=(0, 0, 0),
                 hint="Turn into the robot and shoot your way up.")
