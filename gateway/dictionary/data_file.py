"""Writes the dictionary file that data_file.h reads; that header describes the layout."""

import math
import struct
import zlib

MAGIC = b"FYDICT\r\n"
VERSION = 1
HEADER = struct.Struct("<8sIIQIfHH" + "II" * 3)
ENTRY = struct.Struct("<IIHBBf")
TABLE_HEAD = struct.Struct("<II")

# Entry flags.
WORD = 1  # a whole word; without it the key is only the beginning of longer words
MEASURE_WORD = 2  # a classifier: says nothing after a number or a demonstrative
COUNTING = 4  # a number or a demonstrative: a measure word after it says nothing
CAPITALISED = 8  # English: may translate a capitalised word inside a sentence
WEAK = 16  # English: barely attested; the word's base form goes first


def fnv1a(data):
    """The hash of a key: 32-bit FNV-1a."""
    value = 2166136261
    for byte in data:
        value = ((value ^ byte) * 16777619) & 0xFFFFFFFF
    return value


class _Strings:
    """The string pool: each distinct string stored once."""

    def __init__(self):
        self.data = bytearray()
        self._offsets = {}

    def add(self, text):
        encoded = text.encode("utf-8")
        if encoded not in self._offsets:
            self._offsets[encoded] = len(self.data)
            self.data += encoded
        return self._offsets[encoded], len(encoded)


def _table(records, strings):
    """A hash table section: records are (key, value, flags, cost)."""
    slot_count = 1 << max(1, math.ceil(math.log2(2 * len(records) + 1)))
    slots = [0] * slot_count
    entries = bytearray()
    for index, (key, value, flags, cost) in enumerate(records):
        key_offset, key_size = strings.add(key)
        value_offset, value_size = strings.add(value)
        if key_size > 0xFF or value_size > 0xFFFF:
            raise ValueError(f"entry too long: {key!r}")
        entries += ENTRY.pack(key_offset, value_offset, value_size, key_size, flags, cost)
        slot = fnv1a(key.encode("utf-8")) & (slot_count - 1)
        while slots[slot]:
            slot = (slot + 1) & (slot_count - 1)
        slots[slot] = index + 1
    return TABLE_HEAD.pack(slot_count, len(records)) + struct.pack(f"<{slot_count}I", *slots) + entries


def write(path, chinese, english, unknown_cost):
    """chinese and english are lists of (key, value, flags, cost) with distinct keys."""
    strings = _Strings()
    tables = [_table(chinese, strings), _table(english, strings)]
    sections = [bytes(strings.data)] + tables
    body = bytearray()
    places = []
    for section in sections:
        body += b"\0" * (-len(body) % 4)
        places += [HEADER.size + len(body), len(section)]
        body += section
    longest_chinese = max(len(key) for key, *_ in chinese)
    longest_english = max(len(key.split(" ")) for key, *_ in english)
    header = HEADER.pack(MAGIC, VERSION, HEADER.size, HEADER.size + len(body), zlib.crc32(body),
                         unknown_cost, longest_chinese, longest_english, *places)
    with open(path, "wb") as out:
        out.write(header + body)
