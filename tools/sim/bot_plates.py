#!/usr/bin/env python3
"""The bot's real plates, for the economy simulator, and the check that its simulated plates match.

  bot_plates.py collect GAME OUT.csv --seeds 1-40 [--rounds 3] [--jobs 4]
      plays ROUNDS bot rounds in a row (one data directory) for every seed, with the kitchens'
      physics, and keeps every plate the bot served ("autoplay: plate" lines).
  bot_plates.py library OUT.csv COLLECTED.csv...
      writes the simulator's table (assets/tables/BotPlates.csv) from collected plates.
  bot_plates.py check GAME COLLECTED.csv --seeds 101-130 [--rounds 3]
      runs `GAME --simulate ROUNDS --seed S` for the same seeds and compares the simulated
      visits with the collected real ones, kitchen by kitchen and round kind by round kind.
"""
import argparse
import collections
import csv
import os
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

PLATE = re.compile(r"^autoplay: plate (Nigiri|Gunkan|Maki|StandIn) order (\d+) pieces (\S+) height (-?[\d.]+) "
                   r"reaction (\w+)/(\w+) coins (\d+)$")
FIELDS = ["seed", "round", "order", "kitchen", "pieces", "height", "first_look", "reaction", "coins"]


def seeds(ranges):
    out = []
    for piece in ranges.split(","):
        a, _, b = piece.partition("-")
        out += list(range(int(a), int(b or a) + 1))
    return out


def play(game, seed, rounds):
    rows = []
    data = tempfile.mkdtemp(prefix="sushi-bot-plates-")
    try:
        for r in range(1, rounds + 1):
            out = subprocess.run([game, "--headless", "--autoplay", "--seed", str(seed * 100 + r), "--data-dir", data],
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, errors="replace").stdout
            for line in out.splitlines():
                m = PLATE.match(line)
                if m and m.group(1) != "StandIn":
                    k, order, pieces, height, pre, pro, coins = m.groups()
                    pieces = pieces.replace(",", ";")
                    rows.append(dict(seed=seed, round=r, order=order, kitchen=k, pieces=pieces, height=height,
                                     first_look=pre, reaction=pro, coins=coins))
    finally:
        shutil.rmtree(data, ignore_errors=True)
    return rows


def collect(a):
    with ThreadPoolExecutor(a.jobs) as pool:
        results = list(pool.map(lambda s: play(a.game, s, a.rounds), seeds(a.seeds)))
    with open(a.out, "w", newline="") as f:
        w = csv.DictWriter(f, FIELDS)
        w.writeheader()
        for rows in results:
            w.writerows(rows)
    print(f"{sum(map(len, results))} plates from {len(results)} seeds x {a.rounds} rounds in {a.out}")


def read(paths):
    rows = []
    for p in paths:
        with open(p) as f:
            rows += list(csv.DictReader(f))
    return rows


def library(a):
    rows = read(a.collected)
    with open(a.out, "w") as f:
        f.write("# Plates the bot served in real seeded rounds (tools/sim/bot_plates.py); the economy simulator\n"
                "# draws each visit's plate from these. round: first (orders from the starting packs) or later.\n")
        f.write("round,order,kitchen,pieces,height\n")
        for r in rows:
            f.write(f"{'first' if int(r['round']) == 1 else 'later'},{r['order']},{r['kitchen']},{r['pieces']},{r['height']}\n")
    print(f"{len(rows)} plates in {a.out}")


def held_order(r):
    return any(p.split("x")[0] == r["order"] for p in r["pieces"].split(";"))


def summary(rows):
    """Per kitchen and round kind: visits, right plates, reactions, first looks, pieces and coins."""
    out = collections.defaultdict(lambda: dict(n=0, right=0, coins=0, pieces=0, reactions=collections.Counter(),
                                               looks=collections.Counter()))
    for r in rows:
        key = (r["kitchen"], "first" if int(r["round"]) == 1 else "later")
        s = out[key]
        s["n"] += 1
        s["right"] += held_order(r)
        s["coins"] += int(r["coins"])
        s["pieces"] += sum(int(p.split("x")[1]) for p in r["pieces"].split(";") if "x" in p)
        s["reactions"][r["reaction"]] += 1
        s["looks"][r["first_look"]] += 1
    return out


