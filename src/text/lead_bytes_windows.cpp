#include <windows.h>

#include "text/ansi_lead_bytes.h"

bool IsAnsiLeadByte(uint8_t byte) { return IsDBCSLeadByte(byte) != FALSE; }
