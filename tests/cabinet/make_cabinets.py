#!/usr/bin/env python3
"""Builds the MSZIP fixture cabinets of the extractor tests with gcab, and
keeps their source trees next to them for byte comparisons.

usage: make_cabinets.py OUTPUT_DIR

Every file gets the time stamp 2001-02-03 04:05:06, written under TZ=UTC so
that gcab stores exactly that wall-clock time and the output is the same on
every run.
"""
import os
import shutil
import subprocess
import sys

STAMP = 981173106  # 2001-02-03 04:05:06 UTC


def data_bin():
    # Several MSZIP blocks (32 KiB each) of text that only partly repeats.
    lines = [("line %05d: %s\r\n" % (i, "quill" * (i % 13))).encode() for i in range(4000)]
    return b"".join(lines)


CABINETS = {
    "plain": {"readme.txt": b"QuillMapper fixture\r\n", "data.bin": data_bin()},
    "sub": {"top.txt": b"top level\r\n", "sub/inner.txt": b"one folder down\r\n"},
    "deep": {"top/mid/deep.txt": b"two folders down\r\n"},
}


def build(out_dir, name, files):
    source = os.path.join(out_dir, "cabinet-src", name)
    shutil.rmtree(source, ignore_errors=True)
    for relative, data in files.items():
        path = os.path.join(source, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        os.utime(path, (STAMP, STAMP))
    cabinet = os.path.abspath(os.path.join(out_dir, "cabinet-%s.cab" % name))
    if os.path.exists(cabinet):
        os.remove(cabinet)
    # gcab stores the paths as given, relative to the current folder.
    env = dict(os.environ, TZ="UTC")
    subprocess.run(["gcab", "-c", "-z", cabinet] + sorted(files), cwd=source, env=env, check=True)


def main():
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    for name, files in CABINETS.items():
        build(out_dir, name, files)


if __name__ == "__main__":
    main()
