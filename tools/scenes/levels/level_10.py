# Level 10.
from kit.arena import flat_arena


def level(n):
    return flat_arena(n, robots=5, soldiers=2, instruction='The last yard before the city.')
