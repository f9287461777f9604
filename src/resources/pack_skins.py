#!/usr/bin/env python3
"""Packs the readable skin sources (NN-name.skin) into .SKN images (NN.skn).

The colour roles and their order are read from the engine's own reader
(skin/skin_format.h, enum class Role), so the sources name each role in kebab
case ("CaptionTop" is "caption-top") and can never drift from the engine.

Source lines: "key value"; blank lines and lines starting with "#" are skipped.
Keys: name, corner-radius (0..12), caption-style (flat or gradient), and one
"#RRGGBB" colour for every role.
"""
import argparse
import pathlib
import re
import struct
import sys

FORMAT_VERSION = 1
MAX_CORNER_RADIUS = 12
MAX_NAME_LENGTH = 64
CAPTION_STYLES = {"flat": 0, "gradient": 1}


class SkinError(Exception):
    pass


def read_roles(format_header):
    text = pathlib.Path(format_header).read_text(encoding="utf-8")
    body = re.search(r"enum class Role\b[^{]*\{(.*?)\bCount\b", text, re.S)
    if not body:
        raise SkinError(f"{format_header}: no enum class Role")
    names = re.findall(r"^\s*([A-Z]\w*)\s*,", body.group(1), re.M)
    return [re.sub(r"(?<!^)(?=[A-Z])", "-", n).lower() for n in names]


def parse_colour(value, where):
    if not re.fullmatch(r"#[0-9A-Fa-f]{6}", value):
        raise SkinError(f"{where}: colour must be #RRGGBB, not {value!r}")
    return bytes.fromhex(value[1:])


def pack(source, roles):
    fields = {}
    for number, line in enumerate(source.read_text(encoding="ascii").splitlines(), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        where = f"{source}:{number}"
        key, _, value = line.partition(" ")
        value = value.strip()
        if key in fields:
            raise SkinError(f"{where}: {key} given twice")
        if key not in roles and key not in ("name", "corner-radius", "caption-style"):
            raise SkinError(f"{where}: unknown key {key!r}")
        fields[key] = (value, where)

    missing = [k for k in ["name", "corner-radius", "caption-style", *roles] if k not in fields]
    if missing:
        raise SkinError(f"{source}: missing {', '.join(missing)}")

    name, where = fields["name"]
    if len(name) > MAX_NAME_LENGTH or not all(0x20 <= ord(c) <= 0x7E for c in name):
        raise SkinError(f"{where}: name must be printable ASCII, at most {MAX_NAME_LENGTH} characters")
    radius, where = fields["corner-radius"]
    if not radius.isdigit() or int(radius) > MAX_CORNER_RADIUS:
        raise SkinError(f"{where}: corner-radius must be 0..{MAX_CORNER_RADIUS}")
    style, where = fields["caption-style"]
    if style not in CAPTION_STYLES:
        raise SkinError(f"{where}: caption-style must be flat or gradient")

    image = bytearray(b".SKN" + struct.pack("<HH", FORMAT_VERSION, len(roles)))
    for role in roles:
        image += parse_colour(*fields[role]) + b"\0"
    image += bytes([int(radius), CAPTION_STYLES[style], len(name)]) + name.encode("ascii")
    return bytes(image)


def skin_number(source):
    match = re.fullmatch(r"(\d+)-[a-z0-9-]+\.skin", source.name)
    if not match:
        raise SkinError(f"{source}: file name must be NN-name.skin")
    return int(match.group(1))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--format-header", required=True)
    parser.add_argument("--out-dir", required=True)
    parser.add_argument("--count", type=int, required=True, help="the catalogue holds skins 1..count")
    parser.add_argument("sources", nargs="+")
    args = parser.parse_args()
    try:
        roles = read_roles(args.format_header)
        by_number = {}
        for source in map(pathlib.Path, args.sources):
            number = skin_number(source)
            if number in by_number:
                raise SkinError(f"{source}: number {number} also used by {by_number[number]}")
            by_number[number] = source
        if sorted(by_number) != list(range(1, args.count + 1)):
            raise SkinError(f"the skins must be numbered 1..{args.count}, found {sorted(by_number)}")
        out = pathlib.Path(args.out_dir)
        out.mkdir(parents=True, exist_ok=True)
        for number, source in by_number.items():
            (out / f"{number:02d}.skn").write_bytes(pack(source, roles))
    except (SkinError, OSError, UnicodeDecodeError) as error:
        sys.exit(f"pack_skins: {error}")


if __name__ == "__main__":
    main()
