# Level 1: the training yard. The tutorial walks the hero from the yard's south end through three
# rings to two training robots; then the level's one robot stands its ground at the north end while
# the message strip teaches the controls.
from kit import arena
from kit.briefing import briefing
from kit.buildings import flagpole
from kit.cover import crate, crate_stack, fence, barrels
from kit.enemies import nav_surface, robot
from kit.lighting import lighting
from kit.dressing import strew
from kit.terrain import ground


def training_ground():
    """The yard itself, with its light: under the tutorial while it runs, and in the level after it."""
    yard = [ground((56, 84), "meadow", (0, 6)), *fence("Fence", 0, 6, 48, 76),
            crate_stack("StackWest", -14, -8), crate_stack("StackEast", 14, 2, rot=30), crate("Crate", -10, 18),
            barrels("Barrels", 12, 24), flagpole("Flagpole", 0, 42)]
    return lighting("day") + yard + [strew("meadow", (56, 84), (0, 6), yard, every=9.0)]


def level(n):
    robots = [robot(n, 1, pos=[0, 0, 26])]
    # The tutorial's message strip completes one objective more: the level is won once its robot is
    # down and the strip's controls were all tried.
    text = briefing("Training yard: your first fight.", len(robots), 0,
                    hint="Then try each control the strip below asks for.")
    return arena.level(training_ground() + [nav_surface()] + robots, len(robots) + 1, [0, 0, 1], text)
