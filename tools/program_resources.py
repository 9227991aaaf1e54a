#!/usr/bin/python3
"""The resources of a 32-bit Windows program file, read with Debian's
python3-pefile, for the deliverables checks and the publishing tool: list
them, or write one resource's bytes to standard output.

    program_resources.py PROGRAM                  list type, id, language and size
    program_resources.py PROGRAM TYPE ID          the bytes of that resource

TYPE is a number (24 for a manifest) or a name such as CABFILE; ID a number.
"""
import sys

import pefile

FormatError = pefile.PEFormatError


def _key(entry):
    return str(entry.name) if entry.name is not None else entry.id


def _body(program, leaf):
    data = program.get_data(leaf.struct.OffsetToData, leaf.struct.Size)
    if len(data) != leaf.struct.Size:
        raise FormatError("a resource runs past the end of the file")
    return data


def resources(path):
    """Every resource of the program as (type, id, language, bytes); type and
    id are numbers or names as stored (upper case)."""
    with pefile.PE(path, fast_load=True) as program:
        program.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
        if not hasattr(program, "DIRECTORY_ENTRY_RESOURCE"):
            return []
        try:
            return [(_key(kind), _key(ident), leaf.id, _body(program, leaf.data))
                    for kind in program.DIRECTORY_ENTRY_RESOURCE.entries
                    for ident in kind.directory.entries
                    for leaf in ident.directory.entries]
        except AttributeError:  # a level of the tree that is no directory, or a leaf that is one
            raise FormatError("a damaged resource tree") from None


def find(path, kind, ident):
    """The bytes of every language of resource kind/ident."""
    return [body for k, i, _, body in resources(path) if k == kind and i == ident]


def _key_argument(text):
    return int(text) if text.isdigit() else text.upper()


def main(argv):
    if len(argv) not in (2, 4):
        print(__doc__, file=sys.stderr)
        return 2
    try:
        if len(argv) == 2:
            for kind, ident, language, body in resources(argv[1]):
                print("%s\t%s\t%d\t%d" % (kind, ident, language, len(body)))
            return 0
        bodies = find(argv[1], _key_argument(argv[2]), _key_argument(argv[3]))
    except (OSError, FormatError) as error:
        print("%s: %s" % (argv[1], error), file=sys.stderr)
        return 1
    if len(bodies) != 1:
        print("%s: %d resources %s %s" % (argv[1], len(bodies), argv[2], argv[3]), file=sys.stderr)
        return 1
    sys.stdout.buffer.write(bodies[0])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
