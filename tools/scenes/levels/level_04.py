# Level 4.
from kit.arena import flat_arena


def level(n):
    return flat_arena(n, robots=2, soldiers=0, instruction='Turn into the robot and shoot your way through.')
