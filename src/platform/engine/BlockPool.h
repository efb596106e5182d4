#pragma once
// Recycled memory for what a running game makes and unmakes over and over: the frames of timed
// sequences and the physics library's per-contact bookkeeping. A freed block waits in a list for
// its size class and serves the next request of that class, so once a ride has met its
// contacts and gear changes, steady frames take nothing new from the heap. Thread-safe.
#include <cstddef>

namespace dl::blockPool {

void* allocate(std::size_t size);
void release(void* block) noexcept;

// Blocks handed out and not yet released; memory held in the lists for reuse.
std::size_t blocksInUse();
std::size_t bytesKept();

}  // namespace dl::blockPool
