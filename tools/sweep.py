#!/usr/bin/env python3
"""Plays every stage of the catalogue headless over many seeds and checks that rounds end by play.

    python3 tools/sweep.py --scramble build/release/src/app/scramble            # idle, 20 seeds
    python3 tools/sweep.py --scramble ... --player auto -j6 --stage "Area Gone"
    python3 tools/sweep.py --scramble ... --seeds 5 --round 3 --logs /tmp/sweep

For every stage and every round whose pool holds it (as `scramble --list-stages` prints them), the
program is run once per seed with --headless --stage --round --seed --report. The table shows per
stage and round how the runs ended: by the round's quota, by the player's own result (the idle
player's drop-out on an elimination stage; with --player auto also the player's qualification in a
race), otherwise, or stuck (exit status 4); the median and longest simulated round against the
stage's timer; and with --player auto how often the player qualified.

The exit status is 1 when a stage breaks a rule: a run that is stuck or fails, a race that does not
fill its qualifier quota (with the idle player, by bots alone), an elimination stage that ends
neither by its drop-out quota nor by the player's own drop-out, or a round that runs past its stage
timer by more than a minute. 2 for bad arguments or a program that cannot list its stages.
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
STUCK = 4
OVERTIME_GRACE = 60.0


def fail(message):
    print("sweep: " + message, file=sys.stderr)
    sys.exit(2)


def list_stages(scramble, assets):
    """[(round, name, is_elimination)] in the catalogue's order."""
    cmd = [scramble, "--list-stages"] + (["--assets", assets] if assets else [])
    try:
        done = subprocess.run(cmd, capture_output=True, text=True, timeout=60)
    except OSError as e:
        fail("cannot run %s: %s" % (scramble, e.strerror))
    except subprocess.TimeoutExpired:
        fail("%s --list-stages did not answer within a minute" % scramble)
    if done.returncode != 0:
        fail("%s --list-stages failed (exit status %d): %s" % (scramble, done.returncode, done.stderr.strip()))
    stages = []
    for line in done.stdout.splitlines():
        parts = line.split("\t")
        if len(parts) != 3 or not parts[0].isdigit():
            continue
        stages.append((int(parts[0]), parts[1], parts[2] == "elimination"))
    if not stages:
        fail("%s --list-stages printed no stages" % scramble)
    return stages


def stage_timers(assets):
    """Stage name -> stageTimer (0 when the stage has none), read from the stage templates."""
    timers = {}
    folder = os.path.join(assets, "Stages")
    for file in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if not file.endswith(".json"):
            continue
        try:
            with open(os.path.join(folder, file)) as f:
                root = json.load(f)
        except (OSError, ValueError):
            continue
        for c in root.get("components", []) if isinstance(root, dict) else []:
            if c.get("type") == "StageObject" and isinstance(c.get("stageName"), str):
                timer = c.get("stageTimer", 0)
                timers[c["stageName"]] = timer if isinstance(timer, (int, float)) else 0
    return timers


def play(scramble, assets, player, name, rnd, seed, logs):
    """Runs one round; returns (exit status, the round's report line or None)."""
    work = tempfile.mkdtemp(prefix="sweep-")
    try:
        report = os.path.join(work, "round.jsonl")
        cmd = [scramble, "--headless", "--player", player, "--stage", name, "--round", str(rnd),
               "--seed", str(seed), "--report", report, "--data-dir", os.path.join(work, "data")]
        if assets:
            cmd += ["--assets", assets]
        try:
            done = subprocess.run(cmd, capture_output=True, text=True, timeout=900)
            status, out = done.returncode, done.stdout + done.stderr
        except subprocess.TimeoutExpired as e:
            status, out = -1, "sweep: killed after 900 s of wall time\n" + str(e.stdout or "")
        if logs:
            slug = "".join(ch if ch.isalnum() else "_" for ch in name)
            with open(os.path.join(logs, "%s-r%d-s%d-%s.txt" % (slug, rnd, seed, player)), "w") as f:
                f.write(" ".join(cmd) + "\n" + out)
        line = None
        try:
            with open(report) as f:
                for text in f:
                    record = json.loads(text)
                    if record.get("type") == "round":
                        line = record
        except (OSError, ValueError):
            pass
        return status, line
    finally:
        shutil.rmtree(work, ignore_errors=True)


def classify(status, record, elimination, player):
    """'quota', 'own' (the player's own result ended it), 'other', 'stuck' or 'failed'."""
    if status == STUCK:
        return "stuck"
    if status != 0 or record is None:
        return "failed"
    count = record["eliminated"] if elimination else record["qualified"]
    if count >= record["quota"]:
        return "quota"
    if elimination and record["player"] == "eliminated":
        return "own"
    if not elimination and player == "auto" and record["player"] in ("qualified", "champion"):
        return "own"
    return "other"


