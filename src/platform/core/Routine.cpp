#include "platform/core/Routine.h"

#include <array>
#include <new>

namespace sc {

namespace {

constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 64; // frames up to 4 KiB are kept; larger ones are rare

struct FreeBlock {
    FreeBlock* next;
};

// Per thread, so engines on different threads (tests, tools) never share a list. The lists are
// plain data, so a frame freed after the thread's clean-up (a sequence held by a static) still
// finds them, and is then handed straight back to the heap.
struct FramePool {
    std::array<FreeBlock*, kClasses + 1> free;
    bool drained;
};

thread_local FramePool pool{};

struct PoolDrain {
    ~PoolDrain() {
        pool.drained = true;
        for (FreeBlock*& head : pool.free)
            while (FreeBlock* b = head) {
                head = b->next;
                ::operator delete(b);
            }
    }
};

thread_local PoolDrain drain;

std::size_t sizeClass(std::size_t size) { return (size + kGrain - 1) / kGrain; }

} // namespace

void* allocateRoutineFrame(std::size_t size) {
    const std::size_t c = sizeClass(size);
    (void)&drain; // makes sure the thread's clean-up is registered
    if (c > kClasses || pool.drained) return ::operator new(size);
    if (FreeBlock* b = pool.free[c]) {
        pool.free[c] = b->next;
        return b;
    }
    return ::operator new(c * kGrain);
}

void freeRoutineFrame(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    const std::size_t c = sizeClass(size);
    if (c > kClasses || pool.drained) {
        ::operator delete(frame);
        return;
    }
    auto* b = static_cast<FreeBlock*>(frame);
    b->next = pool.free[c];
    pool.free[c] = b;
}

} // namespace sc
