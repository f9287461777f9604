#!/usr/bin/env python3
"""Decodes 1 MiB of escape-heavy text with DecodeEscapes and with Node.js doing
the same work, and prints both times and their ratio.

Usage: decode_vs_node.py PATH/TO/decode_escapes_bench
"""
import json
import pathlib
import random
import subprocess
import sys
import tempfile

SIZE = 1 << 20
# GBK bytes: what a translation looks like once cut out of a reply, heavy on escapes.
PIECES = [b"\\u4f60", b"\\u597d", b"\\u3002", b"\\n", b"\\t", b"\\\"", b"\\\\", b"\\/", b"%41",
          b"it's ", b"\r\n", "中文".encode("gbk"), b"hello ", b"\\u2019", b"100% "]


def escape_heavy_text():
    rng = random.Random(1)
    out = bytearray()
    while True:
        piece = rng.choice(PIECES)
        if len(out) + len(piece) > SIZE:
            # Pad rather than cut, so no escape or character is split.
            return bytes(out) + b"x" * (SIZE - len(out))
        out += piece


def main():
    bench = sys.argv[1]
    node_script = pathlib.Path(__file__).with_name("decode_escapes_node.js")
    with tempfile.TemporaryDirectory() as scratch:
        path = pathlib.Path(scratch, "escapes.txt")
        path.write_bytes(escape_heavy_text())
        report = json.loads(subprocess.run(
            [bench, "--benchmark_format=json", "--benchmark_min_time=2", str(path)],
            check=True, capture_output=True, text=True).stdout)
        native_ms = report["benchmarks"][0]["real_time"]
        node_ms = float(subprocess.run(["node", str(node_script), str(path), "20"],
                                       check=True, capture_output=True, text=True).stdout)
    print(f"DecodeEscapes: {native_ms:.2f} ms per MiB")
    print(f"Node.js:       {node_ms:.2f} ms per MiB")
    print(f"ratio Node/native: {node_ms / native_ms:.1f}")


if __name__ == "__main__":
    main()
