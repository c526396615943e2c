#!/usr/bin/python3
"""Peer figures for bench_planner's table: PyEphem positions (RA/Dec of
date) of every comet of the MPC element list for an observer at Prague on 4
dates a week apart from 2026-01-03 00:00 UT, as BM_EphemGenWholeList4Weeks
makes its table. Positions only: no best time of the night, no magnitude
limits, no table text; the element list is read once, outside the timing.

    ephem_peer.py [ROUNDS] [ELEMENTS]     (default 5 rounds and the list
                                           bench_planner reads)
    ephem_peer.py --show DESIGNATION [DATE ...]
        RA/Dec of one comet on the dates (UT, "2026/01/03 18:30";
        default the 4 dates at 00:00)

Prints the medians of ROUNDS rounds:
    ephem.positions cpu_ms=... wall_ms=... rounds=N positions=M
"""
import os
import statistics
import sys
import time

try:
    import ephem
except ImportError:
    sys.exit("ephem_peer.py: PyEphem is missing; install it with "
             "'apt-get install python3-ephem'")

HERE = os.path.dirname(os.path.abspath(__file__))
ELEMENTS = os.path.join(HERE, "..", "..", "tests", "data", "catalogue",
                        "CometEls_epoch2026-01-03.txt")
START = ephem.Date("2026/01/03 00:00:00")
DATES = [ephem.Date(START + 7 * k) for k in range(4)]


def prague():
    site = ephem.Observer()
    site.lon = "14.42"
    site.lat = "50.08"
    site.elevation = 0.0
    site.pressure = 0.0  # no refraction
    site.epoch = ephem.J2000
    return site


def body_of(line):
    """The PyEphem body of one MPC one-line comet element set (columns of
    the MPC format; angles J2000, perihelion time TT taken as UT), or None
    when the line cannot be read."""
    try:
        year, month = int(line[14:18]), int(line[19:21])
        day = float(line[22:29])
        q, e = float(line[30:39]), float(line[41:49])
        peri, node, inc = float(line[51:59]), float(line[61:69]), float(line[71:79])
    except ValueError:
        return None
    name = line[102:158].strip()
    t = ephem.Date((year, month, day))
    if e < 1.0:
        b = ephem.EllipticalBody()
        b._a = q / (1.0 - e)
        b._e = e
        b._M = 0.0
        b._epoch_M = t
    elif e > 1.0:
        b = ephem.HyperbolicBody()
        b._q = q
        b._e = e
        b._epoch_p = t
    else:
        b = ephem.ParabolicBody()
        b._q = q
        b._epoch_p = t
    b._inc, b._Om, b._om = inc, node, peri
    b._epoch = ephem.J2000
    b.name = name
    return b


def read_list(path):
    with open(path, encoding="latin-1") as f:
        bodies = [body_of(line.rstrip("\n")) for line in f if line.strip()]
    return [b for b in bodies if b is not None]


def positions(bodies, site):
    """Every comet on every date; PyEphem computes lazily, on the first
    reading of a coordinate, so RA and Dec are read."""
    n = 0
    total = 0.0
    for when in DATES:
        site.date = when
        for b in bodies:
            b.compute(site)
            total += b.ra + b.dec
            n += 1
    return n


def show(designation, dates, path):
    site = prague()
    for b in read_list(path):
        if b.name == designation or b.name.startswith(designation + " "):
            for when in dates:
                site.date = when
                b.compute(site)
                print(f"{b.name}  {ephem.Date(when)} UT  RA {b.ra}  Dec {b.dec}"
                      f"  r {b.sun_distance:.3f}  D {b.earth_distance:.3f}")
            return 0
    print(f"ephem_peer.py: no comet {designation} in {path}", file=sys.stderr)
    return 1


def main(argv):
    if len(argv) >= 3 and argv[1] == "--show":
        dates = [ephem.Date(d) for d in argv[3:]] or DATES
        return show(argv[2], dates, ELEMENTS)
    if len(argv) > 3 or (len(argv) > 1 and not argv[1].isdigit()):
        print(__doc__, file=sys.stderr)
        return 2
    rounds = int(argv[1]) if len(argv) > 1 else 5
    path = argv[2] if len(argv) > 2 else ELEMENTS
    bodies = read_list(path)
    site = prague()
    pairs = []
    n = 0
    for _ in range(rounds):
        c0, w0 = time.process_time(), time.perf_counter()
        n = positions(bodies, site)
        pairs.append((time.process_time() - c0, time.perf_counter() - w0))
    cpu = statistics.median(p[0] for p in pairs) * 1000.0
    wall = statistics.median(p[1] for p in pairs) * 1000.0
    print(f"ephem.positions cpu_ms={cpu:.3f} wall_ms={wall:.3f} rounds={rounds} "
          f"positions={n} comets={len(bodies)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