def summarise(runs, elimination, timer, player):
    """One table row and the list of broken rules of a stage and round."""
    ends = {"quota": 0, "own": 0, "other": 0, "stuck": 0, "failed": 0}
    durations, qualified, problems = [], 0, []
    for seed, status, record in runs:
        end = classify(status, record, elimination, player)
        ends[end] += 1
        if record:
            durations.append(record["seconds"])
            if record["player"] in ("qualified", "champion"):
                qualified += 1
        if end == "stuck":
            problems.append("seed %d stuck" % seed)
        elif end == "failed":
            problems.append("seed %d failed (exit status %d)" % (seed, status))
        elif end == "other":
            what = "drop-out quota" if elimination else "qualifier quota"
            problems.append("seed %d ended without its %s (%d of %d)" % (
                seed, what, record["eliminated" if elimination else "qualified"], record["quota"]))
        if record and timer >= 1 and record["seconds"] > timer + OVERTIME_GRACE:
            problems.append("seed %d ran %.0f s against a timer of %d s" % (seed, record["seconds"], timer))
    row = {
        "quota": ends["quota"], "own": ends["own"], "other": ends["other"] + ends["failed"],
        "stuck": ends["stuck"],
        "median": statistics.median(durations) if durations else None,
        "max": max(durations) if durations else None,
        "qualified": qualified, "runs": len(runs),
    }
    return row, problems


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--scramble", default=os.environ.get("SCRAMBLE", "scramble"),
                        help="the game program (default: $SCRAMBLE, else scramble on the PATH)")
    parser.add_argument("--assets", help="the assets folder passed to the game (default: the game's own)")
    parser.add_argument("--player", choices=("idle", "auto"), default="idle")
    parser.add_argument("--seeds", type=int, default=20, help="seeds per stage and round (default 20)")
    parser.add_argument("--first-seed", type=int, default=1)
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 1, help="runs at once")
    parser.add_argument("--stage", action="append", help="only this stage (by name; may repeat)")
    parser.add_argument("--round", type=int, choices=(1, 2, 3), action="append", help="only this round")
    parser.add_argument("--logs", help="keep each run's print-out in this folder")
    args = parser.parse_args(argv)
    if args.seeds < 1 or args.jobs < 1:
        fail("--seeds and --jobs must be at least 1")

    scramble = shutil.which(args.scramble) or (args.scramble if os.path.isfile(args.scramble) else None)
    if not scramble:
        fail("no game program at '%s' (pass --scramble PATH or set SCRAMBLE)" % args.scramble)
    scramble = os.path.abspath(scramble)
    stages = list_stages(scramble, args.assets)
    if args.stage:
        unknown = set(args.stage) - {name for _, name, _ in stages}
        if unknown:
            fail("no stage named %s in the catalogue (see scramble --list-stages)" % ", ".join(sorted(unknown)))
        stages = [s for s in stages if s[1] in args.stage]
    if args.round:
        stages = [s for s in stages if s[0] in args.round]
    if not stages:
        fail("no stage and round left to play")
    timers = stage_timers(args.assets or os.path.join(ROOT, "assets"))
    if args.logs:
        os.makedirs(args.logs, exist_ok=True)

    seeds = range(args.first_seed, args.first_seed + args.seeds)
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        jobs = {pool.submit(play, scramble, args.assets, args.player, name, rnd, seed, args.logs):
                (rnd, name, seed) for rnd, name, _ in stages for seed in seeds}
        for i, job in enumerate(concurrent.futures.as_completed(jobs), 1):
            rnd, name, seed = jobs[job]
            status, record = job.result()
            results.setdefault((name, rnd), []).append((seed, status, record))
            if sys.stderr.isatty():
                print("\r%d / %d runs" % (i, len(jobs)), end="", file=sys.stderr, flush=True)
    if sys.stderr.isatty():
        print(file=sys.stderr)

    auto = args.player == "auto"
    own = "own" if auto else "drop"
    head = "%-20s %2s %-4s %5s %5s %5s %5s %8s %8s %6s" % (
        "stage", "r", "kind", "quota", own, "other", "stuck", "median", "max", "timer")
    if auto:
        head += " %9s" % "qualified"
    print(head + "  verdict")
    broken = []
    for rnd, name, elimination in sorted(stages, key=lambda s: (s[1].lower(), s[0])):
        runs = sorted(results[(name, rnd)])
        timer = timers.get(name, 0)
        row, problems = summarise(runs, elimination, timer, args.player)
        text = "%-20s %2d %-4s %5d %5d %5d %5d %8s %8s %6s" % (
            name[:20], rnd, "elim" if elimination else "race", row["quota"], row["own"], row["other"],
            row["stuck"], "-" if row["median"] is None else "%.1f" % row["median"],
            "-" if row["max"] is None else "%.1f" % row["max"], timer if timer >= 1 else "-")
        if auto:
            text += " %9s" % ("%d/%d" % (row["qualified"], row["runs"]))
        print(text + "  " + ("ok" if not problems else "FAIL"))
        broken += ["%s, round %d: %s" % (name, rnd, p) for p in problems]
    print("\nown/drop: ended by the player's own result (idle: the player's drop-out); times in s of play")
    if broken:
        print("\n%d broken rule(s):" % len(broken))
        for b in broken:
            print("  " + b)
        return 1
    print("every stage and round ended by play within its timer")
    return 0


if __name__ == "__main__":
    sys.exit(main())
