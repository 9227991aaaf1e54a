#!/usr/bin/env python3
"""The cabinet corpus: files at the edges of the cabinet's compression formats,
made into cabinets by the project's writer qm-makecab, and read back by the
decoders that must agree on them.

usage:
  corpus.py make OUT MAKECAB
      the corpus of small cases in OUT: OUT/CASE/ holds each case's files,
      OUT/CASE.KIND.cab its cabinet for each compression, OUT/manifest.txt a
      line "CABINET SOURCE-FOLDER PACKED" for each cabinet (PACKED 1: also
      read through the library the package carries, the LZX cabinets)
  corpus.py check OUT
      every cabinet of OUT/manifest.txt through libmspack's cabextract and
      gcab -x: each gives exactly the source folder's files
  corpus.py big OUT MAKECAB RUNNER TEST_PROGRAM
      the 100 MB case made in OUT at test time, checked like the others, then
      through the platform's cabinet library under Wine (RUNNER runs
      TEST_PROGRAM's corpus test on OUT); OUT is removed afterwards

Every case is deterministic: seeded pseudo-random data, and for the 100 MB
case this machine's i386 Wine DLLs (real code and data) among it.
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

FRAME = 32768
WINE_DLLS = "/usr/lib/i386-linux-gnu/wine/i386-windows"
EVERY_KIND = ("lzx:21", "mszip", "none")


def text_block(seed, size):
    """Compressible text: pseudo-random words of a small vocabulary."""
    rng = random.Random(seed)
    words = ["".join(rng.choice("etaoinshrdlucmfwyp") for _ in range(rng.randint(2, 9))) for _ in range(400)]
    out = []
    length = 0
    while length < size:
        word = rng.choice(words) + rng.choice("     ,.\r\n")
        out.append(word)
        length += len(word)
    return "".join(out).encode()[:size]


def noise(seed, size):
    return random.Random(seed).randbytes(size)


def x86_like(seed, size):
    """Code-like bytes: CALL (E8) instructions to a few targets among noise."""
    rng = random.Random(seed)
    targets = [rng.randrange(0, 1 << 20) for _ in range(64)]
    out = bytearray()
    while len(out) < size:
        if rng.random() < 0.15:
            relative = (rng.choice(targets) - len(out) - 5) & 0xFFFFFFFF
            out += b"\xe8" + relative.to_bytes(4, "little")
        else:
            out += bytes(rng.choice((0x8B, 0x89, 0x55, 0xC3, 0x50, 0x6A, rng.randrange(256))) for _ in range(3))
    return bytes(out[:size])


def e8_edges():
    """E8 bytes where the translation's limits lie: the last 10 bytes of a
    frame, an operand across a frame's end, and the last 10 bytes of the data."""
    data = bytearray(x86_like(8, 3 * FRAME + 100))
    data[FRAME - 10:FRAME] = b"\xe8" * 10
    data[2 * FRAME - 2:2 * FRAME + 3] = b"\xe8\x10\x20\x30\x40"
    data[-10:] = b"\xe8\x00\x00\x00\x00\xe8\xff\xff\xe8\xe8"
    return bytes(data)


def far_matches(bits):
    """A block repeated at the greatest distance the window allows (its size
    less 3), and another one byte further, which no match may reach."""
    window = 1 << bits
    block = noise(bits, 600)
    beyond = noise(bits + 100, 600)
    return (block + noise(bits + 1, window - 3 - len(block)) + block +
            beyond + noise(bits + 2, window - 2 - len(beyond)) + beyond)


def runs():
    out = bytearray(b"\0" * 300000)
    for length in range(1, 700):
        out += bytes([length % 251]) * length
    return bytes(out + b"A" * 70000)


# name: (files in cabinet order, compressions)
CASES = {
    "empty": ({"empty.txt": b""}, EVERY_KIND),
    "tiny": ({"one.bin": b"Q", "empty.txt": b"", "two.txt": b"ab"}, EVERY_KIND),
    "frame-exact": ({"a.txt": text_block(1, FRAME), "b.txt": text_block(2, FRAME)}, EVERY_KIND),
    "frame-short": ({"a.txt": text_block(3, FRAME - 1)}, EVERY_KIND),
    "frame-long": ({"a.txt": text_block(4, FRAME + 1)}, EVERY_KIND),
    "incompressible": ({"noise.bin": noise(5, 100000), "text.txt": text_block(5, 100000),
                        "more-noise.bin": noise(6, 100001)}, EVERY_KIND),
    "runs": ({"runs.bin": runs()}, EVERY_KIND),
    "longest-matches": ({"pattern.bin": noise(7, 4000) * 150}, EVERY_KIND),
    "far-matches-21": ({"far.bin": far_matches(21)}, ("lzx:21",)),
    "far-matches-15": ({"far.bin": far_matches(15)}, ("lzx:15",)),
    "e8-edges": ({"code.exe": e8_edges()}, ("lzx:21", "lzx:15")),
    "many-files": ({"f%03d.txt" % i: text_block(100 + i, (i * 997) % 5000) for i in range(200)},
                   ("lzx:21", "mszip")),
}


def kind_tag(kind):
    return kind.replace(":", "")


def write_tree(folder, files):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as file:
            file.write(data)


