"""The few parts of a 64-bit PE file (a Windows program) that the build and the release check
read or write: the optional header's data directories, the sections, the load configuration
and the resources."""

import struct

LOAD_CONFIG = 10  # index of the load configuration in the data directories
RESOURCES = 2
DEPENDENT_LOAD_FLAGS_AT = 0x4E  # within IMAGE_LOAD_CONFIG_DIRECTORY64
RT_MANIFEST = 24


class PeFile:
    def __init__(self, data):
        self.data = bytearray(data)
        if self.data[:2] != b"MZ":
            raise ValueError("not a PE file (no MZ header)")
        self.pe = struct.unpack_from("<I", self.data, 0x3C)[0]
        if self.data[self.pe : self.pe + 4] != b"PE\0\0":
            raise ValueError("not a PE file (no PE signature)")
        sections, optional_size = struct.unpack_from("<H12xH", self.data, self.pe + 6)
        self.optional = self.pe + 24
        if struct.unpack_from("<H", self.data, self.optional)[0] != 0x20B:
            raise ValueError("not a 64-bit PE file")
        self.image_base = struct.unpack_from("<Q", self.data, self.optional + 24)[0]
        self.checksum_at = self.optional + 64
        self.directories = self.optional + 112
        self.sections = []
        table = self.optional + optional_size
        for i in range(sections):
            name, virtual_size, rva, raw_size, raw_at = struct.unpack_from(
                "<8sIIII", self.data, table + 40 * i)
            self.sections.append((name.rstrip(b"\0").decode("latin-1"), rva,
                                  max(virtual_size, raw_size), raw_at, raw_size))

    def directory(self, index):
        return struct.unpack_from("<II", self.data, self.directories + 8 * index)

    def set_directory(self, index, rva, size):
        struct.pack_into("<II", self.data, self.directories + 8 * index, rva, size)

    def offset(self, rva):
        """The file offset of an address relative to the image base."""
        for _, start, size, raw_at, raw_size in self.sections:
            if start <= rva < start + size and rva - start < raw_size:
                return raw_at + rva - start
        raise ValueError(f"address 0x{rva:x} lies in no section's file data")

    def dependent_load_flags(self):
        """DependentLoadFlags of the load configuration, or None without one."""
        rva, size = self.directory(LOAD_CONFIG)
        if rva == 0 or size <= DEPENDENT_LOAD_FLAGS_AT + 1:
            return None
        at = self.offset(rva)
        if struct.unpack_from("<I", self.data, at)[0] != size:
            return None
        return struct.unpack_from("<H", self.data, at + DEPENDENT_LOAD_FLAGS_AT)[0]

    def resources(self, kind):
        """The data of every resource of one type, in the order of the resource table."""
        start, _ = self.directory(RESOURCES)
        if start == 0:
            return []
        base = self.offset(start)

        def entries(table):
            named, numbered = struct.unpack_from("<12xHH", self.data, base + table)
            for i in range(named + numbered):
                ident, target = struct.unpack_from("<II", self.data, base + table + 16 + 8 * i)
                yield ident, target

        found = []
        for ident, target in entries(0):
            if ident != kind or not target & 0x80000000:
                continue
            for _, names in entries(target & 0x7FFFFFFF):
                for _, leaf in entries(names & 0x7FFFFFFF):
                    rva, size = struct.unpack_from("<II", self.data, base + leaf)
                    at = self.offset(rva)
                    found.append(bytes(self.data[at : at + size]))
        return found

    def update_checksum(self):
        """The PE checksum: 16-bit one's complement sum of the file, plus its length."""
        struct.pack_into("<I", self.data, self.checksum_at, 0)
        padded = self.data + b"\0" * (len(self.data) % 2)
        total = 0
        for (word,) in struct.iter_unpack("<H", padded):
            total += word
            total = (total & 0xFFFF) + (total >> 16)
        total = (total & 0xFFFF) + (total >> 16)
        struct.pack_into("<I", self.data, self.checksum_at, (total + len(self.data)) & 0xFFFFFFFF)
