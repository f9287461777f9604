#include "text/ansi_lead_bytes.h"

// Natively the ANSI code page is fixed to GBK (936).
bool IsAnsiLeadByte(uint8_t byte) { return byte >= 0x81 && byte <= 0xFE; }
