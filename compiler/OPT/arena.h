#pragma once
// Bump allocator for the symbol table. Memory comes in chunks and is handed out
// zeroed; nothing is freed on its own, Release frees everything at once.
// Two arenas exist: the permanent one (universe, SYSTEM) and the module one,
// released by OPT::Close. Allocate draws from whichever is active.
//
// Every record of a module comes from here (several hundred thousand for a
// large module), so the common case, a request that fits the current chunk,
// is inline: with a constant size it compiles to a bump and a few stores.
#include <cstddef>
#include <cstring>

namespace OPT {

class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena() { Release(); }

  // Zeroed, aligned for any object type; std::bad_alloc if impossible.
  void* Allocate(size_t n) {
    // 0 < n <= left_, and so RoundUp(n) <= left_, a multiple of the alignment;
    // n == 0 wraps round and takes the slow path.
    if (n - 1 < left_) return Take(RoundUp(n));
    return AllocateInNewChunk(n);
  }
  void Release();
  size_t Bytes() const { return bytes_; }  // handed out since the last Release

 private:
  // Hands out n bytes of the current chunk, zeroed; n is rounded and n <= left_.
  void* Take(size_t n) {
    void* p = free_;
    free_ += n;
    left_ -= n;
    bytes_ += n;
    std::memset(p, 0, n);
    return p;
  }
  static constexpr size_t kAlign = alignof(std::max_align_t);
  static size_t RoundUp(size_t n) { return (n + kAlign - 1) & ~(kAlign - 1); }
  void* AllocateInNewChunk(size_t n);

  struct Chunk {
    Chunk* next;
    size_t size;
  };
  Chunk* chunks_ = nullptr;
  char* free_ = nullptr;
  size_t left_ = 0;  // a multiple of kAlign
  size_t bytes_ = 0;
};

Arena& PermanentArena();
Arena& ModuleArena();
void UsePermanentArena(bool on);

namespace arenaDetail {
extern Arena* active;  // the module's arena, except while the universe is built
}  // namespace arenaDetail

// Allocation from the active arena.
inline void* Allocate(size_t n) { return arenaDetail::active->Allocate(n); }

}  // namespace OPT
