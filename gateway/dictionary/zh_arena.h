// The memory of one line of Chinese to English. Every stage builds lists of tokens,
// phrases and clauses and new English words; they all come from the thread's line
// arena, which a LineScope empties when the line is done, so that a line costs a few
// pointer bumps instead of a heap allocation per word and phrase.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace dictionary::zh {

namespace arena {
// Where the thread's current block has room: [next, end).
struct Cursor {
  std::byte* next = nullptr;
  std::byte* end = nullptr;
};
extern thread_local constinit Cursor t_cursor;
// Starts a block with room for at least that many bytes and allocates them there.
void* AllocateInNewBlock(std::size_t bytes, std::size_t alignment);
}  // namespace arena

// Bytes from the line arena, aligned as asked (a power of two).
inline void* LineAllocate(std::size_t bytes, std::size_t alignment) {
  arena::Cursor& cursor = arena::t_cursor;
  const auto at = (reinterpret_cast<std::uintptr_t>(cursor.next) + alignment - 1) & ~(std::uintptr_t{alignment} - 1);
  if (cursor.next && at + bytes <= reinterpret_cast<std::uintptr_t>(cursor.end)) {
    cursor.next = reinterpret_cast<std::byte*>(at + bytes);
    return reinterpret_cast<void*>(at);
  }
  return arena::AllocateInNewBlock(bytes, alignment);
}

// A copy of text that lives as long as the line.
std::string_view Keep(std::string_view text);

// The line arena of a thread: the outermost LineScope on it owns the arena's blocks,
// and frees them all when it ends; scopes inside it share them. Allocating from the
// arena needs a scope. A line's first block is taken from, and given back to, a few
// kept for the next lines of any thread, so that a short line allocates nothing.
// (The thread's state is plain pointers: a thread_local object with a destructor is
// destroyed after its own storage at thread exit under MinGW's emulated thread-local
// storage.)
class LineScope {
 public:
  LineScope();
  ~LineScope();
  LineScope(const LineScope&) = delete;
  LineScope& operator=(const LineScope&) = delete;

 private:
  friend void* arena::AllocateInNewBlock(std::size_t bytes, std::size_t alignment);
  void AddBlock(std::size_t atLeast);

  // The outermost scope's blocks; the cursor is in the last.
  std::unique_ptr<std::byte[]> first_;  // of the first block's size, if any
  std::vector<std::unique_ptr<std::byte[]>> more_;
  std::size_t total_ = 0;  // bytes of all blocks
};

// An allocator from the line arena: freeing is a no-op, the scope frees all at once.
template <class T>
struct LineAllocator {
  using value_type = T;
  LineAllocator() = default;
  template <class U>
  LineAllocator(const LineAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(LineAllocate(n * sizeof(T), alignof(T))); }
  void deallocate(T*, std::size_t) {}
  template <class U>
  bool operator==(const LineAllocator<U>&) const { return true; }
};

// A list that lives as long as the line.
template <class T>
using List = std::vector<T, LineAllocator<T>>;

}  // namespace dictionary::zh
