#pragma once
// Recycled memory for what a running game makes and unmakes over and over: the frames of timed
// sequences and the physics library's per-contact bookkeeping. A freed block waits in a list for
// its size class and serves the next request of that class, so once a ride has met its
// contacts and gear changes, steady frames take nothing new from the heap. Thread-safe.
#include <cstddef>

namespace dl::blockPool {

// Never null (std::bad_alloc when the heap is out); blocks over 4 KiB come straight from the heap.
void* allocate(std::size_t size);
// Only what allocate gave (null is ignored); pooled sizes wait for reuse and are never freed.
void release(void* block) noexcept;

// Puts blocks for `size` in the list until `count` wait there, so that a ride's first busy moment
// (many contacts beginning at once) is served without going to the heap.
void reserve(std::size_t size, std::size_t count);

// Blocks handed out and not yet released; memory held in the lists for reuse.
std::size_t blocksInUse();
std::size_t bytesKept();

}  // namespace dl::blockPool
