#!/usr/bin/env python3
"""What `./run play` adds to the runner's own start.

Runs `./run play --frames N` and the built runner with the same arguments in
turn, each on a fresh data folder, and prints the median wall time of each and
of their difference, pair by pair (pairs keep the figure steady on a machine
whose speed drifts). Run it from the repository root after a build:

    python3 bench/play_start.py [--runs 20] [--frames 60]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def timed(command):
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--frames", type=int, default=60)
    parser.add_argument("--build-dir", default=os.environ.get("QUARRY_BUILD_DIR", "build"))
    args = parser.parse_args()
    runner = os.path.join(args.build_dir, "app", "quarry")
    if not os.access(runner, os.X_OK):
        sys.exit(f"play_start: no runner at {runner}; build first (./run build)")
    play, bare, extra = [], [], []
    with tempfile.TemporaryDirectory() as scratch:
        for i in range(args.runs + 1):
            frames = ["--frames", str(args.frames)]
            a = timed(["./run", "play", "--data-dir", os.path.join(scratch, f"play{i}")] + frames)
            b = timed([runner, "--data-dir", os.path.join(scratch, f"bare{i}")] + frames)
            if i == 0:
                continue  # the first pair warms the caches
            play.append(a)
            bare.append(b)
            extra.append(a - b)
    ms = lambda xs: f"{statistics.median(xs) * 1000:.1f} ms"
    print(f"./run play --frames {args.frames}: {ms(play)}")
    print(f"runner alone:             {ms(bare)}")
    print(f"added by ./run play:      {ms(extra)} (median of {args.runs} pairs)")


if __name__ == "__main__":
    main()
