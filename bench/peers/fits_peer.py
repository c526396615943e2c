#!/usr/bin/python3
"""Peer figures for bench_fits: astropy loading a FITS primary image into
memory and numpy computing the statistics ImageStats computes.

    fits_peer.py PATH [ROUNDS]     (default 5 rounds)
    fits_peer.py --write PATH      writes a 6000 x 4000 float32 test frame

Prints one line per measurement, the medians of ROUNDS rounds:
    fits.load cpu_ms=... wall_ms=... rounds=N
CPU is time.process_time (every thread of the process), wall is
time.perf_counter.
"""
import statistics
import sys
import time

try:
    import numpy as np
    from astropy.io import fits
except ImportError as missing:
    sys.exit(f"fits_peer.py: {missing.name} is missing; install it with "
             "'apt-get install python3-astropy python3-numpy'")


def load(path):
    """The primary image read whole (no memory map) as native 32-bit floats,
    as the program holds it."""
    data = fits.getdata(path, memmap=False)
    # FITS stores big-endian values; the conversion touches every pixel.
    return np.ascontiguousarray(data, dtype=np.float32)


def stats(image):
    """What ImageStats gives, plus min and mean: finite pixels only;
    percentiles interpolated linearly at p/100 * (n - 1), as numpy's default
    does; sky is the mean of the pixels not above the 60th percentile."""
    v = image[np.isfinite(image)]
    if v.size == 0:
        return dict(min=0.0, max=0.0, mean=0.0, median=0.0, p5=0.0, p60=0.0,
                    p99=0.0, sky=0.0)
    p5, p50, p60, p99 = np.percentile(v, [5.0, 50.0, 60.0, 99.0])
    return dict(min=float(v.min()), max=float(v.max()),
                mean=float(v.mean(dtype=np.float64)), median=float(p50),
                p5=float(p5), p60=float(p60), p99=float(p99),
                sky=float(v[v <= p60].mean(dtype=np.float64)))


def timed(fn):
    c0, w0 = time.process_time(), time.perf_counter()
    result = fn()
    return result, time.process_time() - c0, time.perf_counter() - w0


def write_frame(path, cols=6000, rows=4000):
    """A sky of about 1000 counts with noise and 20000 stars, as bench_fits
    draws its frame (other random numbers, same size and type)."""
    gen = np.random.default_rng(7)
    image = gen.normal(1000.0, 30.0, size=(rows, cols)).astype(np.float32)
    flat = image.reshape(-1)
    np.add.at(flat, gen.integers(0, flat.size, 20000), np.float32(20000.0))
    fits.PrimaryHDU(image).writeto(path, overwrite=True)


def main(argv):
    if len(argv) == 3 and argv[1] == "--write":
        write_frame(argv[2])
        return 0
    if len(argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    path = argv[1]
    rounds = int(argv[2]) if len(argv) == 3 else 5
    times = {"load": [], "stats": [], "load+stats": []}
    result = None
    for _ in range(rounds):
        image, c, w = timed(lambda: load(path))
        times["load"].append((c, w))
        result, c, w = timed(lambda: stats(image))
        times["stats"].append((c, w))
        image = None  # the frame's memory given back before the next load
        result, c, w = timed(lambda: stats(load(path)))
        times["load+stats"].append((c, w))
    for name, pairs in times.items():
        cpu = statistics.median(p[0] for p in pairs) * 1000.0
        wall = statistics.median(p[1] for p in pairs) * 1000.0
        print(f"fits.{name} cpu_ms={cpu:.3f} wall_ms={wall:.3f} rounds={rounds}")
    print("# " + " ".join(f"{k}={v:.4f}" for k, v in result.items()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
