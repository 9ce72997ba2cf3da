# Level 2.
from kit.arena import flat_arena


def level(n):
    return flat_arena(n, robots=2, soldiers=0, instruction='Clear the yard: two robots guard it.')
