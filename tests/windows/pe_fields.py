#!/usr/bin/env python3
"""What a Windows program's header and resources say of it, read from the
file as Windows reads it: its subsystem, PE time stamp, the fixed version
information (file OS and type), the version strings, and its manifest.

    pe_fields.py FILE          prints one "name: value" a line
"""
import struct
import sys


def sections(data, pe):
    count = struct.unpack_from("<H", data, pe + 6)[0]
    optional_size = struct.unpack_from("<H", data, pe + 20)[0]
    table = pe + 24 + optional_size
    for i in range(count):
        at = table + 40 * i
        name = data[at:at + 8].rstrip(b"\0").decode()
        virtual_size, virtual_address, raw_size, raw_pointer = struct.unpack_from("<IIII", data, at + 8)
        yield name, virtual_address, max(virtual_size, raw_size), raw_pointer


def resources(data, start, delta, at=0, path=()):
    """Every resource leaf under the directory at `at`: (type, name, lang), bytes."""
    named, numbered = struct.unpack_from("<HH", data, start + at + 12)
    for i in range(named + numbered):
        entry = start + at + 16 + 8 * i
        ident, offset = struct.unpack_from("<II", data, entry)
        key = ident if not ident & 0x80000000 else "named"
        if offset & 0x80000000:
            yield from resources(data, start, delta, offset & 0x7FFFFFFF, path + (key,))
        else:
            rva, size = struct.unpack_from("<II", data, start + offset)
            yield path + (key,), data[rva - delta:rva - delta + size]


def version_strings(block):
    """The StringFileInfo's values: UTF-16 key, then its value, each aligned to 4."""
    values = {}
    text = block.decode("utf-16-le", errors="replace")
    for key in ("CompanyName", "LegalCopyright", "FileDescription", "ProductName", "FileVersion",
                "ProductVersion", "OriginalFilename"):
        at = text.find(key + "\0")
        if at < 0:
            continue
        rest = text[at + len(key) + 1:]
        values[key] = rest.lstrip("\0").split("\0", 1)[0]
    return values


def main(path):
    data = open(path, "rb").read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    assert data[pe:pe + 4] == b"PE\0\0", "no PE header"
    print("timestamp:", struct.unpack_from("<I", data, pe + 8)[0])
    optional = pe + 24
    print("subsystem:", {2: "windows", 3: "console"}.get(struct.unpack_from("<H", data, optional + 68)[0], "other"))
    debug = [name for name, *_ in sections(data, pe) if name.startswith(".debug") or name.startswith("/")]
    print("debug sections:", len(debug))
    rsrc = [s for s in sections(data, pe) if s[0] == ".rsrc"]
    if not rsrc:
        return
    _, rva, _, raw = rsrc[0]
    for key, blob in resources(data, raw, rva - raw):
        if key[0] == 16:  # RT_VERSION
            fixed = blob.find(struct.pack("<I", 0xFEEF04BD))
            if fixed >= 0:
                file_os, file_type = struct.unpack_from("<II", blob, fixed + 32)
                print("file os: 0x%x" % file_os)
                print("file type:", file_type)
            for name, value in version_strings(blob).items():
                print("%s: %s" % (name, value))
        elif key[0] == 24:  # RT_MANIFEST
            manifest = blob.decode("utf-8", errors="replace")
            for setting in ("longPathAware", "dpiAware", "dpiAwareness", "activeCodePage"):
                start = manifest.find("<" + setting)
                if start >= 0:
                    value = manifest[manifest.find(">", start) + 1:manifest.find("</" + setting, start)]
                    print("%s: %s" % (setting, value.strip()))


if __name__ == "__main__":
    main(sys.argv[1])
