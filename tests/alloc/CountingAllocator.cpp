#include "alloc/CountingAllocator.h"

#include <execinfo.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {
// Static TLS of the executable: reading it never allocates.
thread_local long count = 0;
thread_local int traceLeft = 0;
thread_local bool inTrace = false;

void counted() {
    ++count;
    if (traceLeft > 0 && !inTrace) {
        inTrace = true;
        --traceLeft;
        void* frames[12];
        const int n = backtrace(frames, 12);
        backtrace_symbols_fd(frames + 2, n > 2 ? n - 2 : 0, STDERR_FILENO);
        static const char rule[] = "----\n";
        (void)!write(STDERR_FILENO, rule, sizeof rule - 1);
        inTrace = false;
    }
}
}  // namespace

namespace dl::test {
long allocationCount() { return count; }
void traceAllocations(int limit) {
    void* warm[2];
    backtrace(warm, 2);  // the first call loads its unwinder, which allocates
    traceLeft = limit;
}
}  // namespace dl::test

extern "C" {
void* malloc(std::size_t n) {
    counted();
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
    counted();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
    counted();
    return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(std::size_t alignment, std::size_t n) {
    counted();
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) {
    counted();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
    counted();
    void* p = __libc_memalign(alignment, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}

// operator new as the standard library defines it, through the counting malloc, so a build that
// inlines or replaces the library's own still counts every one.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
