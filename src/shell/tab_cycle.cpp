#include "shell/tab_cycle.h"

#include <array>

namespace {

constexpr int kCycleLength = 3;

std::array<HWND, kCycleLength> Cycle(const MainWindowControls& c) {
  return {c.按钮1, c.编辑框1, c.编辑框2};
}

// IsWindowVisible also looks at the parents, so a box in a hidden frame is passed over.
bool CanTakeFocus(HWND control) {
  return control && IsWindowVisible(control) && IsWindowEnabled(control);
}

}  // namespace

HWND NextInTabCycle(const MainWindowControls& controls, HWND from, bool backward) {
  const auto cycle = Cycle(controls);
  const int step = backward ? kCycleLength - 1 : 1;
  // Outside the cycle, start just before the first (or just after the last) member.
  int index = backward ? 0 : kCycleLength - 1;
  for (int i = 0; i < kCycleLength; ++i) {
    if (from && cycle[i] == from) index = i;
  }
  for (int tried = 0; tried < kCycleLength; ++tried) {
    index = (index + step) % kCycleLength;
    if (CanTakeFocus(cycle[index])) return cycle[index];
  }
  return nullptr;
}

HWND FirstInTabCycle(const MainWindowControls& controls) {
  return NextInTabCycle(controls, nullptr, false);
}
