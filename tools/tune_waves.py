#!/usr/bin/env python3
"""Finds each campaign stage's monster toughness with the building bot: writes the map's
`enemy_hp_mult` and keeps it in tools/stage_tuning.json (read by campaign.py when a map is drafted).

    tune_waves.py [--only REGION] [--stage S] [--seeds N] [--jobs J]

For every stage it searches the bot's edge, the largest hit point factor at which the bot still wins
every seed on "normal" with two stars, and sets the stage below it (MARGIN): an ordinary stage far
enough to keep three stars and to be won on "hard" as a rule, a boss stage close to the edge.
Counts are not the lever: more monsters pay more gold, and the bot turns gold into towers.
Needs build/release/tools/simulate; the waves come from draft_waves.py as they are.
"""
import argparse
import json
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import campaign  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIM = os.path.join(ROOT, "build/release/tools/simulate")
TUNING = os.path.join(ROOT, "tools/stage_tuning.json")


def play(stage, seed, difficulty="normal"):
    path = campaign.level_path(stage["region"], stage["stage"])
    out = subprocess.run([SIM, path, "--difficulty", difficulty, "--seed", str(seed)], cwd=ROOT,
                         capture_output=True, text=True).stdout
    hp = 0.0
    for line in out.splitlines():
        m = re.match(r"wave\s+\d+\s+gold\s+-?\d+\s+citadel\s+([\d.]+)\s*/\s*([\d.]+)", line)
        if m:
            hp = float(m.group(1)) / float(m.group(2))
    won = "result: victory" in out
    return won, hp if won else 0.0


def write(stage, hp):
    path = os.path.join(ROOT, campaign.level_path(stage["region"], stage["stage"]) + ".json")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    line = '  "enemy_hp_mult": %s,\n' % json.dumps(hp)
    if '"enemy_hp_mult"' in text:
        text = re.sub(r'  "enemy_hp_mult": [^\n]*\n', line, text)
    else:
        text = re.sub(r'(  "start_gold": [^\n]*\n)', lambda m: m.group(1) + line, text)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


# How far below the bot's edge a stage is set: an ordinary stage well below it (won on "hard" as a
# rule), a boss stage close to it (lost on "hard": the region's hardest).
MARGIN = {"stage": 0.6, "boss": 0.9}


def tune(stage, seeds):
    boss = stage["stage"] == 5
    lo, hi = 0.3, 8.0

    def wins(h, aim):
        write(stage, round(h, 2))
        return all(w and hp >= aim for w, hp in (play(stage, s) for s in range(1, seeds + 1)))

    # The edge: the largest factor at which every seed still wins on "normal" with two stars.
    if not wins(lo, 0.45):
        return round(lo, 2), "never wins at the lowest factor"
    for _ in range(8):
        mid = (lo * hi) ** 0.5
        if wins(mid, 0.45):
            lo = mid
        else:
            hi = mid
    h = lo * MARGIN["boss" if boss else "stage"]
    # An ordinary stage keeps three stars on "normal", a boss stage at least two.
    aim = 0.45 if boss else 0.85
    while h > 0.3 and not wins(h, aim):
        h *= 0.93
    write(stage, round(h, 2))
    return round(h, 2), ""


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--only", type=int, default=0)
    p.add_argument("--stage", type=int, default=0)
    p.add_argument("--seeds", type=int, default=3)
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    a = p.parse_args()
    todo = [s for s in campaign.STAGES if (not a.only or s["region"] == a.only) and (not a.stage or s["stage"] == a.stage)]
    sizes = {}
    if os.path.exists(TUNING):
        with open(TUNING) as f:
            sizes = json.load(f)
    with ThreadPoolExecutor(a.jobs) as pool:
        results = list(pool.map(lambda s: tune(s, a.seeds), todo))
    for stage, (size, note) in zip(todo, results):
        key = "%d-%d" % (stage["region"], stage["stage"])
        sizes[key] = size
        print("%-6s enemy_hp_mult %.2f %s" % (key, size, note))
    with open(TUNING, "w") as f:
        json.dump(dict(sorted(sizes.items(), key=lambda kv: [int(v) for v in kv[0].split("-")])), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
