#!/usr/bin/env python3
"""Bench figures: the package's extraction phase from a system-call trace, and
the report (medians, paired ratios, spread) as a table, a plot and the README
block."""
import csv
import datetime
import os
import platform
import re
import statistics
import subprocess
import sys


def trace_time(line):
    match = re.match(r"\d+\s+(\d+):(\d+):(\d+\.\d+)", line)
    hours, minutes, seconds = match.groups()
    return int(hours) * 3600 + int(minutes) * 60 + float(seconds)


def phases(trace, size, run, total_bytes):
    """From the first write-open of QuillMapper.cab to the start of Setup.exe:
    writing the cabinet out of the resources and extracting it."""
    lines = open(trace, encoding="utf-8", errors="replace").read().splitlines()
    start = end = None
    first = next(trace_time(line) for line in lines if "QMv30.exe" in line and "execve(" in line)
    for line in lines:
        if start is None and "openat(" in line and re.search(r'quillmapper\.cab"', line, re.I) \
                and "O_CREAT" in line:
            start = trace_time(line)
        elif start is not None and "execve(" in line and "Setup." in line:
            end = trace_time(line)
            break
    if start is None or end is None:
        sys.exit("bench: extraction phase not found in the trace")
    print(f"system,{size},{run},extract,{end - start:.4f},{total_bytes}")
    print(f"system,{size},{run},launcher_start,{start - first:.4f},")


def install_phases(trace, size, run):
    """Where a silent install's time goes, from a system-call trace of a
    bare Wine process (rundll32, no window) and then the package."""
    events = []
    for line in open(trace, encoding="utf-8", errors="replace"):
        if re.match(r"\d+\s+\d+:\d+:\d+\.\d+", line) and "ENOENT" not in line:
            events.append((int(line.split()[0]), trace_time(line), line))

    def first(test, after=0.0):
        return next(((pid, t) for pid, t, line in events if t >= after and test(line)), (None, None))

    package, start = first(lambda l: "execve(" in l and "QMv30.exe" in l)
    # The last bare process before the package: the first one also starts
    # the prefix's services.
    bare = [(pid, t) for pid, t, line in events
            if start is not None and t < start and "execve(" in line and "rundll32" in line
            and '"/usr/bin/wine"' in line]
    bare_pid, bare_start = bare[-1] if bare else (None, None)
    bare_end = first(lambda l: l.split()[0] == str(bare_pid) and "exit_group(" in l, bare_start or 0.0)[1]
    steps = [
        ("launcher_start", first(lambda l: "openat(" in l and "QMInst" in l, start)[1]),
        ("before_cabinet", first(lambda l: "openat(" in l and re.search(r'QMInst/QuillMapper\.cab"', l)
                                 and "O_CREAT" in l, start)[1]),
    ]
    setup, extracted = first(lambda l: "execve(" in l and "Setup." in l, start)
    steps.append(("extraction", extracted))
    steps.append(("setup_start", first(lambda l: "openat(" in l and "Corvane/QuillMapper/" in l
                                       and "O_CREAT" in l, extracted)[1]))
    probe = first(lambda l: "openat(" in l and "system32/ddraw.dll" in l, extracted)[1]
    steps.append(("copy_and_pause", probe))
    steps.append(("directx_probe", first(lambda l: "openat(" in l and "system32/ieframe.dll" in l, probe)[1]))
    steps.append(("browser_probe_and_exit",
                  first(lambda l: l.split()[0] == str(package) and "exit_group(" in l, probe)[1]))
    if None in (bare_start, bare_end, start, setup) or any(t is None for _, t in steps):
        sys.exit("bench: install phases not found in the trace")
    print(f"system,{size},{run},phase:wine_bare_process,{bare_end - bare_start:.4f},")
    for name, end in steps:
        print(f"system,{size},{run},phase:{name},{end - start:.4f},")
        start = end


def load(path):
    rows = list(csv.DictReader(open(path)))
    for row in rows:
        row["seconds"] = float(row["seconds"])
    return rows


def pick(rows, side, size, measure):
    return {r["run"]: r for r in rows if r["side"] == side and r["size_mb"] == size and r["measure"] == measure}


def paired(a, b, fa=lambda r: r["seconds"], fb=lambda r: r["seconds"]):
    runs = sorted(set(a) & set(b))
    return [fa(a[run]) / fb(b[run]) for run in runs]


def spread(values):
    return f"{min(values):.2f}–{max(values):.2f}" if values else "–"


