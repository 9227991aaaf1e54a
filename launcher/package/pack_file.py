#!/usr/bin/env python3
"""Writes a packed-file resource of the package: the file's 11-character name
(not terminated), its size as unsigned 32-bit little-endian, then the file as
one zlib stream at level 9 (header bytes 0x78 0xDA).

Usage: pack_file.py NAME SOURCE OUTPUT
"""
import struct
import sys
import zlib

NAME_SIZE = 11


def main():
    name, source, output = sys.argv[1:4]
    encoded = name.encode("ascii")
    if len(encoded) != NAME_SIZE:
        sys.exit(f"pack_file.py: the name must have {NAME_SIZE} characters: {name}")
    with open(source, "rb") as data_file:
        data = data_file.read()
    with open(output, "wb") as packed:
        packed.write(encoded + struct.pack("<I", len(data)) + zlib.compress(data, 9))


if __name__ == "__main__":
    main()
