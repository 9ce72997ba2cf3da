# Level 2: the yard. A walled storage yard with crate stacks and a loading dock at its north end;
# two robots close in from the middle of it.
from kit.arena import place
from kit.cover import crate_stack, fence, barrels, crate
from kit.dressing import strew
from kit.enemies import threat
from kit.terrain import block, ground, ramp


def level(n):
    scenery = [ground((90, 90), "meadow", (0, 20)), *fence("Wall", 0, 22, 52, 56),
               block("Dock", 0, 44, 24, 6, 1.2, "stone"), ramp("DockRamp", (0, 36.5), 0, 4.5, 1.2, width=4, deck=True),
               crate_stack("Stack1", -12, 10), crate_stack("Stack2", 13, 18, rot=20), crate_stack("Stack3", -8, 30, rot=-15),
               barrels("Barrels", 18, 32), crate("Loose1", 4, 6), crate("Loose2", -17, 22, rot=30)]
    t = threat(1)
    robots = [((0, 0, 12), dict(t)), ((5, 0, 14), dict(t))]
    scenery.append(strew("meadow", (90, 90), (0, 20), scenery))
    return place(n, "The yard: walls, crate stacks and a loading dock.", "day", scenery, robots, [], spawn=(0, 0, 0))
