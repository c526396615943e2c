#!/usr/bin/env python3
"""Reference H0 and n for the COBS comparison test, computed without the
program: two-body positions from the element line (bisection on Kepler's
equation), the Sun from the Astronomical Almanac's low-precision formulae,
and the same candidate rule (n = 2..8, smallest population standard
deviation, larger n on a tie).

usage: cobs_fit_reference.py ELEMENT_LINE_FILE ICQ_FILE [DESIGNATION]
"""
import math
import sys

K = 0.01720209895  # Gaussian gravitational constant
EPS2000 = math.radians(23.4392911)


def jd(year, month, day):
    if month <= 2:
        year -= 1
        month += 12
    a = year // 100
    b = 2 - a + a // 4
    return int(365.25 * (year + 4716)) + int(30.6001 * (month + 1)) + day + b - 1524.5


def sun_ecliptic_j2000(t):
    """Geocentric Sun: ecliptic longitude (J2000 equinox) and distance."""
    n = t - 2451545.0
    g = math.radians(357.528 + 0.9856003 * n)
    lon = 280.460 + 0.9856474 * n + 1.915 * math.sin(g) + 0.020 * math.sin(2 * g)
    lon -= 1.397 * n / 36525.0  # equinox of date back to J2000
    dist = 1.00014 - 0.01671 * math.cos(g) - 0.00014 * math.cos(2 * g)
    return math.radians(lon), dist


def comet_heliocentric(el, t):
    q, e = el["q"], el["e"]
    a = q / (1 - e)
    m = K / a ** 1.5 * (t - el["tp"])
    m = math.remainder(m, 2 * math.pi)
    lo, hi = -math.pi, math.pi
    for _ in range(200):
        mid = (lo + hi) / 2
        if mid - e * math.sin(mid) - m > 0:
            hi = mid
        else:
            lo = mid
    ecc = (lo + hi) / 2
    x = a * (math.cos(ecc) - e)
    y = a * math.sqrt(1 - e * e) * math.sin(ecc)
    w, node, inc = (math.radians(el[k]) for k in ("peri", "node", "incl"))
    cw, sw, cn, sn, ci, si = (math.cos(w), math.sin(w), math.cos(node), math.sin(node),
                              math.cos(inc), math.sin(inc))
    px = (cw * cn - sw * sn * ci) * x + (-sw * cn - cw * sn * ci) * y
    py = (cw * sn + sw * cn * ci) * x + (-sw * sn + cw * cn * ci) * y
    pz = (sw * si) * x + (cw * si) * y
    return px, py, pz


def distances(el, t):
    cx, cy, cz = comet_heliocentric(el, t)
    lon, dist = sun_ecliptic_j2000(t)
    ex, ey = -dist * math.cos(lon), -dist * math.sin(lon)  # Earth from the Sun
    r = math.sqrt(cx * cx + cy * cy + cz * cz)
    delta = math.sqrt((cx - ex) ** 2 + (cy - ey) ** 2 + cz * cz)
    return r, delta


def read_elements(line):
    return {
        "tp": jd(int(line[14:18]), int(line[19:21]), float(line[22:29])),
        "q": float(line[30:39]), "e": float(line[41:49]),
        "peri": float(line[51:59]), "node": float(line[61:69]), "incl": float(line[71:79]),
    }


def main():
    el = read_elements(open(sys.argv[1]).readline())
    candidates = {n: [] for n in range(2, 9)}
    for line in open(sys.argv[2], encoding="utf-8", errors="replace"):
        line = line.rstrip("\r\n")
        try:
            mag = float(line[28:32])
        except ValueError:
            continue
        if line[27] == "[":
            continue
        year, month, day = int(line[11:15]), int(line[16:18]), float(line[19:24])
        r, delta = distances(el, jd(year, month, day))
        for n in candidates:
            candidates[n].append(mag - 5 * math.log10(delta) - 2.5 * n * math.log10(r))
    used = len(candidates[4])
    if used < 3:
        print("H0=%.4f n=4 used=%d" % (sum(candidates[4]) / used, used))
        return
    best = None
    for n, values in candidates.items():
        mean = sum(values) / used
        spread = math.sqrt(sum((v - mean) ** 2 for v in values) / used)
        if best is None or spread <= best[0]:
            best = (spread, n, mean)
    print("H0=%.4f n=%d used=%d std=%.4f" % (best[2], best[1], used, best[0]))


main()
