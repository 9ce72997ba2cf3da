# A level's description as the level scene needs it: what it holds, where the hero starts, what wins it.
from kit.briefing import briefing
from kit.enemies import nav_surface, robot, soldier
from kit.lighting import lighting
from kit.scene import ent
from kit.terrain import ground
from kit.visuals import part


def level(content, objective, spawn, instruction, timed=False, seconds=0, spawn_rot=None):
    """content: the level's entities (under /Levels/Level<n>); objective: the kills (and other
    objectives) that win it; spawn: where the hero starts, facing spawn_rot; timed/seconds: the
    countdown."""
    return {"content": content, "objective": objective, "spawn": spawn, "instruction": instruction,
            "timed": timed, "seconds": seconds, "spawn_rot": spawn_rot}


def place(n, name, preset, scenery, robots, soldiers, spawn, seconds=0, hint="", spawn_yaw=0, extra_objectives=0):
    """A level built as a place: its light, its scenery (ground, cover, buildings, lamps), its
    walkable surface and its enemies. robots: (pos, ai fields) pairs; soldiers: keyword dicts for
    kit.enemies.soldier. The briefing's numbers are counted from the enemies placed here."""
    content = lighting(preset) + scenery + [nav_surface()]
    content += [robot(n, k, pos=list(pos), ai=ai, health=ai.pop("health", 100) if ai else 100)
                for k, (pos, ai) in enumerate(robots, 1)]
    for k, s in enumerate(soldiers, 1):
        content += soldier(n, k, **s)
    text = briefing(name, len(robots), len(soldiers), seconds, hint)
    return level(content, len(robots) + len(soldiers) + extra_objectives, list(spawn), text, bool(seconds), seconds,
                 [0, spawn_yaw, 0] if spawn_yaw else None)


# Flat arenas differ by their light alone: level 6 lies under grey cloud.
FLAT_LIGHT = {6: "overcast"}


def flat_arena(n, robots, soldiers, instruction, timed=False, seconds=0):
    # Robots in a row ahead of the spawn, soldiers walking squares behind them, on a flat field of
    # the level's own with a few crates on it, in a light of its own.
    content = lighting(FLAT_LIGHT.get(n, "day")) + [ground((200, 200)),
        ent("Props", None, [part(f"Crate{i}", "box", "#8A6A40", ((i % 4) * 7 - 10, 0.75, (i // 4) * 9 + 6), (1.5, 1.5, 1.5)) for i in range(8)])]
    content += [robot(n, k) for k in range(1, robots + 1)]
    if soldiers:
        content.append(nav_surface())
        for k in range(1, soldiers + 1):
            content += soldier(n, k, ((k - 2) * 9.0, 24 + n))
    return level(content, robots + soldiers, [0, 0, n * 1.0], instruction, timed, seconds)
