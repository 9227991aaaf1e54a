#!/usr/bin/env python3
"""Reads the resources of a 32-bit Windows program file, for the deliverables
checks: list them, or write one resource's bytes to standard output.

    peresources.py PROGRAM                  list type, id, language and size
    peresources.py PROGRAM TYPE ID          the bytes of that resource

TYPE is a number (24 for a manifest) or a name such as CABFILE; ID a number.
"""
import struct
import sys

RESOURCE_DIRECTORY = 2  # index in the optional header's data directories


class FormatError(Exception):
    pass


def _sections(data):
    if data[:2] != b"MZ":
        raise FormatError("no MZ header")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise FormatError("no PE signature")
    count, = struct.unpack_from("<H", data, pe + 6)
    optional_size, = struct.unpack_from("<H", data, pe + 20)
    optional = pe + 24
    magic, = struct.unpack_from("<H", data, optional)
    directories = optional + (96 if magic == 0x10B else 112)
    rva, size = struct.unpack_from("<II", data, directories + 8 * RESOURCE_DIRECTORY)
    table = optional + optional_size
    sections = [struct.unpack_from("<IIII", data, table + 40 * i + 8) for i in range(count)]
    return rva, size, sections


def _offset(rva, sections):
    for virtual_size, address, raw_size, raw_pointer in sections:
        if address <= rva < address + max(virtual_size, raw_size):
            return raw_pointer + rva - address
    raise FormatError("address 0x%x lies in no section" % rva)


def _entries(data, base, directory):
    named, numbered = struct.unpack_from("<HH", data, directory + 12)
    for i in range(named + numbered):
        name, target = struct.unpack_from("<II", data, directory + 16 + 8 * i)
        if name & 0x80000000:
            at = base + (name & 0x7FFFFFFF)
            length, = struct.unpack_from("<H", data, at)
            key = data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
        else:
            key = name
        yield key, bool(target & 0x80000000), base + (target & 0x7FFFFFFF)


def resources(path):
    """Every resource of the program as (type, id, language, bytes); type and
    id are numbers or upper-case names as stored."""
    with open(path, "rb") as f:
        data = f.read()
    rva, size, sections = _sections(data)
    if not rva or not size:
        return []
    base = _offset(rva, sections)
    found = []
    for kind, kind_dir, kind_at in _entries(data, base, base):
        if not kind_dir:
            raise FormatError("resource type without a directory")
        for ident, ident_dir, ident_at in _entries(data, base, kind_at):
            if not ident_dir:
                raise FormatError("resource id without a directory")
            for language, leaf_dir, leaf_at in _entries(data, base, ident_at):
                if leaf_dir:
                    raise FormatError("resource language entry is a directory")
                data_rva, data_size = struct.unpack_from("<II", data, leaf_at)
                start = _offset(data_rva, sections)
                found.append((kind, ident, language, data[start:start + data_size]))
    return found


def find(path, kind, ident):
    """The bytes of every language of resource kind/ident."""
    return [body for k, i, _, body in resources(path) if k == kind and i == ident]


def _key(text):
    return int(text) if text.isdigit() else text.upper()


def main(argv):
    try:
        return _run(argv)
    except (OSError, FormatError, struct.error) as error:
        print("%s: %s" % (argv[1], error), file=sys.stderr)
        return 1


def _run(argv):
    if len(argv) == 2:
        for kind, ident, language, body in resources(argv[1]):
            print("%s\t%s\t%d\t%d" % (kind, ident, language, len(body)))
        return 0
    if len(argv) == 4:
        bodies = find(argv[1], _key(argv[2]), _key(argv[3]))
        if len(bodies) != 1:
            print("%s: %d resources %s %s" % (argv[1], len(bodies), argv[2], argv[3]), file=sys.stderr)
            return 1
        sys.stdout.buffer.write(bodies[0])
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
