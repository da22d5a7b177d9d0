#!/usr/bin/env python3
"""Turns quorvin_bench JSON runs into the table of ratios (quorvin / peer).

    report.py RESULTS.md PLOT.svg RUN.json [RUN.json ...]

Prints the table, writes it with the machine it ran on to RESULTS.md, and
draws load and lookup time against N on log axes into PLOT.svg (gnuplot).
Every figure is the median of the run's repetitions, in CPU time.
"""

import datetime
import json
import os
import platform
import subprocess
import sys
import tempfile

SIZES = [1000, 10000, 100000, 1000000]
TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def medians(paths):
    """run name -> median record (times in ns), from aggregates or, for a
    run without repetitions, from the single runs; and the first context."""
    out, singles, context = {}, {}, {}
    for path in paths:
        with open(path) as f:
            run = json.load(f)
        context = context or run.get("context", {})
        for b in run["benchmarks"]:
            name = b["run_name"].split("/iterations:")[0]
            record = dict(b)
            record["cpu_ns"] = b["cpu_time"] * TO_NS[b["time_unit"]]
            if b.get("run_type") == "aggregate":
                if b.get("aggregate_name") == "median":
                    out[name] = record
            else:
                singles.setdefault(name, record)
    for name, record in singles.items():
        out.setdefault(name, record)
    return context, out


def machine(context):
    model = "unknown CPU"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    glibc = platform.libc_ver()[1] or "?"
    return (f"{model}, {os.cpu_count()} cores ({context.get('mhz_per_cpu', '?')} MHz), "
            f"Linux {platform.release()}, glibc {glibc}")


