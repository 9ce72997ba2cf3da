# Level 9.
from kit.arena import flat_arena


def level(n):
    return flat_arena(n, robots=4, soldiers=0, instruction='Storm the factory: knock down 4 robots in three minutes.', timed=True, seconds=180)
