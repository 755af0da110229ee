#include "engine/tween/NodePool.h"

#include <array>
#include <atomic>
#include <mutex>
#include <new>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define QUARRY_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUARRY_POOL_ASAN 1
#endif
#endif
#ifdef QUARRY_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace engine::tween_detail {
namespace {

// Under AddressSanitizer a free block is poisoned (all but its list link), so
// reaching a freed node is still reported although its memory stays in the pool.
void Poison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#ifdef QUARRY_POOL_ASAN
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + sizeof(void*), size - sizeof(void*));
#endif
}
void Unpoison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#ifdef QUARRY_POOL_ASAN
    ASAN_UNPOISON_MEMORY_REGION(block, size);
#endif
}

constexpr std::size_t kClasses = kLargestPooled / kPoolGrain;
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// Tweens live on the main thread, but a handle may be dropped wherever its
// holder goes, so the lists are guarded. Another thread is there next to
// never, and a holder keeps the lists for a few instructions: a spinning flag
// costs a fraction of a mutex, and a hit makes and frees several blocks.
class SpinLock {
public:
    void lock() noexcept {
        while (_flag.test_and_set(std::memory_order_acquire)) {
            // Held by a thread that was put aside: give it the core back.
            while (_flag.test(std::memory_order_relaxed)) std::this_thread::yield();
        }
    }
    void unlock() noexcept { _flag.clear(std::memory_order_release); }

private:
    std::atomic_flag _flag;
};

struct Pool {
    SpinLock lock;
    std::array<FreeBlock*, kClasses> free{};
    char* next = nullptr;  // the untouched rest of the newest slab
    char* end = nullptr;
};

Pool& ThePool() {
    // Never destroyed: handles kept in statics release their nodes during exit.
    static Pool* pool = new Pool;
    return *pool;
}

std::size_t ClassOf(std::size_t bytes) { return (bytes + kPoolGrain - 1) / kPoolGrain; }

}  // namespace

void* PoolAllocate(std::size_t bytes) {
    const std::size_t cls = ClassOf(bytes);
    if (cls == 0 || cls > kClasses) return ::operator new(bytes, std::align_val_t{kPoolGrain});
    Pool& pool = ThePool();
    std::lock_guard<SpinLock> held(pool.lock);
    const std::size_t size = cls * kPoolGrain;
    if (FreeBlock* block = pool.free[cls - 1]) {
        pool.free[cls - 1] = block->next;
        Unpoison(block, size);
        return block;
    }
    if (static_cast<std::size_t>(pool.end - pool.next) < size) {
        // What is left of the old slab, too short for this block, stays unused.
        pool.next = static_cast<char*>(::operator new(kSlabBytes, std::align_val_t{kPoolGrain}));
        pool.end = pool.next + kSlabBytes;
    }
    void* block = pool.next;
    pool.next += size;
    return block;
}

void PoolFree(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    const std::size_t cls = ClassOf(bytes);
    if (cls == 0 || cls > kClasses) {
        ::operator delete(block, std::align_val_t{kPoolGrain});
        return;
    }
    Pool& pool = ThePool();
    std::lock_guard<SpinLock> held(pool.lock);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = pool.free[cls - 1];
    pool.free[cls - 1] = b;
    Poison(b, cls * kPoolGrain);
}

}  // namespace engine::tween_detail
