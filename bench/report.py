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


def report(path, work, pause, readme):
    rows = load(path)
    pause = float(pause)
    # "shipped": the payload as built, sizes only; it sorts first.
    sizes = sorted({r["size_mb"] for r in rows}, key=lambda s: -1.0 if s == "shipped" else float(s))
    lines = ["| | size | this system | NSIS zlib | ratio (median of pairs) | spread |",
             "|---|---|---|---|---|---|"]
    for size in sizes:
        ours = next(r for r in rows if r["side"] == "system" and r["size_mb"] == size and r["measure"] == "package_size")
        peer = next(r for r in rows if r["side"] == "nsis" and r["size_mb"] == size and r["measure"] == "package_size")
        lzma = next(r for r in rows if r["side"] == "nsis-lzma" and r["size_mb"] == size
                    and r["measure"] == "package_size")
        label = "as built" if size == "shipped" else f"{size} MB"
        lines.append(f"| package size (NSIS LZMA {int(lzma['bytes']):,} B) | {label} | {int(ours['bytes']):,} B | "
                     f"{int(peer['bytes']):,} B | {int(ours['bytes']) / int(peer['bytes']):.2f} × | |")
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
            lines.append(f"| MSZIP cabinet, package run vs `extrac32` (launcher start before it "
                         f"{statistics.median(r['seconds'] for r in starts.values()):.2f} s) | {size} MB | "
                         f"{statistics.median(rate(r) for r in ours.values()):.1f} MB/s | "
                         f"{statistics.median(rate(r) for r in peer.values()):.1f} MB/s | "
                         f"{statistics.median(ratios):.2f} × | {spread(ratios)} |")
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
    else:
        report(*sys.argv[2:6])