def machine():
    cpu = "unknown processor"
    for line in open("/proc/cpuinfo"):
        if line.startswith("model name"):
            cpu = line.split(":", 1)[1].strip()
            break
    wine = subprocess.run(["wine", "--version"], capture_output=True, text=True).stdout.strip()
    return f"{cpu}, {os.cpu_count()} cores, {platform.system()} {platform.release()}, {wine}"


def plot(points, path):
    """install time against payload size for both sides, drawn with ImageMagick."""
    width, height, left, bottom, top, right = 760, 400, 70, 50, 30, 230
    sizes = sorted({float(s) for side in points for s in points[side]})
    ymax = max(v for side in points for v in points[side].values()) * 1.15
    xmax = max(sizes) * 1.05

    def xy(size, seconds):
        x = left + (width - left - right) * size / xmax
        y = height - bottom - (height - top - bottom) * seconds / ymax
        return f"{x:.0f},{y:.0f}"

    draw = ["-fill", "none", "-stroke", "black", "-draw",
            f"line {left},{height - bottom} {width - right},{height - bottom}",
            "-draw", f"line {left},{top} {left},{height - bottom}"]
    colours = {"this system (pause taken out)": "blue", "NSIS zlib": "red"}
    for n, (side, values) in enumerate(points.items()):
        line = " ".join(xy(float(s), v) for s, v in sorted(values.items(), key=lambda kv: float(kv[0])))
        draw += ["-stroke", colours[side], "-fill", "none", "-draw", f"polyline {line}"]
        for size, seconds in values.items():
            x, y = map(int, xy(float(size), seconds).split(","))
            draw += ["-fill", colours[side], "-draw", f"circle {x},{y} {x + 3},{y}"]
        draw += ["-stroke", "none", "-fill", colours[side], "-draw",
                 f"text {width - right + 10},{top + 20 + 20 * n} '{side}'"]
    draw += ["-fill", "black", "-stroke", "none"]
    for size in sizes:
        x = xy(size, 0).split(",")[0]
        draw += ["-draw", f"text {int(x) - 10},{height - bottom + 18} '{size:g} MB'"]
    for k in range(5):
        seconds = ymax * k / 5
        y = xy(0, seconds).split(",")[1]
        draw += ["-draw", f"text 10,{y} '{seconds:.2f} s'"]
    draw += ["-draw", f"text {left},{top - 10} 'Silent install, median wall time'"]
    subprocess.run(["convert", "-size", f"{width}x{height}", "xc:white", *draw, path], check=True)


def download_rows(rows):
    """Throughput of the update's download against curl and a plain WinINet
    loop on the largest cabinet; its process's memory for every cabinet."""
    sizes = sorted({r["size_mb"] for r in rows if r["measure"] == "download"}, key=float)
    if not sizes:
        return []
    lines = []
    rate = lambda r: int(r["bytes"]) / r["seconds"] / 1e6
    largest = sizes[-1]
    downloads = {side: pick(rows, side, largest, "download") for side in ("system", "system-bare", "wininet", "curl")}
    for ours, peer, label in (("system", "curl", "update download, `DownloadFile` with its progress window vs `curl`"),
                              ("system", "wininet", "the same vs a plain WinINet read loop (4096-byte reads)"),
                              ("system-bare", "wininet",
                               "the same without a progress window vs the plain WinINet loop")):
        if downloads[ours] and downloads[peer]:
            ratios = paired(downloads[peer], downloads[ours])  # throughput of ours / the peer's
            lines.append(f"| {label} | {largest} MB | "
                         f"{statistics.median(rate(r) for r in downloads[ours].values()):.1f} MB/s | "
                         f"{statistics.median(rate(r) for r in downloads[peer].values()):.1f} MB/s | "
                         f"{statistics.median(ratios):.2f} × | {spread(ratios)} |")
    mib = lambda value: f"{value / 1048576:.2f} MiB"
    peaks = {}
    for size in sizes:
        figures = {}
        for side in ("system", "wininet"):
            for measure in ("peak_private", "peak_working_set"):
                values = [int(r["bytes"]) for r in pick(rows, side, size, measure).values()]
                if values:
                    figures[side, measure] = max(values)
        if len(figures) < 4:
            continue
        peaks[size] = figures
        lines.append(f"| downloading process, peak private bytes (peak working set), most of all runs, "
                     f"vs the plain WinINet loop | {size} MB | {mib(figures['system', 'peak_private'])} "
                     f"({mib(figures['system', 'peak_working_set'])}) | {mib(figures['wininet', 'peak_private'])} "
                     f"({mib(figures['wininet', 'peak_working_set'])}) | | |")
    if len(peaks) > 1:
        small, large = peaks[sizes[0]], peaks[sizes[-1]]
        growth = lambda side, measure: mib(large[side, measure] - small[side, measure])
        lines.append(f"| the same, {sizes[-1]} MB body less {sizes[0]} MB body | | "
                     f"{growth('system', 'peak_private')} ({growth('system', 'peak_working_set')}) | "
                     f"{growth('wininet', 'peak_private')} ({growth('wininet', 'peak_working_set')}) | | |")
    return lines


