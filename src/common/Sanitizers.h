#pragma once
// VANTOREL_ASAN is defined when AddressSanitizer instruments the build. GCC
// says so with __SANITIZE_ADDRESS__, clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define VANTOREL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTOREL_ASAN 1
#endif
#endif

#ifdef VANTOREL_ASAN
#include <sanitizer/lsan_interface.h>
#endif

// While one lives, what this thread allocates is never reported as a leak:
// for what a library makes once and lets go only as the process ends, after
// LeakSanitizer's check at the exit may already have looked. Nothing of ours
// belongs in its scope.
class LeaksNotReported {
public:
    // Bodies in every build, so that a scope holding one is no unused variable.
    LeaksNotReported()
    {
#ifdef VANTOREL_ASAN
        __lsan_disable();
#endif
    }
    ~LeaksNotReported()
    {
#ifdef VANTOREL_ASAN
        __lsan_enable();
#endif
    }
    LeaksNotReported(const LeaksNotReported&) = delete;
    LeaksNotReported& operator=(const LeaksNotReported&) = delete;
};
