#include "engine/core/Coroutine.h"

#include <exception>
#include <new>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace detail {
namespace {
// Frames are rounded up to whole buckets and a freed frame goes on the free list of
// its bucket count, never back to the heap: after the first few sessions every frame
// a routine needs is already there.
constexpr std::size_t BUCKET_BYTES = 64;
constexpr std::size_t BUCKET_COUNT = 64;  // frames up to 4 KiB are pooled
struct FreeNode {
  FreeNode* next;
};
FreeNode* g_free[BUCKET_COUNT] = {};
}  // namespace

void* CoroutineAlloc(std::size_t size) {
  std::size_t b = (size + BUCKET_BYTES - 1) / BUCKET_BYTES;
  if (b >= BUCKET_COUNT) return ::operator new(size);
  if (FreeNode* n = g_free[b]) {
    g_free[b] = n->next;
    return n;
  }
  const std::size_t bytes = b * BUCKET_BYTES;
  return ::operator new(bytes);
}

void CoroutineFree(void* p, std::size_t size) {
  std::size_t b = (size + BUCKET_BYTES - 1) / BUCKET_BYTES;
  if (b >= BUCKET_COUNT) {
    ::operator delete(p);
    return;
  }
  auto* n = static_cast<FreeNode*>(p);
  n->next = g_free[b];
  g_free[b] = n;
}
}  // namespace detail

void Coroutine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Exception in a routine: ") + e.what());
  } catch (...) {
    Log::Error("Exception in a routine");
  }
}

}  // namespace engine
