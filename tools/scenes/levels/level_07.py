# Level 7.
from kit.arena import flat_arena


def level(n):
    return flat_arena(n, robots=4, soldiers=1, instruction='Four robots on the bridge.')
