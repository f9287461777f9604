#!/usr/bin/env python3
"""Checks what a Windows build produced: the machine type, the subsystem, that
no MinGW runtime DLL has to travel with the program, and the program's resources
(the icon group, the version, the manifest with the supported Windows versions).

usage: check_binaries.py OBJDUMP WINDRES ARCH FILE [FILE...]   (ARCH: i386 or x86-64)
"""
import re
import subprocess
import sys

RUNTIME_DLLS = re.compile(r"(libstdc\+\+|libgcc|libwinpthread|libssp)", re.I)


# The manifest's supportedOS ids of Windows 7, 8, 8.1 and 10/11.
SUPPORTED_OS = ("35138b9a-5d96-4fbd-8e2d-a2440225f93a", "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38",
                "1f676c76-80e1-4239-95bb-83d0f6d0da78", "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a")


def resource_problems(windres, path):
    # windres fails on a file without resources; that leaves every check below to fail.
    script = subprocess.run([windres, "-i", path, "-O", "rc"], capture_output=True, text=True,
                            errors="replace").stdout
    problems = []
    if not re.search(r'^"DEFAULT_ICON" 14\b', script, re.M):
        problems.append('no icon group "DEFAULT_ICON"')
    if not re.search(r"^1 VERSIONINFO\b", script, re.M) or '"FileVersion"' not in script:
        problems.append("no version resource")
    if not re.search(r"^1 24\b", script, re.M):
        problems.append("no application manifest")
    problems += [f"the manifest lacks supportedOS {guid}" for guid in SUPPORTED_OS if guid not in script]
    return problems


def check(objdump, windres, arch, path):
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
        problems += resource_problems(windres, path)
    return problems


def main():
    objdump, windres, arch, *paths = sys.argv[1:]
    failed = False
    for path in paths:
        problems = check(objdump, windres, arch, path)
        print(f"{path}: {'; '.join(problems) if problems else 'ok'}")
        failed |= bool(problems)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
