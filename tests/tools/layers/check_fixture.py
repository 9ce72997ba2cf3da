#!/usr/bin/env python3
"""Runs the layering check over the fixture tree, where every forbidden include is marked with a
`// forbidden: why` comment (`# forbidden: why` in CMake files), and expects each marked line, and no other, to be reported."""
import os
import re
import subprocess
import sys

checker, fixture = sys.argv[1], sys.argv[2]
planted = set()
for dirpath, _, files in os.walk(os.path.join(fixture, "src")):
    for name in files:
        path = os.path.join(dirpath, name)
        with open(path, encoding="utf-8") as fh:
            for no, line in enumerate(fh, 1):
                if "// forbidden:" in line or "# forbidden:" in line:
                    planted.add(f"{os.path.relpath(path, fixture)}:{no}")

run = subprocess.run([sys.executable, checker, fixture], capture_output=True, text=True)
reported = {m.group(1) for m in re.finditer(r"^(\S+:\d+): ", run.stdout, re.M)}
status = 0
for where in sorted(planted - reported):
    print(f"not reported: {where}")
    status = 1
for where in sorted(reported - planted):
    print(f"reported but allowed: {where}")
    status = 1
if run.returncode != 1:
    print(f"the check exited {run.returncode}, not 1")
    status = 1
if status:
    print(run.stdout + run.stderr)
else:
    print(f"all {len(planted)} planted violations reported")
sys.exit(status)
