// The code page's character walk over a long text, 64 bytes at a time: which
// bytes begin a character. A walk byte by byte waits at every step for the one
// before (a lead byte takes the next byte along); as bit masks, the characters of
// a block can be worked on side by side.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The ANSI code page's lead bytes, asked of the code page once (on Windows each
// question is a call into the system). Only bytes 0x80-0xFF count: no code page
// leads with an ASCII byte.
const std::array<bool, 256>& AnsiLeadByteTable();

// For a block whose lead bytes are the bits of `leads`, the bits of the bytes that
// are trail bytes, given whether the block's first byte is one (the block before
// ended on a lead byte that begins a character).
constexpr uint64_t TrailBits(uint64_t leads, bool firstIsTrail) {
  // A trail byte takes no byte along, even when it is a lead byte. Then every run
  // of lead bytes begins a character: it pairs up from its first byte, and the
  // byte after an odd-length run is the last trail. So the trails are the bytes
  // after a lead byte at an odd distance from their run's start: odd positions
  // for a run that starts at an even one, even positions for a run that starts at
  // an odd one. Adding a run's start bit carries through the run and flips it
  // together with the byte after it, which marks the runs that start at odd
  // positions.
  if (firstIsTrail) leads &= ~uint64_t{1};
  constexpr uint64_t kOddPositions = 0xAAAAAAAAAAAAAAAA;
  const uint64_t oddRunStarts = leads & ~(leads << 1) & kOddPositions;
  const uint64_t oddRuns = (leads + oddRunStarts) ^ leads;
  return ((leads << 1) & (kOddPositions ^ oddRuns)) | uint64_t{firstIsTrail};
}

// Calls onBlock(base, starts) for each block of up to 64 bytes of the text in
// order: bit j of `starts` is set when byte base + j begins a character.
template <class OnBlock>
void ForEachCharacterBlock(std::string_view text, OnBlock onBlock) {
  const std::array<bool, 256>& leadBytes = AnsiLeadByteTable();
  const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
  bool firstIsTrail = false;
  for (size_t base = 0; base < text.size(); base += 64) {
    const size_t count = std::min<size_t>(64, text.size() - base);
    uint64_t leads = 0;
    for (size_t j = 0; j < count; ++j) leads |= uint64_t{leadBytes[bytes[base + j]]} << j;
    const uint64_t inText = count == 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
    const uint64_t starts = ~TrailBits(leads, firstIsTrail) & inText;
    firstIsTrail = (leads & starts) >> 63 != 0;  // a lead byte that begins a character ends the block
    onBlock(base, starts);
  }
}
