"""Plays every stage of the catalogue headless over many seeds and checks that each round is fair.

    python3 tools/sweep.py --scramble build/release/src/app/scramble            # both players, 20 seeds
    python3 tools/sweep.py --scramble ... --player auto -j6 --stage "Area Gone"
    python3 tools/sweep.py --scramble ... --seeds 5 --round 3 --logs /tmp/sweep

For every stage and every round whose pool holds it (as `scramble --list-stages` prints them), the
program is run once per seed with --headless --stage --round --seed --report, with the idle player,
the autopilot or both. The table shows per stage, round and player: how the runs ended (by the
round's quota, by the player's own result, otherwise, or stuck), the median and longest round in
seconds of play against the stage's timer, the earliest first result (arrival or drop-out) after GO,
how often the player passed, the contestants lost off the course, the camera's worst run (the share
of frames with the avatar hidden behind course geometry, and with the lens inside geometry; the
autopilot only; also, without a rule, the frames with the avatar itself buried in geometry, which no
camera can show), and the verdict.

A stage-round breaks a rule when
  - a run is stuck (exit status 4) or fails, a race does not fill its qualifier quota, an elimination
    stage ends neither by its drop-out quota nor by the player's own drop-out, or a round runs past
    its stage timer by more than a minute;
  1. (autopilot) its median length is under 30 s for a race of round 1 or 2, under 20 s for an
     elimination round or the final, or over 85 % of the stage's timer;
  2. anything is decided (an arrival or a drop-out) within 3 s of GO;
  3. (idle) standing still wins: the idle player qualifies in a race, passes an elimination round in
     more than half of the seeds, or wins a final;
  4. (autopilot) playing never wins: the autopilot passes in none of the seeds;
  5. a contestant is lost: it left the course and was never caught (the report's "lost");
  6. (autopilot) the camera loses the avatar: in some run course geometry hides the avatar whole in
     over 2 % of the frames from the count-down on, or the lens sits inside geometry in any frame.
The exit status is then 1; 2 for bad arguments or a program that cannot list its stages.
"""
import argparse
import concurrent.futures
import json
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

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


# The fairness rules' figures.
EARLIEST_RESULT = 3.0
MIN_RACE_MEDIAN = 30.0
MIN_OTHER_MEDIAN = 20.0
MAX_TIMER_SHARE = 0.85
MAX_HIDDEN_SHARE = 0.02
MAX_INSIDE_SHARE = 0.0


def camera_shares(record):
    """(hidden, inside, buried) shares of a round's camera frames, or None for a report without them."""
    frames = record.get("camera_frames") if record else None
    if not frames:
        return None
    return tuple(record.get(key, 0) / frames for key in ("hidden_frames", "inside_frames", "buried_frames"))


def summarise(runs, rnd, elimination, timer, player):
    """One table row and the list of broken rules of a stage, round and player."""
    ends = {"quota": 0, "own": 0, "other": 0, "stuck": 0, "failed": 0}
    durations, firsts, passed, lost, problems = [], [], 0, 0, []
    hidden, inside, buried = None, None, None
    for seed, status, record in runs:
        end = classify(status, record, elimination, player)
        ends[end] += 1
        if record:
            durations.append(record["seconds"])
            if record.get("first") is not None:
                firsts.append((record["first"], seed))
            if record["player"] in ("qualified", "champion"):
                passed += 1
            lost += record.get("lost", 0)
            if record.get("lost", 0):
                problems.append("seed %d lost %d contestant(s) off the course" % (seed, record["lost"]))
        shares = camera_shares(record) if player == "auto" else None
        if shares:
            hidden, inside, buried = (max(worst or 0, share) for worst, share in zip((hidden, inside, buried), shares))
            if shares[0] > MAX_HIDDEN_SHARE:
                problems.append("seed %d: the avatar hidden from the camera in %.1f %% of frames, over %.0f %%" % (
                    seed, 100 * shares[0], 100 * MAX_HIDDEN_SHARE))
            if shares[1] > MAX_INSIDE_SHARE:
                problems.append("seed %d: the camera inside geometry in %.1f %% of frames" % (seed, 100 * shares[1]))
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
    median = statistics.median(durations) if durations else None
    first = min(firsts) if firsts else None
    if first is not None and first[0] < EARLIEST_RESULT:
        problems.append("seed %d decided at +%.1f s, within %.0f s of GO" % (first[1], first[0], EARLIEST_RESULT))
    n = len(runs)
    if player == "auto" and median is not None:
        shortest = MIN_RACE_MEDIAN if not elimination and rnd < 3 else MIN_OTHER_MEDIAN
        if median < shortest:
            problems.append("median round %.1f s, under %.0f s" % (median, shortest))
        if timer >= 1 and median > MAX_TIMER_SHARE * timer:
            problems.append("median round %.1f s, over %d %% of its %d s timer" % (median, MAX_TIMER_SHARE * 100, timer))
    if player == "auto" and passed == 0:
        problems.append("the autopilot passed in none of %d seeds" % n)
    if player == "idle":
        if rnd == 3 and passed:
            problems.append("standing still won the final in %d of %d seeds" % (passed, n))
        elif not elimination and passed:
            problems.append("standing still qualified in %d of %d seeds" % (passed, n))
        elif elimination and passed * 2 > n:
            problems.append("standing still passed in %d of %d seeds" % (passed, n))
    row = {
        "quota": ends["quota"], "own": ends["own"], "other": ends["other"] + ends["failed"],
        "stuck": ends["stuck"], "median": median, "max": max(durations) if durations else None,
        "first": first[0] if first else None, "passed": passed, "runs": n, "lost": lost,
        "hidden": hidden, "inside": inside, "buried": buried,
    }
    return row, problems


