#pragma once
// Bump allocator for the symbol table. Memory comes in chunks and is handed out
// zeroed; nothing is freed on its own, Release frees everything at once.
// Two arenas exist: the permanent one (universe, SYSTEM) and the module one,
// released by OPT::Close. Allocate draws from whichever is active.
#include <cstddef>

namespace OPT {

class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena() { Release(); }

  void* Allocate(size_t n);  // zeroed, aligned for any object type; std::bad_alloc if impossible
  void Release();
  size_t Bytes() const { return bytes_; }  // handed out since the last Release

 private:
  struct Chunk {
    Chunk* next;
    size_t size;
  };
  Chunk* chunks_ = nullptr;
  char* free_ = nullptr;
  size_t left_ = 0;
  size_t bytes_ = 0;
};

Arena& PermanentArena();
Arena& ModuleArena();
// Allocation from the active arena (the module's, except while the universe is built).
void* Allocate(size_t n);
void UsePermanentArena(bool on);

}  // namespace OPT
