#!/usr/bin/env python3
# Writes the game's scenes (assets/scenes/*.json) from the layouts in this folder: the shared kits in
# kit/, one module per screen in screens/ and one per level in levels/. The scene files are kept in
# the repository as written; run this after changing a layout:  python3 tools/scenes/generate.py
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # nothing written beside the layouts

from kit import scene  # noqa: E402
from screens import entry, gameplay, level_select, main_menu  # noqa: E402

# Into assets/scenes, or into the folder given as the one argument (the drift test compares the two).
scene.OUT_DIR = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "scenes")

scene.write("Entry", entry.build())
scene.write("MainMenu", main_menu.build())
scene.write("LevelSelect", level_select.build())
scene.write("GamePlay", gameplay.build())