def fmt(value, pattern="%.1f"):
    return "-" if value is None else pattern % value


def percent(share):
    return "-" if share is None else "%.1f%%" % (100 * share)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--scramble", default=os.environ.get("SCRAMBLE", "scramble"),
                        help="the game program (default: $SCRAMBLE, else scramble on the PATH)")
    parser.add_argument("--assets", help="the assets folder passed to the game (default: the game's own)")
    parser.add_argument("--player", choices=("idle", "auto", "both"), default="both")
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

    players = ("idle", "auto") if args.player == "both" else (args.player,)
    seeds = range(args.first_seed, args.first_seed + args.seeds)
    # The idle player's round 1 runs are the longest (the field is largest and it stands until the
    # timer or the quota ends the round), and they start first: a pool of this many short runs then
    # ends within about one run of the ideal order, so there is nothing to gain from sorting them.
    runs = [(player, rnd, name, seed) for player in players for rnd, name, _ in stages for seed in seeds]
    results = {}
    started = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        jobs = {pool.submit(play, scramble, args.assets, player, name, rnd, seed, args.logs):
                (player, rnd, name, seed) for player, rnd, name, seed in runs}
        for i, job in enumerate(concurrent.futures.as_completed(jobs), 1):
            player, rnd, name, seed = jobs[job]
            status, record = job.result()
            results.setdefault((player, name, rnd), []).append((seed, status, record))
            if sys.stderr.isatty():
                print("\r%d / %d runs" % (i, len(jobs)), end="", file=sys.stderr, flush=True)
    if sys.stderr.isatty():
        print(file=sys.stderr)
    # Every child has been waited for, so their processor time is all in: the quiet machine's wall
    # time is about this total over the cores, whatever else shared the machine during the sweep.
    children = resource.getrusage(resource.RUSAGE_CHILDREN)
    wall = time.monotonic() - started
    cpu = children.ru_utime + children.ru_stime
    print("sweep: %d runs in %.0f s on the clock at -j %d, %.0f s of processor time (%.1f s a run)" % (
        len(jobs), wall, args.jobs, cpu, cpu / len(jobs)), file=sys.stderr)

    print("%-20s %2s %-4s %-4s %5s %5s %5s %5s %7s %7s %6s %6s %6s %4s %6s %6s %6s  verdict" % (
        "stage", "r", "kind", "who", "quota", "own", "other", "stuck", "median", "max", "timer", "first",
        "passed", "lost", "hidden", "inside", "buried"))
    broken = []
    for rnd, name, elimination in sorted(stages, key=lambda s: (s[1].lower(), s[0])):
        timer = timers.get(name, 0)
        for player in players:
            row, problems = summarise(sorted(results[(player, name, rnd)]), rnd, elimination, timer, player)
            print("%-20s %2d %-4s %-4s %5d %5d %5d %5d %7s %7s %6s %6s %6s %4d %6s %6s %6s  %s" % (
                name[:20], rnd, "elim" if elimination else "race", player, row["quota"], row["own"],
                row["other"], row["stuck"], fmt(row["median"]), fmt(row["max"]),
                timer if timer >= 1 else "-", fmt(row["first"]), "%d/%d" % (row["passed"], row["runs"]),
                row["lost"], percent(row["hidden"]), percent(row["inside"]),
                percent(row["buried"]), "ok" if not problems else "FAIL"))
            broken += ["%s, round %d, %s: %s" % (name, rnd, player, p) for p in problems]
    print("\nown: ended by the player's own result; first: the earliest arrival or drop-out after GO;"
          " times in s of play;\nhidden, inside: the camera's worst run, the share of frames with the avatar"
          " hidden behind course geometry and with the lens inside geometry;\nburied: the worst run's share of frames"
          " with the avatar inside course geometry itself (a course fault no camera can help; no rule)")
    if broken:
        print("\n%d broken rule(s):" % len(broken))
        for b in broken:
            print("  " + b)
        return 1
    print("every stage and round is fair: every rule holds")
    return 0


if __name__ == "__main__":
    sys.exit(main())
