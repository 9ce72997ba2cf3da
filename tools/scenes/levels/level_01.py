# Level 1.
from kit.arena import flat_arena


def level(n):
    d = flat_arena(n, robots=1, soldiers=0, instruction='Your first fight: knock the robot down, and try each control the strip below asks for.')
    # The tutorial's message strip, whose last message completes one objective: the level is won
    # once its robot is down and the strip's controls were all tried.
    d["objective"] += 1
    return d
