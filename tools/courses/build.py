#!/usr/bin/env python3
"""Writes the stage courses and the stage catalogue.

    python3 tools/courses/build.py              # every course script, then the catalogue
    python3 tools/courses/build.py GateCrash    # one course, then the catalogue

A course script is tools/courses/<Stage>.py with build() returning a course.Stage and ROUNDS, the round
numbers whose pools draw it. The catalogue (the stage manager's stageDict) is rewritten from the scripts'
ROUNDS; stages in it that have no script keep their place.
"""
import importlib
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import course  # noqa: E402

MANAGER = os.path.join(course.ROOT, "assets", "Managers", "StageManager.json")


def scripts():
    return sorted(f[:-3] for f in os.listdir(HERE)
                  if f.endswith(".py") and f not in ("course.py", "build.py") and not f.startswith("_"))


def write_catalogue(all_scripts):
    with open(MANAGER) as f:
        manager = json.load(f)
    stage_manager = next(c for c in manager["components"] if c["type"] == "StageManager")
    scripted = {"Stages/" + name for name in all_scripts}
    pools = {k: [p for p in v if p not in scripted] for k, v in stage_manager["stageDict"].items()}
    for name in all_scripts:
        for r in importlib.import_module(name).ROUNDS:
            pools.setdefault(str(r), []).append("Stages/" + name)
    stage_manager["stageDict"] = {k: sorted(set(v)) for k, v in sorted(pools.items())}
    course.write_if_changed(MANAGER, json.dumps(manager, indent=2) + "\n")
    return MANAGER


def main(names):
    every = scripts()
    for name in names or every:
        print(importlib.import_module(name).build().write())
    print(write_catalogue(every))


if __name__ == "__main__":
    main(sys.argv[1:])
