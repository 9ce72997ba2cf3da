# Level 3.
from kit.arena import flat_arena


def level(n):
    return flat_arena(n, robots=3, soldiers=0, instruction='Beat the clock: three robots in 125 seconds.', timed=True, seconds=125)
