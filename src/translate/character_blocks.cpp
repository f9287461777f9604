#include "translate/character_blocks.h"

#include "text/ansi_lead_bytes.h"

const std::array<bool, 256>& AnsiLeadByteTable() {
  static const std::array<bool, 256> table = [] {
    std::array<bool, 256> leads{};
    for (int byte = 0x80; byte < 0x100; ++byte) leads[byte] = IsAnsiLeadByte(static_cast<uint8_t>(byte));
    return leads;
  }();
  return table;
}
