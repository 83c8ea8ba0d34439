#!/usr/bin/env python3
"""Measures the online computer player against two scripted players: matches of the shipped game's
computer players (sandkeep --headless --online --autoplay --style ...) on the shipped content,
each match against its own room server on loopback, every pairing with each style as master
client and as client in turn.

  beginner: the cheapest troop, again and again, at one spot before its castle
  careful:  strong waves spread wide, a bomb on every pair, its army kept together

Usage: bench/online/strategy_matches.py [--build build] [--matches 4] [--seconds 600] [--jobs 4]
Prints one line per match and, per pairing, the wins, losses and battles still going at the time
bound, with the castles' mean remaining strength (of 1) at the end.
"""
import argparse, itertools, json, os, subprocess, sys, tempfile, time
from concurrent.futures import ThreadPoolExecutor

PAIRINGS = [("computer", "beginner"), ("careful", "computer")]


def start_server(build, where):
    out = open(os.path.join(where, "server.txt"), "w+")
    server = subprocess.Popen([os.path.join(build, "sandkeep-rooms"), "--port", "0", "--log-level", "warn"],
                              stdout=out, stderr=subprocess.STDOUT)
    for _ in range(100):
        out.seek(0)
        text = out.read()
        if "listening on 127.0.0.1:" in text:
            return server, text.split("listening on 127.0.0.1:")[1].split(",")[0].split()[0]
        time.sleep(0.05)
    server.kill()
    raise RuntimeError("the room server did not start")


def peer(build, port, style, name, seed, seconds, where):
    argv = [os.path.join(build, "sandkeep"), "--headless", "--online", "--autoplay", "--server", f"127.0.0.1:{port}",
            "--name", name, "--style", style, "--seed", str(seed), "--json", "--max-seconds", str(seconds),
            "--dt", "0.033", "--profile", os.path.join(where, name), "--log-level", "error"]
    return subprocess.Popen(argv, stdout=subprocess.PIPE, text=True)


def match(args, first, second, seed):
    """`first` makes the room (master client), `second` joins it."""
    with tempfile.TemporaryDirectory() as where:
        server, port = start_server(args.build, where)
        try:
            a = peer(args.build, port, first, "A-" + first, seed, args.seconds, where)
            time.sleep(2)
            b = peer(args.build, port, second, "B-" + second, seed + 1000, args.seconds, where)
            out_a, _ = a.communicate(timeout=args.seconds + 120)
            out_b, _ = b.communicate(timeout=60)
        finally:
            server.terminate()
            server.wait()
    summaries = [json.loads(line) for out in (out_a, out_b) for line in out.splitlines() if line.startswith("{")]
    return {s["side"]: s for s in summaries}, first, second


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--build", default="build")
    p.add_argument("--matches", type=int, default=4, help="matches per pairing (half with each side as master)")
    p.add_argument("--seconds", type=float, default=600, help="bound on each battle, in seconds")
    p.add_argument("--jobs", type=int, default=4, help="matches at once (each is two games and a server)")
    args = p.parse_args()
    plan = []
    for (x, y), k in itertools.product(PAIRINGS, range(args.matches)):
        plan.append(((x, y) if k % 2 == 0 else (y, x), 11 + k, (x, y)))
    tally = {pair: {"wins": 0, "losses": 0, "going": 0, "own": [], "other": []} for pair in PAIRINGS}
    with ThreadPoolExecutor(args.jobs) as pool:
        for (sides, first, second), (_, seed, pair) in zip(pool.map(lambda m: match(args, *m[0], m[1]), plan), plan):
            master, client = sides.get("master", {}), sides.get("client", {})
            style_of = {"master": first, "client": second}
            me = "master" if style_of["master"] == pair[0] else "client"
            mine = sides.get(me, {})
            result = mine.get("result", "missing")
            t = tally[pair]
            t["wins" if result == "victory" else "losses" if result == "defeat" else "going"] += 1
            if mine.get("ownCastleStart"):
                t["own"].append(mine["ownCastle"] / mine["ownCastleStart"])
                t["other"].append(mine["enemyCastle"] / mine["enemyCastleStart"])
            print(f"{pair[0]} vs {pair[1]} (seed {seed}, {pair[0]} as {me}): {result} after "
                  f"{mine.get('battleSeconds', 0):.0f} s; castles {mine.get('ownCastle', 0):.0f} vs "
                  f"{mine.get('enemyCastle', 0):.0f}; kills {mine.get('kills', 0)}, losses {mine.get('losses', 0)}",
                  flush=True)
    print()
    for (x, y), t in tally.items():
        mean = lambda v: sum(v) / len(v) if v else 0
        print(f"{x} against {y}: {t['wins']} won, {t['losses']} lost, {t['going']} still going after "
              f"{args.seconds:.0f} s; castles left {mean(t['own']):.2f} ({x}) vs {mean(t['other']):.2f} ({y})")


if __name__ == "__main__":
    sys.exit(main())
