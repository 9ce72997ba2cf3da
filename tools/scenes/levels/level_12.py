# Level 12.
from kit.arena import flat_arena


def level(n):
    return flat_arena(n, robots=6, soldiers=3, instruction='The tower: six robots, four minutes.', timed=True, seconds=240)
