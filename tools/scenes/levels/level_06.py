# Level 6.
from kit.arena import flat_arena


def level(n):
    return flat_arena(n, robots=3, soldiers=0, instruction='A quick one: 90 seconds for three robots.', timed=True, seconds=90)
