#!/usr/bin/env python3
"""Prints what a Windows shortcut (.lnk) holds, one "key value" line each:

    target C:\\Programs\\Nimbrel\\Nimbrel.exe
    arguments --read-results
    icon C:\\Programs\\Nimbrel\\Nimbrel.exe,0
    description ...
    working-dir ...

read from the file's own layout (a fixed header, an optional item-ID list,
an optional link-info block with the target's local path, then counted
strings), not through Windows. A file that is not a shortcut, or is cut
short, is refused with where and why, and status 2.

    lnk_read.py FILE.lnk
"""

import struct
import sys

HEADER_SIZE = 0x4C
LINK_CLSID = bytes.fromhex("0114020000000000c000000000000046")
HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH = 0x1, 0x2, 0x4, 0x8
HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION, IS_UNICODE = 0x10, 0x20, 0x40, 0x80
VOLUME_ID_AND_LOCAL_BASE_PATH = 0x1


class Malformed(Exception):
    def __init__(self, offset, why):
        super().__init__(f"at byte {offset}: {why}")


class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def take(self, size, what):
        if self.at + size > len(self.data):
            raise Malformed(self.at, f"{what} needs {size} bytes, {len(self.data) - self.at} are left")
        chunk = self.data[self.at:self.at + size]
        self.at += size
        return chunk

    def u16(self, what):
        return struct.unpack("<H", self.take(2, what))[0]

    def u32(self, what):
        return struct.unpack("<I", self.take(4, what))[0]


def c_string(block, offset, base, what):
    """The NUL-ended ANSI string at `offset` of a block that starts at byte `base`."""
    end = block.find(b"\0", offset)
    if offset >= len(block) or end < 0:
        raise Malformed(base + offset, f"{what} is not a NUL-ended string inside its block")
    return block[offset:end].decode("cp1252")


def c_wstring(block, offset, base, what):
    for end in range(offset, len(block) - 1, 2):
        if block[end:end + 2] == b"\0\0":
            return block[offset:end].decode("utf-16-le")
    raise Malformed(base + offset, f"{what} is not a NUL-ended UTF-16 string inside its block")


def local_target(reader):
    """The target's local path from the link-info block, or None when it has none."""
    base = reader.at
    size = reader.u32("the link-info size")
    if size < 0x1C:
        raise Malformed(base, f"a link-info block of {size} bytes is shorter than its header")
    reader.at = base
    block = reader.take(size, "the link-info block")
    header_size, flags, _, base_path, _, suffix = struct.unpack_from("<IIIIII", block, 4)
    if not flags & VOLUME_ID_AND_LOCAL_BASE_PATH:
        return None
    if header_size >= 0x24:
        base_path_w, suffix_w = struct.unpack_from("<II", block, 0x1C)
        if base_path_w:
            return c_wstring(block, base_path_w, base, "the local path") + c_wstring(
                block, suffix_w, base, "the path suffix")
    return c_string(block, base_path, base, "the local path") + c_string(block, suffix, base, "the path suffix")


def read_link(data):
    reader = Reader(data)
    header = reader.take(HEADER_SIZE, "the header")
    if struct.unpack_from("<I", header)[0] != HEADER_SIZE or header[4:20] != LINK_CLSID:
        raise Malformed(0, "not a shell link: wrong header size or class id")
    flags = struct.unpack_from("<I", header, 20)[0]
    fields = {}
    if flags & HAS_ID_LIST:
        reader.take(reader.u16("the item-ID list size"), "the item-ID list")
    if flags & HAS_LINK_INFO:
        target = local_target(reader)
        if target is not None:
            fields["target"] = target
    icon_index = struct.unpack_from("<i", header, 56)[0]
    for flag, key in ((HAS_NAME, "description"), (HAS_RELATIVE_PATH, "relative-path"),
                      (HAS_WORKING_DIR, "working-dir"), (HAS_ARGUMENTS, "arguments"),
                      (HAS_ICON_LOCATION, "icon")):
        if flags & flag:
            count = reader.u16(f"the length of the {key}")
            if flags & IS_UNICODE:
                text = reader.take(2 * count, f"the {key}").decode("utf-16-le")
            else:
                text = reader.take(count, f"the {key}").decode("cp1252")
            # Wine's shell counts the terminating NUL in, Windows' does not.
            fields[key] = text.rstrip("\0")
    if "icon" in fields:
        fields["icon"] += f",{icon_index}"
    return fields


def main(argv):
    if len(argv) != 2:
        print("usage: lnk_read.py FILE.lnk", file=sys.stderr)
        return 2
    try:
        with open(argv[1], "rb") as file:
            fields = read_link(file.read())
    except (OSError, Malformed, UnicodeDecodeError) as error:
        print(f"lnk_read.py: {argv[1]}: {error}", file=sys.stderr)
        return 2
    for key, value in fields.items():
        print(f"{key} {value}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
