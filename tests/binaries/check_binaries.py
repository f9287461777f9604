#!/usr/bin/env python3
"""Checks what a Windows build produced: the machine type, the subsystem, and that
no MinGW runtime DLL has to travel with the program.

usage: check_binaries.py OBJDUMP ARCH FILE [FILE...]   (ARCH: i386 or x86-64)
"""
import re
import subprocess
import sys

RUNTIME_DLLS = re.compile(r"(libstdc\+\+|libgcc|libwinpthread|libssp)", re.I)


def check(objdump, arch, path):
    headers = subprocess.run([objdump, "-p", path], check=True, capture_output=True, text=True).stdout
    problems = []
    expected_format = {"i386": "pei-i386", "x86-64": "pei-x86-64"}[arch]
    if expected_format not in headers:
        problems.append(f"not {expected_format}")
    imports = re.findall(r"DLL Name: (\S+)", headers)
    problems += [f"imports {dll}" for dll in imports if RUNTIME_DLLS.search(dll)]
    if path.lower().endswith(".exe") and "fanyi" in path.lower():
        if not re.search(r"Subsystem\s+00000002", headers):
            problems.append("not a GUI subsystem program")
        if "wininet" in " ".join(imports).lower():
            problems.append("links wininet.dll directly (it is bound by name)")
    return problems


def main():
    objdump, arch, *paths = sys.argv[1:]
    failed = False
    for path in paths:
        problems = check(objdump, arch, path)
        print(f"{path}: {'; '.join(problems) if problems else 'ok'}")
        failed |= bool(problems)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
