#!/usr/bin/env python3
"""Percent-encodes 1 MiB of mixed Chinese and English text with EncodeUrl (from
GBK) and with Node.js's encodeURIComponent (from the same text's UTF-8 form), and
prints both times and their ratio.

Usage: encode_vs_node.py PATH/TO/file_bench
(tools/bench calls measure() for its table.)
"""
import pathlib
import random
import subprocess
import sys
import tempfile

from decode_vs_node import native_ms

SIZE = 1 << 20


def mixed_text():
    """About two thirds of the bytes in GB2312 characters, the rest words, spaces
    and punctuation that a query must escape; exactly SIZE bytes of GBK."""
    rng = random.Random(2)
    out = bytearray()
    while len(out) + 2 <= SIZE:
        pick = rng.randrange(10)
        if pick < 6:
            out += bytes((0xB0 + rng.randrange(39), 0xA1 + rng.randrange(94)))
        elif pick < 9:
            out.append(ord("a") + rng.randrange(26))
        else:
            out += rng.choice(b" ,.?&=").to_bytes(1, "big")
    return bytes(out) + b"a" * (SIZE - len(out))


def measure(bench, min_time=2, node_runs=20):
    """(EncodeUrl ms, encodeURIComponent ms) for one pass over the 1 MiB text."""
    node_script = pathlib.Path(__file__).with_name("encode_url_node.js")
    text = mixed_text()
    with tempfile.TemporaryDirectory() as scratch:
        gbk, utf8 = pathlib.Path(scratch, "mixed.gbk"), pathlib.Path(scratch, "mixed.utf8")
        gbk.write_bytes(text)
        utf8.write_bytes(text.decode("gbk").encode("utf-8"))
        native = native_ms(bench, "BM_EncodeUrlFile", gbk, min_time)
        node = float(subprocess.run(["node", str(node_script), str(utf8), str(node_runs)],
                                    check=True, capture_output=True, text=True).stdout)
    return native, node


def main():
    native, node = measure(sys.argv[1])
    print(f"EncodeUrl:          {native:.2f} ms per MiB")
    print(f"encodeURIComponent: {node:.2f} ms per MiB")
    print(f"ratio native/Node: {native / node:.2f}")


if __name__ == "__main__":
    main()
