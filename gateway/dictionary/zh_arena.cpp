#include "dictionary/zh_arena.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace dictionary::zh {
namespace {

constexpr std::size_t kFirstBlock = 64 * 1024;
// First blocks kept for later lines: as many as threads translate at once, on a
// machine of up to that many cores.
constexpr std::size_t kKeptBlocks = 64;

// The first blocks of ended lines, for the next lines of any thread.
class KeptBlocks {
 public:
  std::unique_ptr<std::byte[]> Take() {
    const std::lock_guard lock(mutex_);
    return count_ == 0 ? nullptr : std::move(blocks_[--count_]);
  }
  // Frees the block when as many are kept as may be.
  void Give(std::unique_ptr<std::byte[]> block) {
    const std::lock_guard lock(mutex_);
    if (count_ < blocks_.size()) blocks_[count_++] = std::move(block);
  }

 private:
  std::mutex mutex_;
  std::array<std::unique_ptr<std::byte[]>, kKeptBlocks> blocks_;
  std::size_t count_ = 0;
};

KeptBlocks& Kept() {
  static KeptBlocks kept;
  return kept;
}

// The outermost scope of the thread, which owns the arena's blocks.
thread_local constinit LineScope* t_outermost = nullptr;

}  // namespace

namespace arena {

thread_local constinit Cursor t_cursor;

void* AllocateInNewBlock(std::size_t bytes, std::size_t alignment) {
  if (!t_outermost) std::abort();  // a caller outside every LineScope: a bug of ours
  t_outermost->AddBlock(bytes + alignment);
  return LineAllocate(bytes, alignment);
}

}  // namespace arena

std::string_view Keep(std::string_view text) {
  if (text.empty()) return {};
  char* copy = static_cast<char*>(LineAllocate(text.size(), 1));
  std::memcpy(copy, text.data(), text.size());
  return {copy, text.size()};
}

LineScope::LineScope() {
  if (!t_outermost) t_outermost = this;
}

LineScope::~LineScope() {
  if (t_outermost != this) return;
  t_outermost = nullptr;
  arena::t_cursor = {};
  if (first_) Kept().Give(std::move(first_));
}

void LineScope::AddBlock(std::size_t atLeast) {
  // Each block at least as large as all before it: a line needs few blocks.
  const std::size_t size = std::max({atLeast, kFirstBlock, total_});
  std::byte* block;
  if (total_ == 0 && size == kFirstBlock) {
    first_ = Kept().Take();
    if (!first_) first_ = std::make_unique_for_overwrite<std::byte[]>(size);
    block = first_.get();
  } else {
    block = more_.emplace_back(std::make_unique_for_overwrite<std::byte[]>(size)).get();
  }
  total_ += size;
  arena::t_cursor = {block, block + size};
}

}  // namespace dictionary::zh
