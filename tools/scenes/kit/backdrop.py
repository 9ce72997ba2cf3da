# The world behind the entry screen and the main menu: a clearing at the edge of a wood, the camp's
# crates and barrels around it, so the game opens onto its own world rather than an empty horizon.
# The trees keep to the sides, leaving the sky behind the title clear.
from kit.cover import barrels, crate, crate_stack, rock, tree
from kit.terrain import ground


def backdrop():
    return [ground(size=(200, 200), center=(0, 80)),
            crate_stack("Crates", -6.5, 5, rot=20), crate("Crate", 5.6, 3.2, size=1.2, rot=-25), barrels("Barrels", 6.8, 6),
            rock("RockLeft", -12, 18, size=3.0, rot=30), rock("RockRight", 11, 20, size=2.6, rot=-60), rock("Pebble", 3.8, 9, size=1.0),
            tree("Tree1", -20, 40, size=4.0), tree("Tree2", -28, 52, size=4.5), tree("Tree3", -40, 60, size=5.0),
            tree("Tree4", 21, 44, size=4.5), tree("Tree5", 30, 56, size=4.0), tree("Tree6", 42, 50, size=5.0),
            tree("Tree7", -52, 78, size=5.5), tree("Tree8", 56, 72, size=5.5), tree("Tree9", -16, 30, size=3.0)]
