// The main message loop.
#pragma once

// Runs until the quit request and returns its exit code.
int RunMessageLoop();
