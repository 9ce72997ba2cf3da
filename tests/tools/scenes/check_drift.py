#!/usr/bin/env python3
"""The committed scenes are what the scene generator writes: runs it into a temporary folder and
compares file by file with assets/scenes, and checks that the scene list names only generated
scenes. First it makes sure the comparison itself sees a planted drift (a changed file, a file the
generator no longer writes, a listed scene it does not write)."""
import difflib
import json
import os
import shutil
import subprocess
import sys
import tempfile

generator, committed = sys.argv[1], sys.argv[2]
# Written by hand, not by the generator.
HAND_WRITTEN = {"list.json"}


def drift(generated, kept):
    """One line per file that differs between the generated folder and the kept one."""
    out = []
    made = set(os.listdir(generated))
    if not made:
        out.append("the generator wrote nothing into the folder it was given")
    for name in sorted(made):
        mine = os.path.join(kept, name)
        if not os.path.exists(mine):
            out.append(f"{name}: generated but not committed")
            continue
        with open(os.path.join(generated, name)) as a, open(mine) as b:
            new, old = a.readlines(), b.readlines()
        if new != old:
            diff = list(difflib.unified_diff(old, new, f"committed/{name}", f"generated/{name}", n=1))
            out.append(f"{name}: differs from the generator's output\n" + "".join(diff[:40]))
    for name in sorted(set(os.listdir(kept)) - made - HAND_WRITTEN):
        if name.endswith(".json"):
            out.append(f"{name}: committed but no longer generated")
    listed = os.path.join(kept, "list.json")
    if os.path.exists(listed):
        with open(listed) as f:
            for scene in json.load(f).get("scenes", []):
                if f"{scene}.json" not in made:
                    out.append(f"list.json: names {scene}, which the generator does not write")
    return out


with tempfile.TemporaryDirectory() as tmp:
    generated = os.path.join(tmp, "generated")
    os.mkdir(generated)
    run = subprocess.run([sys.executable, generator, generated], capture_output=True, text=True)
    if run.returncode != 0:
        print(f"the generator failed ({run.returncode}):\n{run.stdout}{run.stderr}")
        sys.exit(1)

    # The comparison must see a planted drift: one scene edited, one the generator dropped.
    planted = os.path.join(tmp, "planted")
    shutil.copytree(generated, planted)
    names = sorted(os.listdir(generated))
    if names:
        with open(os.path.join(planted, names[0]), "a") as f:
            f.write(" ")
        with open(os.path.join(planted, "Dropped.json"), "w") as f:
            f.write("{}\n")
        with open(os.path.join(planted, "list.json"), "w") as f:
            json.dump({"scenes": ["Dropped"]}, f)
        seen = drift(generated, planted)
        wanted = [names[0], "Dropped.json", "list.json"]
        if not all(any(s.startswith(w) for s in seen) for w in wanted):
            print("the comparison missed a planted drift:\n" + "\n".join(seen))
            sys.exit(1)

    problems = drift(generated, committed)
    for p in problems:
        print(p)
    if problems:
        print("the committed scenes differ from tools/scenes/generate.py: run it and commit the result")
        sys.exit(1)
    print(f"{len(names)} scenes match the generator")
