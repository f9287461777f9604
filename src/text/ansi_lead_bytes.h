// The ANSI code page's own table of lead bytes (0x81-0xFE in GBK).
#pragma once

#include <cstdint>

bool IsAnsiLeadByte(uint8_t byte);
