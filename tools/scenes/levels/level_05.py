# Level 5.
from kit.arena import flat_arena


def level(n):
    return flat_arena(n, robots=3, soldiers=1, instruction='The depot: three robots wait behind the crates.')
