#!/usr/bin/env python3
"""Drafts the wave sets of the campaign's stages (regions 2 to 10) from tools/campaign.py.

    draft_waves.py [--only REGION] [--dry] [--planned]

Every wave follows one of a few patterns of monster roles (a swarm, runners, bombers, brutes,
flyers, casters); the roles are filled from campaign.ROSTER, so swapping the roster for another
region's monsters and running this again retargets a region without touching the shape of its
waves. --planned fills the roles from campaign.PLANNED instead (once those monsters exist).
A stage's knobs: waves (how many), size (monsters per wave), growth (how fast a wave grows), pace
(shorter intervals), break (seconds between waves), hp_per_wave.
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import campaign  # noqa: E402

# How many ordinary monsters one of a role is worth when a wave's size is shared out.
WEIGHT = dict(swarm=1.0, runner=1.0, bomber=1.3, flyer=1.3, brute=3.0, caster=2.2)

# (role, share of the wave, interval in seconds)
PATTERNS = [
    [("swarm", 1.0, 1.1)],
    [("swarm", 0.6, 1.0), ("runner", 0.4, 1.2)],
    [("swarm", 0.7, 0.9), ("bomber", 0.3, 1.6)],
    [("brute", 0.6, 2.4), ("flyer", 0.4, 1.4)],
    [("swarm", 0.5, 0.9), ("caster", 0.2, 3.0), ("swarm", 0.3, 0.9)],
    [("runner", 0.5, 1.0), ("brute", 0.35, 2.2), ("caster", 0.15, 3.0)],
    [("flyer", 0.6, 1.2), ("bomber", 0.4, 1.5)],
    [("swarm", 0.45, 0.7), ("brute", 0.35, 2.0), ("caster", 0.2, 3.0)],
    [("runner", 0.4, 0.9), ("flyer", 0.3, 1.2), ("swarm", 0.3, 0.8)],
]


def portals_of(stage):
    return len(stage["portals"].split(","))


def knobs(st):
    step = (st["region"] - 2) * 5 + st["stage"] - 1
    k = dict(
        waves=min(20, 10 + st["region"] // 2 + st["stage"]),
        size=round(1.0 + 0.02 * step, 3),
        growth=2.2,
        pace=round(1.0 + 0.01 * step, 3),
        brk=15.0 if st["region"] < 6 else 13.0,
        hp_per_wave=0.05 if st["region"] < 6 else 0.06,
    )
    k.update(st.get("waves_knobs", {}))
    return k


def wave_set(st, roster):
    k = knobs(st)
    n = k["waves"]
    portals = portals_of(st)
    waves = []
    for w in range(1, n + 1):
        pattern = PATTERNS[(w - 1 + st["stage"]) % len(PATTERNS)] if w > 1 else PATTERNS[0]
        total = (6.0 + k["growth"] * (w - 1)) * k["size"]
        groups = []
        for i, (role, share, interval) in enumerate(pattern):
            count = max(1, round(total * share / WEIGHT[role]))
            g = {"enemy": "data/enemies/" + roster[role], "count": count,
                 "interval": round(interval / k["pace"], 2)}
            if i:
                g["delay"] = float(3 * i + (2 if role in ("brute", "caster") else 0))
            if portals > 1:
                g["portal"] = (w + i) % portals
            groups.append(g)
        if st["stage"] == 5 and w == n:
            # The boss comes last, behind its guard, from the main portal.
            groups.append({"enemy": "data/enemies/" + roster["boss"], "count": 1, "interval": 1.0,
                           "delay": 14.0})
        waves.append({"groups": groups})
    return {"break_seconds": k["brk"], "hp_per_wave": k["hp_per_wave"], "waves": waves}


def dump(rec):
    lines = ["{", '  "break_seconds": %s,' % json.dumps(rec["break_seconds"]),
             '  "hp_per_wave": %s,' % json.dumps(rec["hp_per_wave"]), '  "waves": [']
    for i, w in enumerate(rec["waves"]):
        lines.append('    {"groups": [')
        for j, g in enumerate(w["groups"]):
            lines.append("      " + json.dumps(g) + ("," if j + 1 < len(w["groups"]) else ""))
        lines.append("    ]}" + ("," if i + 1 < len(rec["waves"]) else ""))
    lines.append("  ]")
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--only", type=int, default=0)
    p.add_argument("--dry", action="store_true")
    p.add_argument("--planned", action="store_true")
    a = p.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    for st in campaign.STAGES:
        if a.only and st["region"] != a.only:
            continue
        roster = (campaign.PLANNED if a.planned else campaign.ROSTER)[st["region"]]
        rec = wave_set(st, roster)
        path = os.path.join(root, campaign.waves_path(st["region"], st["stage"]) + ".json")
        count = sum(g["count"] for w in rec["waves"] for g in w["groups"])
        print("%-32s waves %2d  monsters %4d" % (os.path.relpath(path, root), len(rec["waves"]), count))
        if not a.dry:
            with open(path, "w", encoding="utf-8") as f:
                f.write(dump(rec))


if __name__ == "__main__":
    main()
