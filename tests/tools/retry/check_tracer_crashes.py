#!/usr/bin/env python3
"""The tracer-crash check lets ./test run failed tests again only when every failure is the leak
checker's thread stopper crashing after a passing test, never for a real failure beside it."""
import os
import subprocess
import sys
import tempfile

checker = sys.argv[1]
RULE = "-" * 58

PASSING = "[==========] 1 test from 1 test suite ran. (5 ms total)\n[  PASSED  ] 1 test.\n"
TRACER = "Tracer caught signal 11: addr=0x1758 pc=0x7f sp=0x7f\n==614==LeakSanitizer has encountered a fatal error.\n"
FAILING = "[  FAILED  ] 1 test, listed below:\n"


def block(index, name, output, passed):
    return (f"{index}/9 Testing: {name}\n{index}/9 Test: {name}\nCommand: \"x\" \"--gtest_filter={name}\"\n"
            f"Directory: /x\n\"{name}\" start time: Jan 05 03:13 UTC\nOutput:\n{RULE}\n{output}<end of output>\n"
            f"Test time =   0.62 sec\n{RULE}\nTest {'Passed' if passed else 'Failed'}.\n"
            f"\"{name}\" end time: Jan 05 03:13 UTC\n\"{name}\" time elapsed: 00:00:00\n{RULE}\n\n")


# (case, [(name, output, failed)], expected exit code)
CASES = [
    ("one tracer crash after a pass", [("A.Ok", PASSING, False), ("R.Gl/GLES30", PASSING + TRACER, True)], 0),
    ("two tracer crashes", [("R.Gl/GL33", PASSING + TRACER, True), ("R.Gl/GLES30", PASSING + TRACER, True)], 0),
    ("a real failure", [("A.Bad", FAILING, True)], 1),
    ("a tracer crash after a failing test", [("A.Bad", FAILING + TRACER, True)], 1),
    ("a tracer crash beside a real failure", [("R.Gl/GL33", PASSING + TRACER, True), ("A.Bad", FAILING, True)], 1),
    ("a failure whose output is missing", [("R.Gl/GL33", None, True)], 1),
    ("no failure", [("A.Ok", PASSING, False)], 1),
]

status = 0
for case, tests, expected in CASES:
    with tempfile.TemporaryDirectory() as build:
        temporary = os.path.join(build, "Testing", "Temporary")
        os.makedirs(temporary)
        with open(os.path.join(temporary, "LastTest.log"), "w", encoding="utf-8") as log:
            log.write(f"Start testing: Jan 05 03:13 UTC\n{RULE}\n")
            for index, (name, output, failed) in enumerate(tests, 1):
                if output is not None:
                    log.write(block(index, name, output, not failed))
        failed_names = [(i, name) for i, (name, _, failed) in enumerate(tests, 1) if failed]
        if failed_names:
            with open(os.path.join(temporary, "LastTestsFailed.log"), "w", encoding="utf-8") as f:
                f.writelines(f"{i}:{name}\n" for i, name in failed_names)
        run = subprocess.run([sys.executable, checker, build], capture_output=True, text=True)
        if run.returncode != expected:
            print(f"{case}: exited {run.returncode}, expected {expected}\n{run.stderr}")
            status = 1
sys.exit(status)
