/*
 * Hands out raw memory from per-class free lists, and from malloc when a list is empty or the
 * request exceeds the largest class. A header in front of the returned pointer records the size
 * class, which is how release finds the list to push the block onto. The lists and both counters
 * sit in one process-wide object guarded by its mutex.
 */
#include "platform/engine/BlockPool.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace dl::blockPool {

namespace {
// Size classes of 32 bytes to 4 KiB, doubling; larger blocks go straight to the heap.
constexpr int kClasses = 8;
constexpr std::size_t kSmallest = 32;
constexpr std::uint64_t kMagic = 0x6b6f6c4270697244ull;
constexpr int kUnpooled = -1;

// In front of every block, keeping what follows 16-byte aligned.
struct alignas(16) Header {
    std::uint64_t magic;
    std::int32_t sizeClass;
};
static_assert(sizeof(Header) == 16);

// Overlays the body of a waiting block, so the link costs no extra memory and the header in front
// stays valid for the next use.
struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    std::mutex mutex;
    FreeBlock* free[kClasses] = {};
    std::size_t inUse = 0;
    std::size_t kept = 0;
};

Lists& lists() {
    static Lists* l = new Lists;  // never destroyed: blocks may be released during exit
    return *l;
}

// Picks the smallest class that fits: 0 bytes gives class 0, 100 bytes class 2 (capacity 128), and
// 4097 bytes kUnpooled.
int classOf(std::size_t size) {
    std::size_t capacity = kSmallest;
    for (int c = 0; c < kClasses; ++c, capacity *= 2)
        if (size <= capacity) return c;
    return kUnpooled;
}

std::size_t capacityOf(int sizeClass) { return kSmallest << sizeClass; }
}  // namespace

void* allocate(std::size_t size) {
    const int c = classOf(size);
    Lists& l = lists();
    if (c != kUnpooled) {
        std::lock_guard<std::mutex> lock(l.mutex);
        ++l.inUse;
        if (FreeBlock* b = l.free[c]) {
            l.free[c] = b->next;
            l.kept -= capacityOf(c);
            return b;
        }
    }
    // The full class capacity is allocated, not the size asked for, because the block may later
    // serve a larger request of its class.
    const std::size_t body = c == kUnpooled ? size : capacityOf(c);
    auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + body));
    if (!h) throw std::bad_alloc();
    h->magic = kMagic;
    h->sizeClass = c;
    return h + 1;
}

void release(void* block) noexcept {
    if (!block) return;
    Header* h = static_cast<Header*>(block) - 1;
    if (h->magic != kMagic) {  // not one of ours: from the heap before the pool was set up
        std::free(block);
        return;
    }
    if (h->sizeClass == kUnpooled) {
        std::free(h);
        return;
    }
    Lists& l = lists();
    std::lock_guard<std::mutex> lock(l.mutex);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = l.free[h->sizeClass];
    l.free[h->sizeClass] = b;
    --l.inUse;
    l.kept += capacityOf(h->sizeClass);
}

// Counts the waiting blocks first, so with 3 there and a count of 10 it adds 7. If malloc fails
// midway, the blocks already linked stay in the list.
void reserve(std::size_t size, std::size_t count) {
    const int c = classOf(size);
    if (c == kUnpooled) return;
    Lists& l = lists();
    std::lock_guard<std::mutex> lock(l.mutex);
    std::size_t waiting = 0;
    for (FreeBlock* b = l.free[c]; b; b = b->next) ++waiting;
    for (; waiting < count; ++waiting) {
        auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + capacityOf(c)));
        if (!h) throw std::bad_alloc();
        h->magic = kMagic;
        h->sizeClass = c;
        auto* b = reinterpret_cast<FreeBlock*>(h + 1);
        b->next = l.free[c];
        l.free[c] = b;
        l.kept += capacityOf(c);
    }
}

std::size_t blocksInUse() {
    Lists& l = lists();
    std::lock_guard<std::mutex> lock(l.mutex);
    return l.inUse;
}

// Sums body capacities; the headers are not included.
std::size_t bytesKept() {
    Lists& l = lists();
    std::lock_guard<std::mutex> lock(l.mutex);
    return l.kept;
}

}  // namespace dl::blockPool