def make_cabinet(makecab, cabinet, folder, names, kind):
    started = time.monotonic()
    subprocess.run([makecab, "--compression", kind, cabinet] + [os.path.join(folder, name) for name in names],
                   check=True)
    return time.monotonic() - started


def make(out, makecab):
    os.makedirs(out, exist_ok=True)
    lines = []
    for case, (files, kinds) in CASES.items():
        write_tree(os.path.join(out, case), files)
        for kind in kinds:
            cabinet = "%s.%s.cab" % (case, kind_tag(kind))
            make_cabinet(makecab, os.path.join(out, cabinet), os.path.join(out, case), list(files), kind)
            lines.append("%s %s %d\n" % (cabinet, case, kind.startswith("lzx")))
    with open(os.path.join(out, "manifest.txt"), "w") as file:
        file.writelines(lines)


def manifest(out):
    with open(os.path.join(out, "manifest.txt")) as file:
        return [line.split() for line in file if line.strip()]


def same_trees(expected, actual):
    """The file names that differ between two flat folders, or are missing."""
    names = sorted(set(os.listdir(expected)) | set(os.listdir(actual)))
    differing = []
    for name in names:
        try:
            with open(os.path.join(expected, name), "rb") as a, open(os.path.join(actual, name), "rb") as b:
                while True:
                    left, right = a.read(1 << 20), b.read(1 << 20)
                    if left != right:
                        differing.append(name)
                        break
                    if not left:
                        break
        except FileNotFoundError:
            differing.append(name)
    return differing


DECODERS = {
    "cabextract": lambda cabinet, folder: ["cabextract", "-q", "-d", folder, cabinet],
    "gcab": lambda cabinet, folder: ["gcab", "-x", "-C", folder, cabinet],
}


def check(out):
    failures = 0
    for cabinet, source, _ in manifest(out):
        for decoder, command in DECODERS.items():
            with tempfile.TemporaryDirectory(prefix="corpus.", dir=out) as folder:
                result = subprocess.run(command(os.path.join(out, cabinet), folder), stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True)
                differing = same_trees(os.path.join(out, source), folder) if result.returncode == 0 else None
                if result.returncode or differing:
                    failures += 1
                    print("FAILED: %s through %s: %s" % (cabinet, decoder, result.stdout.strip() or
                                                          "differs in " + ", ".join(differing)))
                else:
                    print("ok: %s through %s" % (cabinet, decoder))
    return failures


def big_payload(folder, size=100 << 20):
    """About 60 % real code and data (the Wine DLLs), the rest text, noise and
    runs, in eight files."""
    dlls = sorted(os.path.join(WINE_DLLS, name) for name in os.listdir(WINE_DLLS) if name.endswith(".dll"))
    code = bytearray()
    for path in dlls:
        with open(path, "rb") as file:
            code += file.read()
        if len(code) >= size * 6 // 10:
            break
    text = text_block(200, 1 << 20)
    rng = random.Random(201)
    rest = bytearray()
    while len(rest) < size - len(code):
        choice = rng.random()
        if choice < 0.7:
            start = rng.randrange(len(text) - 5000)
            rest += text[start:start + rng.randint(100, 5000)]
        elif choice < 0.85:
            rest += rng.randbytes(rng.randint(1, 3000))
        else:
            rest += bytes([rng.randrange(256)]) * rng.randint(1, 20000)
    data = bytes(code + rest)[:size]
    pieces = 8
    files = {"part%d.bin" % i: data[i * size // pieces:(i + 1) * size // pieces] for i in range(pieces)}
    write_tree(folder, files)
    return list(files)


def big(out, makecab, runner, test_program):
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    try:
        names = big_payload(os.path.join(out, "big"))
        seconds = make_cabinet(makecab, os.path.join(out, "big.lzx21.cab"), os.path.join(out, "big"), names,
                               "lzx:21")
        size = os.path.getsize(os.path.join(out, "big.lzx21.cab"))
        print("made big.lzx21.cab: %d bytes in %.1f s" % (size, seconds))
        with open(os.path.join(out, "manifest.txt"), "w") as file:
            file.write("big.lzx21.cab big 1\n")
        failures = check(out)
        relative = os.path.relpath(out, find_build_folder(test_program))
        env = dict(os.environ, QM_CORPUS_DIR="Y:\\" + relative.replace("/", "\\"))
        result = subprocess.run([runner, test_program, "--gtest_filter=*Corpus*"], env=env)
        if result.returncode:
            failures += 1
            print("FAILED: big.lzx21.cab through the platform's cabinet library under Wine")
        return failures
    finally:
        shutil.rmtree(out, ignore_errors=True)


def find_build_folder(program):
    """The build folder that holds program, the one the runner maps as Y:."""
    folder = os.path.dirname(os.path.abspath(program))
    while not os.path.exists(os.path.join(folder, "CMakeCache.txt")):
        folder = os.path.dirname(folder)
    return folder


def main(argv):
    argv = argv[:1] + [os.path.abspath(argv[1])] + argv[2:] if len(argv) > 1 else argv
    if len(argv) == 3 and argv[0] == "make":
        make(argv[1], argv[2])
        return 0
    if len(argv) == 2 and argv[0] == "check":
        return 1 if check(argv[1]) else 0
    if len(argv) == 5 and argv[0] == "big":
        return 1 if big(*argv[1:]) else 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
