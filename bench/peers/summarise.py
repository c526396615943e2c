#!/usr/bin/python3
"""The table of bench/peers/run: medians over the rounds of our benchmarks'
CPU and wall times (Google Benchmark JSON) and of the peers' (their
`key cpu_ms=... wall_ms=...` lines).

    summarise.py WORKDIR ROUNDS
"""
import glob
import json
import os
import statistics
import sys

TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}

# Label, our JSON files, our benchmark, the peer's figure, unit.
ROWS = [
    ("FITS load 6000x4000 float", "fits", "BM_LoadOnly", "fits.load", "ms"),
    ("FITS statistics", "fits", "BM_StatsOnly", "fits.stats", "ms"),
    ("FITS load + statistics", "fits", "BM_LoadAndStats", "fits.load+stats", "ms"),
    ("planner table 4 weeks, 1 thread", "planner", "BM_EphemGenWholeList4Weeks/1",
     "ephem.positions", "ms"),
    ("planner table 4 weeks, 2 threads", "planner", "BM_EphemGenWholeList4Weeks/2",
     "ephem.positions", "ms"),
    ("night diagram data, 1 thread", "planner", "BM_NightDiagramData/1", None, "ms"),
    ("night diagram data, 2 threads", "planner", "BM_NightDiagramData/2", None, "ms"),
    ("analysis redraw + fit, 1 thread", "analysis", "BM_RedrawAndFit/1", None, "ms"),
    ("analysis redraw + fit, 2 threads", "analysis", "BM_RedrawAndFit/2", None, "ms"),
    ("catalogue scan, whole list", "catalogue", "BM_ScanWholeRealList", None, "ms"),
    ("star zone scan, 2M lines", "stars", "BM_GetLocalApass", None, "ms"),
    ("one comet position", "ephem", "BM_CometPositionSameDate", "ephem.positions/each", "us"),
]


def ours(work, stem):
    """{benchmark name: [(cpu_ms, wall_ms) per round]} and the errors."""
    found, errors = {}, set()
    for path in sorted(glob.glob(os.path.join(work, stem + ".*.json"))):
        try:
            with open(path) as f:
                runs = json.load(f).get("benchmarks", [])
        except (OSError, ValueError):
            runs = []
        for run in runs:
            if run.get("run_type", "iteration") != "iteration":
                continue
            if run.get("error_occurred"):
                errors.add(run["name"].split("/")[0] + ": " + run.get("error_message", ""))
                continue
            scale = TO_MS[run.get("time_unit", "ns")]
            found.setdefault(run["name"], []).append(
                (run["cpu_time"] * scale, run["real_time"] * scale))
    return found, errors


def ours_of(found, key):
    for name, pairs in found.items():
        if name == key or name.startswith(key + "/"):
            return pairs
    return None


def peers(work):
    """{figure: [(cpu_ms, wall_ms) per round]}; "ephem.positions/each" is
    the positions' time divided by their number."""
    found = {}
    for path in sorted(glob.glob(os.path.join(work, "*peer.*.txt"))):
        with open(path) as f:
            for line in f:
                if line.startswith("#") or "=" not in line:
                    continue
                key, *fields = line.split()
                values = dict(field.split("=", 1) for field in fields)
                pair = (float(values["cpu_ms"]), float(values["wall_ms"]))
                found.setdefault(key, []).append(pair)
                if "positions" in values:
                    n = float(values["positions"])
                    found.setdefault(key + "/each", []).append((pair[0] / n, pair[1] / n))
    return found


def median(pairs, index, scale):
    return statistics.median(p[index] for p in pairs) * scale


def main(argv):
    work, rounds = argv[1], argv[2]
    peer = peers(work)
    cache, problems = {}, set()
    print(f"medians of {rounds} round(s); CPU counts every thread of the process "
          "where the benchmark measures process time")
    head = f"{'':34} {'unit':>4} {'ours CPU':>10} {'ours wall':>10} {'peer CPU':>10} {'peer wall':>10}"
    print(head)
    print("-" * len(head))
    for label, stem, key, peer_key, unit in ROWS:
        if stem not in cache:
            cache[stem], errors = ours(work, stem)
            problems |= errors
        scale = 1000.0 if unit == "us" else 1.0
        mine = ours_of(cache[stem], key)
        cells = [f"{median(mine, 0, scale):10.3f}", f"{median(mine, 1, scale):10.3f}"] \
            if mine else [f"{'n/a':>10}", f"{'n/a':>10}"]
        theirs = peer.get(peer_key) if peer_key else None
        cells += [f"{median(theirs, 0, scale):10.3f}", f"{median(theirs, 1, scale):10.3f}"] \
            if theirs else [f"{'-':>10}", f"{'-':>10}"]
        print(f"{label:34} {unit:>4} " + " ".join(cells))
        if not mine:
            problems.add(f"{key}: no result (not in this build of bench_{stem}?)")
    print("peers: FITS = astropy fits.getdata (no memory map, native floats) + numpy "
          "min/max/mean/percentiles 5,50,60,99/sky; planner = PyEphem RA/Dec of "
          "every comet on 4 dates, positions only")
    for p in sorted(problems):
        print("note: " + p)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
