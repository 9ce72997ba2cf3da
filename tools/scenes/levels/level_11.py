# Level 11.
from kit.arena import flat_arena


def level(n):
    return flat_arena(n, robots=5, soldiers=2, instruction='The city gate.')
