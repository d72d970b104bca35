"""Reads a program's version resource (VS_VERSIONINFO): the string tables by their language
and code page key ("040904B0"), each with its strings, and the Translation pairs."""

import struct


def _node(data, at):
    """One node: its key, value bytes (text decoded), children, and where it ends."""
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    end = at + length
    key_end = at + 6
    while data[key_end : key_end + 2] != b"\0\0":
        key_end += 2
    key = data[at + 6 : key_end].decode("utf-16-le")
    value_at = (key_end + 2 + 3) & ~3
    size = value_length * 2 if kind == 1 else value_length
    value = data[value_at : value_at + size]
    if kind == 1:
        value = value.decode("utf-16-le").rstrip("\0")
    children = []
    child = (value_at + size + 3) & ~3
    while child + 6 <= end:
        node = _node(data, child)
        children.append(node)
        child = (node[3] + 3) & ~3
    return key, value, children, end


def read(resource):
    """({table key: {name: text}}, [(language, code page)]) of one version resource."""
    key, _, children, _ = _node(resource, 0)
    if key != "VS_VERSION_INFO":
        raise ValueError(f"not a version resource ({key!r})")
    tables, translations = {}, []
    for name, _, blocks, _ in children:
        if name == "StringFileInfo":
            for table, _, strings, _ in blocks:
                tables[table.upper()] = {s[0]: s[1] for s in strings}
        elif name == "VarFileInfo":
            for var, value, _, _ in blocks:
                if var == "Translation":
                    translations += list(struct.iter_unpack("<HH", value))
    return tables, translations
