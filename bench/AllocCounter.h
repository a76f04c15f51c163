#pragma once
// Counts heap allocations by replacing the global operator new in the benchmark
// program that includes this header (include it in exactly one .cpp per program).
// Each thread counts its own: Allocations() is what the calling thread (the frame's)
// allocated, so a worker committing the set-up's records in the background is not
// taken for an allocation of the frames being measured.

#include <cstdlib>
#include <new>

// operator delete pairs with the malloc inside our operator new.
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace benchsupport {
inline thread_local long long t_allocations = 0;
inline long long Allocations() { return t_allocations; }
}  // namespace benchsupport

void* operator new(std::size_t size) {
  ++benchsupport::t_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  ++benchsupport::t_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