def size_row(rows, size, measure, peer, label, size_label):
    ours = pick(rows, "system", size, measure)["0"]
    theirs = pick(rows, peer, size, measure)["0"]
    return (f"| {label} | {size_label} | {int(ours['bytes']):,} B | {int(theirs['bytes']):,} B | "
            f"{int(ours['bytes']) / int(theirs['bytes']):.2f} × | |")


def compression_rows(rows, sizes):
    """The writer's LZX:21 compression speed against xz's on the same files."""
    lines = []
    rate = lambda r: int(r["bytes"]) / r["seconds"] / 1e6
    for size in sizes:
        ours, xz = pick(rows, "makecab", size, "compress"), pick(rows, "xz", size, "compress")
        if ours and xz:
            ratios = paired(xz, ours)  # throughput of the writer / xz's
            lines.append(f"| qm-makecab LZX:21 compression speed, per second of processor time, vs xz "
                         f"(target ≥ 4 MB/s) | {size} MB | "
                         f"{statistics.median(rate(r) for r in ours.values()):.1f} MB/s | "
                         f"{statistics.median(rate(r) for r in xz.values()):.1f} MB/s | "
                         f"{statistics.median(ratios):.2f} × | {spread(ratios)} |")
    return lines


PHASES = (
    ("launcher_start", "the launcher's start: Wine's process start, its window"),
    ("before_cabinet", "the launcher's steps before the cabinet is written (working folder, packed library)"),
    ("extraction", "writing and extracting the cabinet, starting Setup"),
    ("setup_start", "Setup's start: Wine's process start, its window, to the first file copied"),
    ("copy_and_pause", "copying the files and the fixed pause"),
    ("directx_probe", "the DirectX probe (DirectDrawCreate and a surface: Wine brings up OpenGL)"),
    ("browser_probe_and_exit", "the browser-control probe, both programs' exits"),
)


def phase_rows(rows, pause):
    """The traced install's phases, medians over the runs (tracing slows
    every phase a little)."""
    sizes = sorted({r["size_mb"] for r in rows if r["measure"].startswith("phase:")}, key=float)
    if not sizes:
        return []
    size = sizes[0]
    median = lambda name: statistics.median(r["seconds"] for r in pick(rows, "system", size, f"phase:{name}").values())
    lines = ["", f"Where the {size} MB silent install goes (system calls traced; medians; a bare Wine process "
             f"without a window, `rundll32`, takes {median('wine_bare_process'):.2f} s):", "",
             "| phase | seconds |", "|---|---|"]
    total = 0.0
    for name, label in PHASES:
        seconds = median(name)
        total += seconds
        if name == "copy_and_pause":
            label += f" ({seconds - pause:.2f} s without it)"
        lines.append(f"| {label} | {seconds:.2f} |")
    lines.append(f"| in all, traced | {total:.2f} |")
    return lines


