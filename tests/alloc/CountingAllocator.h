#pragma once
// Counts the heap allocations this thread makes: malloc, calloc, realloc and the aligned forms
// (Bullet allocates with malloc), and operator new, which goes through malloc. Linked into an
// executable, it replaces the C library's allocator for every library in it.
namespace dl::test {

// Allocations made by the calling thread so far.
long allocationCount();

// Where the next allocations come from: with `limit` > 0, the first `limit` allocations of this
// thread print a short stack to stderr (for finding what allocates; off by default).
void traceAllocations(int limit);

}  // namespace dl::test
