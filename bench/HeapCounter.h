#pragma once
// Counts the C heap allocations (malloc, calloc, realloc and the aligned ones) each
// thread makes, the GL driver's included, by defining those functions in the benchmark
// program that includes this header (include it in exactly one .cpp per program). The
// count goes to glibc's own allocator underneath; elsewhere the functions are not
// replaced and HeapAllocations() stays 0 (heap_counted() says which).

#include <cstddef>

namespace benchsupport {
inline thread_local long long t_heapAllocations = 0;
inline long long HeapAllocations() { return t_heapAllocations; }
}  // namespace benchsupport

#if defined(__GLIBC__)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) {
  ++benchsupport::t_heapAllocations;
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  ++benchsupport::t_heapAllocations;
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  ++benchsupport::t_heapAllocations;
  return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
void* memalign(std::size_t alignment, std::size_t size) {
  ++benchsupport::t_heapAllocations;
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  ++benchsupport::t_heapAllocations;
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return 22;  // EINVAL
  ++benchsupport::t_heapAllocations;
  void* p = __libc_memalign(alignment, size);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
}
namespace benchsupport {
constexpr bool heap_counted() { return true; }
}  // namespace benchsupport
#else
namespace benchsupport {
constexpr bool heap_counted() { return false; }
}  // namespace benchsupport
#endif
