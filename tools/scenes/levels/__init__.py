# One module per level: each defines level(n), the level's content, objective, spawn and briefing.
import importlib

COUNT = 12


def all_levels():
    return [importlib.import_module(f"levels.level_{n:02d}").level(n) for n in range(1, COUNT + 1)]
