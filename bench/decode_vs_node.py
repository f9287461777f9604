#!/usr/bin/env python3
"""Decodes 1 MiB of escape-heavy text with DecodeEscapes and with Node.js doing
the same work, and prints both times and their ratio.

Usage: decode_vs_node.py PATH/TO/file_bench
(tools/bench calls measure() for its table.)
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


def native_ms(bench, name, path, min_time=2):
    """Mean milliseconds per run of one benchmark of the file benchmark program."""
    report = json.loads(subprocess.run(
        [str(bench), f"--benchmark_filter=^{name}$", "--benchmark_format=json",
         f"--benchmark_min_time={min_time}", str(path)],
        check=True, capture_output=True, text=True).stdout)
    return report["benchmarks"][0]["real_time"]


def measure(bench, min_time=2, node_runs=20):
    """(DecodeEscapes ms, Node.js ms) for one pass over the 1 MiB text."""
    node_script = pathlib.Path(__file__).with_name("decode_escapes_node.js")
    with tempfile.TemporaryDirectory() as scratch:
        path = pathlib.Path(scratch, "escapes.txt")
        path.write_bytes(escape_heavy_text())
        native = native_ms(bench, "BM_DecodeEscapes", path, min_time)
        node = float(subprocess.run(["node", str(node_script), str(path), str(node_runs)],
                                    check=True, capture_output=True, text=True).stdout)
    return native, node


def main():
    native, node = measure(sys.argv[1])
    print(f"DecodeEscapes: {native:.2f} ms per MiB")
    print(f"Node.js:       {node:.2f} ms per MiB")
    print(f"ratio Node/native: {node / native:.1f}")


if __name__ == "__main__":
    main()