class Table:
    def __init__(self):
        self.rows = []

    def add(self, measure, ours, peer, ratio, target, met):
        status = "" if met is None else ("met" if met else "**not met**")
        self.rows.append((measure, ours, peer, f"{ratio:.2f}", target, status))

    def markdown(self):
        head = ("Measure", "quorvin", "peer", "ratio", "target", "")
        lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
        lines += ["| " + " | ".join(row) + " |" for row in self.rows]
        return "\n".join(lines)

    def text(self):
        head = ("Measure", "quorvin", "peer", "ratio", "target", "")
        rows = [head] + [tuple(r[:5]) + (r[5].replace("*", ""),) for r in self.rows]
        widths = [max(len(r[i]) for r in rows) for i in range(len(head))]
        return "\n".join("  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip() for r in rows)


def fmt_time(ns):
    if ns >= 1e6:
        return f"{ns / 1e6:.2f} ms"
    if ns >= 1e3:
        return f"{ns / 1e3:.2f} µs"
    return f"{ns:.1f} ns"


def build_table(m):
    t = Table()

    def ratio(ours, peer, measure, target=None, limit=None):
        if ours in m and peer in m:
            a, b = m[ours]["cpu_ns"], m[peer]["cpu_ns"]
            t.add(measure, fmt_time(a), fmt_time(b), a / b, target or "",
                  None if limit is None else a / b <= limit)

    for kind in ("hit", "miss"):
        for n in SIZES:
            targeted = n == 100000
            ratio(f"find/{kind}/quorvin/{n}", f"find/{kind}/dgettext/{n}",
                  f"lookup {kind}, {n:,} pairs / dgettext", "≤ 0.5" if targeted else "",
                  0.5 if targeted else None)
            ratio(f"find/{kind}/quorvin/{n}", f"find/{kind}/hashmap/{n}",
                  f"lookup {kind}, {n:,} pairs / hash map", "≤ 2" if targeted else "",
                  2.0 if targeted else None)

    for n in SIZES:
        ratio(f"load/quorvin/{n}", f"load/floor/{n}", f"load, {n:,} pairs / fgets floor", "≤ 2", 2.0)
    ratio("load/quorvin/1000000", "load/quorvin/100000", "load, 1,000,000 / 100,000 pairs", "≤ 12", 12.0)

    base = m.get("load/quorvin/100000")
    for shape, label in (("block200k", "block of 200,000 lines"), ("line50m", "line of 50 MB")):
        ratio(f"load/quorvin/{shape}", f"load/floor/{shape}", f"load, {label} / fgets floor")
        mine = m.get(f"load/quorvin/{shape}")
        if mine and base:
            # Time per byte against that of the 100,000-pair catalogue.
            a, b = 1e9 / mine["bytes_per_second"], 1e9 / base["bytes_per_second"]
            t.add(f"load, {label}: time per byte / 100,000 pairs'", f"{a:.2f} ns/B", f"{b:.2f} ns/B",
                  a / b, "≤ 2 (proportional)", a / b <= 2.0)

    for n in SIZES:
        name = f"memory/quorvin/{n}"
        if name in m:
            r = m[name]
            allowance = 1.2 * r["texts"] + r["entries"]
            t.add(f"memory held, {n:,} pairs / (1.2 × texts + entries)", f"{r['held'] / 1e6:.2f} MB",
                  f"{allowance / 1e6:.2f} MB", r["held"] / allowance, "≤ 1", r["held"] <= allowance)

    ratio("format/quorvin/100000", "format/gettext/100000",
          "format, 2 reordered arguments / snprintf(dgettext())", "≤ 1", 1.0)
    ratio("format/quorvin/100000", "format/snprintf/100000", "format, 2 reordered arguments / plain snprintf")
    return t


def memory_notes(m):
    lines = []
    for n in SIZES:
        r = m.get(f"memory/quorvin/{n}")
        if r:
            lines.append(f"| {n:,} | {r['texts'] / 1e6:.2f} MB | {r['entries'] / 1e6:.2f} MB | "
                         f"{r['held'] / 1e6:.2f} MB | {r['resident'] / 1e6:.2f} MB | {r['peak'] / 1e6:.2f} MB |")
    if not lines:
        return ""
    return ("| pairs | texts | entries | held | resident | peak during load |\n"
            "|---|---|---|---|---|---|\n" + "\n".join(lines))


# Line styles: one colour per subject, misses in a lighter shade with open points.
STYLES = {
    "quorvin": "lc rgb '#6a3d9a' pt 7", "fgets floor": "lc rgb '#7f7f7f' pt 7",
    "quorvin hit": "lc rgb '#6a3d9a' pt 7", "quorvin miss": "lc rgb '#b39ddb' pt 6",
    "dgettext hit": "lc rgb '#d95f02' pt 7", "dgettext miss": "lc rgb '#fdb863' pt 6",
    "hash map hit": "lc rgb '#1b7837' pt 7", "hash map miss": "lc rgb '#7fbf7b' pt 6",
}


def plot(m, svg):
    def series(name):
        return [(n, m[f"{name}/{n}"]["cpu_ns"]) for n in SIZES if f"{name}/{n}" in m]

    load = {"quorvin": series("load/quorvin"), "fgets floor": series("load/floor")}
    find = {f"{who.replace('hashmap', 'hash map')} {kind}": series(f"find/{kind}/{who}")
            for who in ("quorvin", "dgettext", "hashmap") for kind in ("hit", "miss")}
    with tempfile.TemporaryDirectory() as tmp:
        blocks, index = [], {}
        for group in (load, find):
            for label, points in group.items():
                index[label] = len(blocks)
                blocks.append("\n".join(f"{n} {ns}" for n, ns in points) or "nan nan")
        data = os.path.join(tmp, "data")
        with open(data, "w") as f:
            f.write("\n\n\n".join(blocks) + "\n")

        def plots(group, scale):
            return ", ".join(f"'{data}' index {index[label]} using 1:($2/{scale}) with linespoints "
                             f"{STYLES[label]} lw 2 ps 0.7 title '{label}'" for label in group)

        script = f"""
set terminal svg size 1000,420 dynamic font 'sans,11' background '#ffffff'
set output '{svg}'
set multiplot layout 1,2
set logscale xy
set grid
set key top left opaque
set xrange [700:1400000]
set xtics ('1,000' 1000, '10,000' 10000, '100,000' 100000, '1,000,000' 1000000)
set xlabel 'pairs in the catalogue'
set title 'Load: QuorvinCreate against reading the file with fgets'
set ylabel 'time per load (ms)'
plot {plots(load, 1e6)}
set title 'Lookup: QuorvinFind against dgettext and a hash map'
set ylabel 'time per lookup (ns)'
plot {plots(find, 1)}
unset multiplot
"""
        subprocess.run(["gnuplot"], input=script, text=True, check=True)


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__)
    context, m = medians(argv[3:])
    table = build_table(m)
    where = machine(context)
    repetitions = max((r.get("repetitions", 1) for r in m.values()), default=1)
    print(f"Machine: {where}\n")
    print(table.text())
    with open(argv[1], "w") as f:
        f.write(f"""# quorvin benchmark results

Measured by `scripts/bench.sh` on {datetime.date.today().isoformat()}: {where}.
Each figure is the median of {repetitions} repetitions, randomly interleaved, in CPU time; the
ratio is quorvin's time over the peer's (below 1: quorvin is faster). The machine is shared and
noisy: the ratios are what carries over, not the absolute times.

{table.markdown()}

Memory of a loaded table, each size loaded first thing in a process of its own, so that the
load cannot reuse memory that others freed (held: the growth of the C heap's bytes in use, from
`mallinfo2`; resident: the growth of VmRSS in `/proc/self/status`; peak during load: VmHWM after
the load, reset through `/proc/self/clear_refs` before it, less VmRSS before it, which includes
the load's transient memory such as the sort's scratch):

{memory_notes(m)}

![Load and lookup time against the number of pairs](scaling.svg)
""")
    plot(m, argv[2])


if __name__ == "__main__":
    main(sys.argv)
