#!/usr/bin/env python3
"""Turns quorvin_bench JSON runs into the table of ratios (quorvin / peer).

    report.py RESULTS.md PLOT.svg RUN.json [RUN.json ...] [--dll DLL.json] [--real SUMMARY.txt]

Prints the table, writes it with the machine it ran on to RESULTS.md, and
draws load and lookup time against N on log axes into PLOT.svg (gnuplot).
Every figure is the median of the run's repetitions, in CPU time. With
--dll, the same for quorvin_dll_bench's run of the 32-bit DLL under Wine,
in a second table; --real names the converted catalogues
(convert_catalogue.py's summary).
"""

import argparse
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


REAL_ORDER = []  # the converted catalogues in the order of their summary, largest first


def real_names(m):
    """The converted catalogues of the run, in the order of REAL_ORDER."""
    names = []
    for name in m:
        label = name.split("/")[-1]
        if name.startswith("find/") and not label.isdigit() and label not in names:
            names.append(label)
    return sorted(names, key=lambda n: REAL_ORDER.index(n) if n in REAL_ORDER else len(REAL_ORDER))


def lookup_rows(t, m, ratio, peers, pairs_of):
    """Hits and misses of every catalogue against each peer (name, label,
    limit); the converted catalogues after the generated ones."""
    labels = [str(n) for n in SIZES] + real_names(m)
    for kind in ("hit", "miss"):
        for label in labels:
            where = f"{int(label):,} pairs" if label.isdigit() else f"{label} ({pairs_of(label)})"
            for peer, peer_label, limit in peers:
                ratio(f"find/{kind}/quorvin/{label}", f"find/{kind}/{peer}/{label}",
                      f"lookup {kind}, {where} / {peer_label}", f"≤ {limit}", limit)


