#!/usr/bin/env python3
"""A generator run with --update (as every build runs it) writes all its files into an empty folder,
writes a deleted one again, and leaves the folder alone when nothing is missing."""
import os
import subprocess
import sys
import tempfile

tool, ext = sys.argv[1], sys.argv[2]


def run(out):
    r = subprocess.run([tool, "--quiet", "--update", "--out", out], capture_output=True, text=True)
    if r.returncode != 0:
        sys.exit(f"{tool} --update failed ({r.returncode}): {r.stdout}{r.stderr}")


def stamps(out):
    return {n: os.stat(os.path.join(out, n)).st_mtime_ns for n in os.listdir(out)}


with tempfile.TemporaryDirectory() as out:
    run(out)
    first = stamps(out)
    if not first or any(not n.endswith(ext) for n in first):
        sys.exit(f"expected {ext} files, got {sorted(first)}")
    run(out)
    if stamps(out) != first:
        sys.exit("files were written again although none was missing")
    for gone in (min(first), max(first)):
        os.remove(os.path.join(out, gone))
        run(out)
        if gone not in os.listdir(out):
            sys.exit(f"{gone} was deleted and not written again")
    print(f"{len(first)} {ext} files; a deleted one is written again")