def tv(a, b, na, nb):
    keys = set(a) | set(b)
    return 0.5 * sum(abs(a[k] / na - b[k] / nb) for k in keys) if na and nb else float("nan")


def check(a):
    real = read([a.collected])
    sim = []
    tmp = tempfile.mkdtemp(prefix="sushi-sim-check-")
    try:
        for s in seeds(a.seeds):
            d = os.path.join(tmp, str(s))
            subprocess.run([a.game, "--simulate", str(a.rounds), "--seed", str(s), "--report-dir", d], check=True,
                           stdout=subprocess.DEVNULL)
            with open(os.path.join(d, "visits.csv")) as f:
                for r in csv.DictReader(f):
                    r["sim_seed"] = str(s)
                    sim.append(r)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    rs, ss = summary(real), summary(sim)
    print(f"real plates {len(real)}, simulated {len(sim)} (seeds {a.seeds}, {a.rounds} rounds each)")
    print("kitchen round   | visits real/sim | right plates real/sim | coins/visit real/sim | pieces/visit real/sim"
          " | reactions TV | first looks TV")
    for key in sorted(set(rs) | set(ss)):
        r, s = rs[key], ss[key]
        f = lambda x, n: x / n if n else float("nan")
        print(f"{key[0]:7} {key[1]:6} | {r['n']:4} / {s['n']:4} | {f(r['right'], r['n']):.2f} / {f(s['right'], s['n']):.2f}"
              f" | {f(r['coins'], r['n']):6.1f} / {f(s['coins'], s['n']):6.1f} | {f(r['pieces'], r['n']):5.1f} / {f(s['pieces'], s['n']):5.1f}"
              f" | {tv(r['reactions'], s['reactions'], r['n'], s['n']):.3f} | {tv(r['looks'], s['looks'], r['n'], s['n']):.3f}")
        print(f"    reactions real {dict(r['reactions'])}\n    reactions sim  {dict(s['reactions'])}")
    real_rounds, sim_rounds = per_round(real, "seed"), per_round(sim, "sim_seed")
    print(f"all: coins/round real {mean(real_rounds):.1f} (sd {sd(real_rounds):.1f}, n {len(real_rounds)}), "
          f"sim {mean(sim_rounds):.1f} (sd {sd(sim_rounds):.1f}, n {len(sim_rounds)}); right plates real "
          f"{sum(map(held_order, real)) / len(real):.3f}, sim {sum(map(held_order, sim)) / len(sim):.3f}")


def per_round(rows, seed_key):
    totals = collections.Counter()
    for r in rows:
        totals[(r.get(seed_key, ""), r["round"])] += int(r["coins"])
    return list(totals.values())


def mean(xs):
    return sum(xs) / len(xs) if xs else float("nan")


def sd(xs):
    m = mean(xs)
    return (sum((x - m) ** 2 for x in xs) / (len(xs) - 1)) ** 0.5 if len(xs) > 1 else float("nan")


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = p.add_subparsers(dest="cmd", required=True)
    c = sub.add_parser("collect")
    c.add_argument("game"), c.add_argument("out"), c.add_argument("--seeds", required=True)
    c.add_argument("--rounds", type=int, default=3), c.add_argument("--jobs", type=int, default=4)
    l = sub.add_parser("library")
    l.add_argument("out"), l.add_argument("collected", nargs="+")
    k = sub.add_parser("check")
    k.add_argument("game"), k.add_argument("collected"), k.add_argument("--seeds", required=True)
    k.add_argument("--rounds", type=int, default=3)
    a = p.parse_args()
    {"collect": collect, "library": library, "check": check}[a.cmd](a)


if __name__ == "__main__":
    sys.exit(main())
