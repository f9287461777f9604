// The run directory: the executable's directory without a trailing backslash.
// Start-up takes it once; the skin set-up reads it back.
#pragma once

#include <string_view>

#include "text/text.h"

// Everything before the last backslash of a path in the ANSI code page, walking
// by characters so that a trail byte 0x5C of a double-byte character is not taken
// for a backslash. Empty when the path has no backslash; "C:\x.exe" gives "C:".
std::string_view DirectoryOfPath(std::string_view path);

// The executable's full path, however long (no MAX_PATH cut); empty on failure.
Text ExecutablePath();

// Keeps the directory of ExecutablePath() for RunDirectory() and returns it.
Text TakeRunDirectory();

// A copy of the directory that TakeRunDirectory() kept; empty before it ran.
Text RunDirectory();

// Makes the run directory the current directory. A bare drive ("C:", the run
// directory of an executable in a drive's root) is entered at its root: "C:"
// alone names the drive's current directory, wherever that is.
void EnterRunDirectory(const Text& runDirectory);
