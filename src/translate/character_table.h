// What a conversion gives for each character, made the first time the character
// comes and then looked up: a long text repeats few distinct characters. Keys are
// 16 bits: for an ANSI character built from its bytes, for UTF-16 the unit.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

// Each entry keeps up to kRoom units; a longer result is made anew each time its
// character comes. Only the sizes are set up front: an entry's room is first
// touched when its character comes, so a table takes memory for the characters
// met rather than for all 65536.
template <class Unit, size_t kRoom>
class CharacterTable {
 public:
  static constexpr size_t kKeys = 0x10000;

  CharacterTable() { sizes_.fill(kUnfilled); }

  // The result for the key; convert() makes it the first time. A result that fits
  // the room starts an entry of kRoom units, which a copy of fixed size may read
  // whole.
  template <class Convert>
  std::basic_string_view<Unit> Of(unsigned key, Convert convert) {
    const unsigned char size = sizes_[key];
    if (size == kUnfilled) [[unlikely]]
      return Keep(key, convert());
    return std::basic_string_view<Unit>(units_[key].data(), size);
  }

 private:
  static_assert(kRoom < 0xFF, "sizes are kept in a byte");
  static constexpr unsigned char kUnfilled = 0xFF;

  [[gnu::noinline]] std::basic_string_view<Unit> Keep(unsigned key, std::basic_string<Unit> result) {
    if (result.size() > kRoom) {
      overflow_ = std::move(result);
      return overflow_;
    }
    result.copy(units_[key].data(), result.size());
    sizes_[key] = static_cast<unsigned char>(result.size());
    return std::basic_string_view<Unit>(units_[key].data(), result.size());
  }

  std::array<unsigned char, kKeys> sizes_;
  std::array<std::array<Unit, kRoom>, kKeys> units_;
  std::basic_string<Unit> overflow_;
};

// The table of this thread for one use: `Use` names what its results are, so that
// two uses never share a table.
template <class Use, class Unit, size_t kRoom>
CharacterTable<Unit, kRoom>& TableOfThisThread() {
  thread_local std::unique_ptr<CharacterTable<Unit, kRoom>> table;
  if (!table) table = std::make_unique<CharacterTable<Unit, kRoom>>();
  return *table;
}