class Summary:
    """The ratios alone, one row per comparison and one column per catalogue;
    a ratio that misses its target is marked."""

    def __init__(self, m, labels):
        self.m, self.labels, self.rows = m, labels, []

    def row(self, measure, target, limit, names, applies=lambda label: True):
        """names(label) -> (ours, peer) benchmark names; the ratio where both ran."""
        cells = []
        for label in self.labels:
            if not applies(label):
                cells.append(("", False))
                continue
            ours, peer = names(label)
            if ours not in self.m or peer not in self.m:
                cells.append(("", False))
                continue
            r = self.m[ours]["cpu_ns"] / self.m[peer]["cpu_ns"]
            cells.append((f"{r:.2f}", limit is not None and r > limit))
        if any(c for c, _ in cells):
            self.rows.append((measure, target, cells))

    def heads(self):
        return ["Ratio", "target"] + [f"{int(x):,}" if x.isdigit() else x for x in self.labels]

    def markdown(self):
        heads = self.heads()
        lines = ["| " + " | ".join(heads) + " |", "|---|---|" + "---:|" * len(self.labels)]
        for measure, target, cells in self.rows:
            shown = [f"**{c}**" if bad else c for c, bad in cells]
            lines.append("| " + " | ".join([measure, target] + shown) + " |")
        return "\n".join(lines)

    def text(self):
        rows = [self.heads()] + [[measure, target] + [c + ("!" if bad else "") for c, bad in cells]
                                 for measure, target, cells in self.rows]
        widths = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
        return "\n".join("  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip() for r in rows)


# The Linux lookups' peers: benchmark name, label, target.
LINUX_LOOKUP_PEERS = (("dgettext", "dgettext", 0.4), ("hashmap", "hash map", 2),
                      ("qt", "QTranslator::translate", 0.5), ("boost", "Boost.Locale", 0.9))


def linux_summary(m):
    s = Summary(m, [str(n) for n in SIZES] + real_names(m))
    for kind in ("hit", "miss"):
        for peer, label, limit in LINUX_LOOKUP_PEERS:
            s.row(f"lookup {kind} / {label}", f"≤ {limit}", limit,
                  lambda x, kind=kind, peer=peer: (f"find/{kind}/quorvin/{x}", f"find/{kind}/{peer}/{x}"))
    s.row("load / fgets floor", "≤ 2", 2, lambda x: (f"load/quorvin/{x}", f"load/floor/{x}"))
    s.row("load / load of a tenth the pairs", "≤ 12", 12,
          lambda x: (f"load/quorvin/{x}", f"load/quorvin/{int(x) // 10}"), lambda x: x == "1000000")
    s.row("load of two layers / of one file of their size", "", None,
          lambda x: (f"load/layered/{x}", f"load/joined/{x}"))
    s.rows.append(("memory resident / (1.2 × texts + 16 B a pair)", "≤ 1 from 10,000", [
        memory_cell(m, x) for x in s.labels]))
    s.rows.append(("memory resident / Boost.Locale's", "≤ 1.1 from 10,000", [
        boost_memory_cell(m, x) for x in s.labels]))
    s.row("format / snprintf(dgettext()), positions", "≤ 0.6", 0.6,
          lambda x: (f"format/quorvin/{x}", f"format/gettext/{x}"))
    s.row("format / plain snprintf, no lookup", "≤ 2", 2,
          lambda x: (f"format/quorvin/{x}", f"format/snprintf/{x}"))
    return s


def memory_cell(m, label):
    r = m.get(f"memory/quorvin/{label}")
    if not r:
        return ("", False)
    ratio = r["resident"] / (1.2 * r["texts"] + 16 * r.get("pairs", int(label)))
    return (f"{ratio:.2f}", int(label) >= 10000 and ratio > 1)


def boost_memory_cell(m, label):
    ours, peer = m.get(f"memory/quorvin/{label}"), m.get(f"memory/boost/{label}")
    if not ours or not peer or not peer.get("resident"):
        return ("", False)
    ratio = ours["resident"] / peer["resident"]
    return (f"{ratio:.2f}", int(label) >= 10000 and ratio > 1.1)


def dll_summary(m):
    s = Summary(m, [str(n) for n in SIZES] + real_names(m))
    for kind in ("hit", "miss"):
        s.row(f"lookup {kind} / hash map", "≤ 2", 2,
              lambda x, kind=kind: (f"find/{kind}/quorvin/{x}", f"find/{kind}/hashmap/{x}"))
    s.row("load / fgets floor (msvcrt, text mode)", "≤ 2", 2, lambda x: (f"load/quorvin/{x}", f"load/floor/{x}"))
    s.row("load / fgets floor (msvcrt, binary mode)", "", None,
          lambda x: (f"load/quorvin/{x}", f"load/floor-binary/{x}"))
    s.row("load / load of a tenth the pairs", "≤ 12", 12,
          lambda x: (f"load/quorvin/{x}", f"load/quorvin/{int(x) // 10}"), lambda x: x == "1000000")
    s.row("load: SSE2 in the line reader / as shipped", "", None,
          lambda x: (f"load/sse2-reader/{x}", f"load/quorvin/{x}"))
    s.row("load: -msse2 for the whole DLL / as shipped", "", None,
          lambda x: (f"load/sse2/{x}", f"load/quorvin/{x}"))
    s.row("format / plain snprintf (mingw-w64's), no lookup", "≤ 2", 2,
          lambda x: (f"format/quorvin/{x}", f"format/snprintf/{x}"))
    s.row("format / msvcrt's _snprintf, no lookup", "", None,
          lambda x: (f"format/quorvin/{x}", f"format/msvcrt/{x}"))
    return s


def ratio_adder(t, m):
    """A function that adds to `t` the row of one measure: the two figures of
    `m` and their ratio, against a target when it has one."""
    def ratio(ours, peer, measure, target=None, limit=None):
        if ours in m and peer in m:
            a, b = m[ours]["cpu_ns"], m[peer]["cpu_ns"]
            t.add(measure, fmt_time(a), fmt_time(b), a / b, target or "",
                  None if limit is None else a / b <= limit)
    return ratio


def build_table(m, real):
    t = Table()
    ratio = ratio_adder(t, m)

    lookup_rows(t, m, ratio, LINUX_LOOKUP_PEERS, lambda label: real.get(label, "converted"))

    for n in SIZES:
        ratio(f"load/quorvin/{n}", f"load/floor/{n}", f"load, {n:,} pairs / fgets floor", "≤ 2", 2.0)
    ratio("load/quorvin/1000000", "load/quorvin/100000", "load, 1,000,000 / 100,000 pairs", "≤ 12", 12.0)
    for n in SIZES:
        ratio(f"load/layered/{n}", f"load/joined/{n}", f"load of two layers, {n:,} pairs / of one file of their size")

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
            allowance = 1.2 * r["texts"] + 16 * r.get("pairs", n)
            targeted = n >= 10000
            t.add(f"memory resident, {n:,} pairs / (1.2 × texts + 16 B a pair)", f"{r['resident'] / 1e6:.2f} MB",
                  f"{allowance / 1e6:.2f} MB", r["resident"] / allowance, "≤ 1" if targeted else "",
                  r["resident"] <= allowance if targeted else None)
            t.add(f"memory held, {n:,} pairs / (1.2 × texts + 16 B a pair)", f"{r['held'] / 1e6:.2f} MB",
                  f"{allowance / 1e6:.2f} MB", r["held"] / allowance, "", None)
            peer = m.get(f"memory/boost/{n}")
            if peer and peer.get("resident"):
                t.add(f"memory resident, {n:,} pairs / Boost.Locale's", f"{r['resident'] / 1e6:.2f} MB",
                      f"{peer['resident'] / 1e6:.2f} MB", r["resident"] / peer["resident"],
                      "≤ 1.1" if targeted else "", r["resident"] <= 1.1 * peer["resident"] if targeted else None)

    for n in SIZES:
        ratio(f"format/quorvin/{n}", f"format/gettext/{n}",
              f"format, {n:,} pairs / snprintf(dgettext()), positions", "≤ 0.6", 0.6)
        ratio(f"format/quorvin/{n}", f"format/snprintf/{n}",
              f"format, {n:,} pairs / plain snprintf, no lookup", "≤ 2", 2.0)
    return t


def build_dll_table(m, real):
    t = Table()
    ratio = ratio_adder(t, m)

    labels = [str(n) for n in SIZES] + real_names(m)

    def where(label):
        return f"{int(label):,} pairs" if label.isdigit() else f"{label} ({real.get(label, 'converted')})"

    lookup_rows(t, m, ratio, (("hashmap", "hash map", 2),), lambda label: real.get(label, "converted"))
    for label in labels:
        ratio(f"load/quorvin/{label}", f"load/floor/{label}", f"load, {where(label)} / fgets floor", "≤ 2", 2.0)
    ratio("load/quorvin/1000000", "load/quorvin/100000", "load, 1,000,000 / 100,000 pairs", "≤ 12", 12.0)
    for label in labels:
        ratio(f"load/quorvin/{label}", f"load/floor-binary/{label}",
              f"load, {where(label)} / fgets floor in binary mode")
    for variant, what in (("sse2-reader", "SSE2 in the line reader"), ("sse2", "-msse2 for the whole DLL")):
        for label in labels:
            ratio(f"load/{variant}/{label}", f"load/quorvin/{label}",
                  f"load, {where(label)}: {what} / as shipped")
    for label in labels:
        ratio(f"format/quorvin/{label}", f"format/snprintf/{label}",
              f"format, {where(label)} / plain snprintf, no lookup", "≤ 2", 2.0)
    for label in labels:
        ratio(f"format/quorvin/{label}", f"format/msvcrt/{label}",
              f"format, {where(label)} / msvcrt's _snprintf, no lookup")
    return t


def memory_notes(m):
    lines = []
    for n in SIZES:
        r = m.get(f"memory/quorvin/{n}")
        if r:
            b = m.get(f"memory/boost/{n}")
            boost = f"{b['held'] / 1e6:.2f} MB | {b['resident'] / 1e6:.2f} MB" if b and b.get('resident') else " | "
            lines.append(f"| {n:,} | {r['texts'] / 1e6:.2f} MB | {r['entries'] / 1e6:.2f} MB | "
                         f"{r['held'] / 1e6:.2f} MB | {r['resident'] / 1e6:.2f} MB | {r['peak'] / 1e6:.2f} MB | "
                         f"{boost} |")
    if not lines:
        return ""
    return ("| pairs | texts | entries | held | resident | peak during load | Boost.Locale held | "
            "Boost.Locale resident |\n|---|---|---|---|---|---|---|---|\n" + "\n".join(lines))


# Line styles: one colour per subject, misses in a lighter shade with open points.
STYLES = {
    "quorvin": "lc rgb '#6a3d9a' pt 7", "fgets floor": "lc rgb '#7f7f7f' pt 7",
    "quorvin hit": "lc rgb '#6a3d9a' pt 7", "quorvin miss": "lc rgb '#b39ddb' pt 6",
    "dgettext hit": "lc rgb '#d95f02' pt 7", "dgettext miss": "lc rgb '#fdb863' pt 6",
    "hash map hit": "lc rgb '#1b7837' pt 7", "hash map miss": "lc rgb '#7fbf7b' pt 6",
    "Qt hit": "lc rgb '#1f78b4' pt 7", "Qt miss": "lc rgb '#a6cee3' pt 6",
    "Boost hit": "lc rgb '#b15928' pt 7", "Boost miss": "lc rgb '#ffbb78' pt 6",
}
PLOT_NAMES = {"quorvin": "quorvin", "dgettext": "dgettext", "hashmap": "hash map", "qt": "Qt", "boost": "Boost"}


def plot(m, svg):
    def series(name):
        return [(n, m[f"{name}/{n}"]["cpu_ns"]) for n in SIZES if f"{name}/{n}" in m]

    load = {"quorvin": series("load/quorvin"), "fgets floor": series("load/floor")}
    find = {f"{PLOT_NAMES[who]} {kind}": series(f"find/{kind}/{who}")
            for who in PLOT_NAMES for kind in ("hit", "miss") if series(f"find/{kind}/{who}")}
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
set title 'Lookup: QuorvinFind against dgettext, a hash map, Qt and Boost.Locale'
set ylabel 'time per lookup (ns)'
plot {plots(find, 1)}
unset multiplot
"""
        subprocess.run(["gnuplot"], input=script, text=True, check=True)


def read_real(path):
    """Converted catalogue name -> "N pairs", and the lines that say what
    each holds, from convert_catalogue.py's summary."""
    pairs, lines = {}, []
    if path and os.path.exists(path):
        with open(path) as f:
            for line in f:
                fields = line.rstrip("\n").split("\t")
                pairs[fields[0]] = f"{int(fields[2].split()[0]):,} pairs"
                lines.append(f"- `{fields[0]}`: `{fields[1]}`, " + "; ".join(fields[2:]))
    return pairs, "\n".join(lines)


def wine_version():
    try:
        return subprocess.run(["wine", "--version"], capture_output=True, text=True).stdout.strip() or "Wine"
    except OSError:
        return "Wine"


def main(argv):
    args = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    args.add_argument("results")
    args.add_argument("plot")
    args.add_argument("runs", nargs="+")
    args.add_argument("--dll", help="the JSON of quorvin_dll_bench")
    args.add_argument("--real", help="convert_catalogue.py's summary.txt")
    a = args.parse_args(argv[1:])
    context, m = medians(a.runs)
    real, real_lines = read_real(a.real)
    REAL_ORDER.extend(real)
    table = build_table(m, real)
    where = machine(context)
    repetitions = max((r.get("repetitions", 1) for r in m.values()), default=1)
    summary = linux_summary(m)
    print(f"Machine: {where}\n")
    print(table.text())
    print("\nLinux, the ratios (! marks a target not met)\n")
    print(summary.text())
    dll_section = ""
    if a.dll:
        _, d = medians([a.dll])
        dll_table = build_dll_table(d, real)
        wine = wine_version()
        rounds = max((r.get("repetitions", 1) for r in d.values()), default=1)
        dll_sum = dll_summary(d)
        print(f"\nThe 32-bit DLL under {wine}\n")
        print(dll_table.text())
        print(f"\nThe 32-bit DLL under {wine}, the ratios (! marks a target not met)\n")
        print(dll_sum.text())
        dll_section = f"""
## The 32-bit DLL under Wine

The i686 DLL (mingw-w64) in one 32-bit Windows process under {wine} on the same machine, loaded
by name as a host loads it, beside 32-bit peers built by the same compiler
(`bench/win32/dll_bench.cpp`): a `std::unordered_map<std::string_view, const char *>` of the same
pairs, reading the file with `fgets` through `msvcrt.dll` (the DLL's own C runtime; text mode, and
binary mode for comparison), and `snprintf` of the two conversions without lookup: mingw-w64's C99
`snprintf`, which the DLL formats with, and msvcrt's `_snprintf`. Each figure is the median of
{rounds} rounds, each round running every benchmark once in a newly shuffled order, in wall-clock
time (`QueryPerformanceCounter`). Wine's msvcrt is Wine's own implementation, reading files
through Linux's system calls, not the one that Windows ships: the `fgets` floor and `_snprintf`
here are not what they cost on Windows, and the ratios against them carry over less than those
against the hash map and mingw-w64's `snprintf`. The two SSE2 rows
compare scratch builds of the DLL in the same process: SSE2 compiled into the line reader and its
line-feed marking only (what choosing the marking at run time would give on a CPU with SSE2), and
`-msse2` for the whole DLL. The ratios, one column per catalogue (in bold: a target not met):

{dll_sum.markdown()}

Every figure:

{dll_table.markdown()}
"""
    real_section = ""
    if real_lines:
        real_section = f"""
The converted catalogues: the five largest French catalogues installed on the machine, read back
with `msgunfmt` by `bench/convert_catalogue.py` (messages with a context left out, plural messages
as their singular English text and first translated form, which is what `dgettext` answers for
that text), each with the one message that the formatting benchmarks format; their misses are
English texts of the other four that they lack, and `dgettext` reads them compiled again from the
same pairs by `msgfmt`:

{real_lines}
"""
    with open(a.results, "w") as f:
        f.write(f"""# quorvin benchmark results

Measured by `scripts/bench.sh` on {datetime.date.today().isoformat()}: {where}.

## Linux

Each figure is the median of {repetitions} repetitions, randomly interleaved, in CPU time; the
ratio is quorvin's time over the peer's (below 1: quorvin is faster). The machine is shared and
noisy: the ratios are what carries over, not the absolute times. The ratios, one column per
catalogue (in bold: a target not met):

{summary.markdown()}
{real_section}
Every figure:

{table.markdown()}

Memory of a loaded table once every English text has been looked up and its answer read, each
size loaded first thing in a process of its own (after reading the texts to look up into one
block), so that the load cannot reuse memory that others freed (held: the growth of the C heap's
bytes in use, from `mallinfo2`; resident: the growth of VmRSS in `/proc/self/status`; peak during
load: VmHWM after the lookups, reset through `/proc/self/clear_refs` before the load, less VmRSS
before it, which includes the load's transient memory such as the sort's scratch). Boost.Locale's
figures come the same way from a process of their own, its locale made with the message facet
alone, after the backend has made one locale without the catalogue:

{memory_notes(m)}

![Load and lookup time against the number of pairs](scaling.svg)
{dll_section}""")
    plot(m, a.plot)


if __name__ == "__main__":
    main(sys.argv)