def report(path, work, pause, readme):
    rows = load(path)
    pause = float(pause)
    # "shipped": the payload as built, sizes only; it sorts first.
    sizes = sorted({r["size_mb"] for r in rows if r["measure"] == "package_size"},
                   key=lambda s: -1.0 if s == "shipped" else float(s))
    lines = ["| | size | this system | peer (the one the row names, else NSIS zlib) | ratio (median of pairs) "
             "| spread |",
             "|---|---|---|---|---|---|"]
    for size in sizes:
        label = "as built" if size == "shipped" else f"{size} MB"
        for peer, name in (("nsis", "NSIS zlib"), ("nsis-lzma", "NSIS LZMA")):
            lines.append(size_row(rows, size, "package_size", peer, f"package size vs {name}", label))
    for size in sizes:
        for peer, name in (("gcab-mszip", "gcab's MSZIP cabinet (target ≤ 0.75 × at 100 MB)"),
                           ("xz", "`xz --lzma2=preset=6,dict=2MiB` of the same files (target ≤ 1.20 × at 100 MB)")):
            if pick(rows, peer, size, "cabinet_size"):
                lines.append(size_row(rows, size, "cabinet_size", peer, f"LZX:21 cabinet vs {name}", f"{size} MB"))
    lines += compression_rows(rows, sizes)
    points = {"this system (pause taken out)": {}, "NSIS zlib": {}}
    for size in sizes:
        ours, peer = pick(rows, "system", size, "install"), pick(rows, "nsis", size, "install")
        if not ours or not peer:
            continue
        wall = statistics.median(r["seconds"] for r in ours.values())
        net = statistics.median(r["seconds"] - pause for r in ours.values())
        theirs = statistics.median(r["seconds"] for r in peer.values())
        ratios = paired(ours, peer)
        net_ratios = paired(ours, peer, fa=lambda r: r["seconds"] - pause)
        lines.append(f"| silent install, wall | {size} MB | {wall:.2f} s | {theirs:.2f} s | "
                     f"{statistics.median(ratios):.2f} × | {spread(ratios)} |")
        lines.append(f"| the same without the fixed {pause * 1000:.0f} ms pause | {size} MB | {net:.2f} s | "
                     f"{theirs:.2f} s | {statistics.median(net_ratios):.2f} × | {spread(net_ratios)} |")
        points["this system (pause taken out)"][size] = net
        points["NSIS zlib"][size] = theirs
    for size in sizes:
        ours, mszip = pick(rows, "system", size, "install"), pick(rows, "system-mszip", size, "install")
        if ours and mszip:
            ratios = paired(ours, mszip)
            median = lambda side: statistics.median(r["seconds"] for r in side.values())
            lines.append(f"| silent install, LZX package vs the same package with gcab's MSZIP cabinet "
                         f"(target ≤ 1.05 ×) | {size} MB | {median(ours):.2f} s | {median(mszip):.2f} s | "
                         f"{statistics.median(ratios):.2f} × | {spread(ratios)} |")
    for size in sizes:
        ours, peer = pick(rows, "system", size, "uninstall"), pick(rows, "nsis", size, "uninstall")
        if ours and peer:
            ratios = paired(ours, peer)
            lines.append(f"| silent uninstall until the folder is gone | {size} MB | "
                         f"{statistics.median(r['seconds'] for r in ours.values()):.2f} s | "
                         f"{statistics.median(r['seconds'] for r in peer.values()):.2f} s | "
                         f"{statistics.median(ratios):.2f} × | {spread(ratios)} |")
    for size in sizes:
        ours, peer = pick(rows, "system", size, "extract"), pick(rows, "extrac32", size, "extract")
        if ours and peer:
            rate = lambda r: int(r["bytes"]) / r["seconds"] / 1e6
            ratios = paired(peer, ours)  # time ratio inverted: throughput of ours / extrac32
            starts = pick(rows, "system", size, "launcher_start")
            lines.append(f"| LZX:21 cabinet, package run vs `extrac32` on it, throughput (target ≥ 0.95 ×; "
                         f"launcher start before it "
                         f"{statistics.median(r['seconds'] for r in starts.values()):.2f} s) | {size} MB | "
                         f"{statistics.median(rate(r) for r in ours.values()):.1f} MB/s | "
                         f"{statistics.median(rate(r) for r in peer.values()):.1f} MB/s | "
                         f"{statistics.median(ratios):.2f} × | {spread(ratios)} |")
    lines += download_rows(rows)
    lines += phase_rows(rows, pause)
    runs = len({r["run"] for r in rows if r["run"] != "0"})
    stamp = datetime.date.today().isoformat()
    header = f"Measured {stamp} on {machine()}; {runs} run(s) per size.\n\n"
    table = header + "\n".join(lines) + "\n"
    open(os.path.join(work, "table.md"), "w").write(table)
    if any(points["NSIS zlib"].values()):
        plot(points, os.path.join(work, "install-time.png"))
    text = open(readme).read()
    begin, end = "<!-- bench table -->\n", "<!-- end of bench table -->\n"
    if begin in text and end in text:
        text = text[:text.index(begin) + len(begin)] + table + text[text.index(end):]
        open(readme, "w").write(text)


if __name__ == "__main__":
    if sys.argv[1] == "phases":
        phases(*sys.argv[2:6])
    elif sys.argv[1] == "install-phases":
        install_phases(*sys.argv[2:5])
    else:
        report(*sys.argv[2:6])
