# A level's description as the level scene needs it: what it holds, where the hero starts, what wins it.
from kit.enemies import robot, soldier, nav_surface


def level(content, objective, spawn, instruction, timed=False, seconds=0):
    """content: the level's entities (under /Levels/Level<n>); objective: the kills (and other
    objectives) that win it; spawn: where the hero starts; timed/seconds: the countdown."""
    return {"content": content, "objective": objective, "spawn": spawn, "instruction": instruction,
            "timed": timed, "seconds": seconds}


def flat_arena(n, robots, soldiers, instruction, timed=False, seconds=0):
    # Robots in a row ahead of the spawn, soldiers walking squares behind them, on the shared ground.
    content = [robot(n, k) for k in range(1, robots + 1)]
    if soldiers:
        content.append(nav_surface())
        for k in range(1, soldiers + 1):
            content += soldier(n, k, ((k - 2) * 9.0, 24 + n))
    return level(content, robots + soldiers, [0, 0, n * 1.0], instruction, timed, seconds)
