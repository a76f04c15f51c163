#pragma once
// Which sanitizer a test program is built with, the same on GCC (__SANITIZE_*__) and
// clang (__has_feature): AIMWELL_ASAN and AIMWELL_TSAN are defined to 1 when on.

#if defined(__SANITIZE_ADDRESS__)
#define AIMWELL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AIMWELL_ASAN 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define AIMWELL_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define AIMWELL_TSAN 1
#endif
#endif
