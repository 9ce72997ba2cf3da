# Level 8.
from kit.arena import flat_arena


def level(n):
    return flat_arena(n, robots=4, soldiers=2, instruction='Night patrol: keep to the shadows.')
