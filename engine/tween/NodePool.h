#pragma once
// Memory for tween nodes and their parts. A battle makes and frees a handful
// of nodes with every hit, and each frame steps a few hundred of them, every
// one reached through a pointer. The pool carves blocks from large slabs and
// hands a freed block out again first, so a new tween lands on memory just
// freed (still in cache), next to the blocks made together with it, and the
// allocator is not asked at all. Slabs are kept for the life of the process.
#include <cstddef>
#include <iterator>
#include <new>
#include <utility>

namespace engine::tween_detail {

// Blocks up to kLargestPooled bytes come from the pool, larger ones from the heap.
inline constexpr std::size_t kPoolGrain = 64;
inline constexpr std::size_t kLargestPooled = 1024;

void* PoolAllocate(std::size_t bytes);
void PoolFree(void* block, std::size_t bytes) noexcept;

// The bytes a shared pointer's counts take in front of an object made with it
// by allocate_shared.
inline constexpr std::size_t kSharedCountsBytes = 2 * sizeof(void*);

// With a `Lead`, what is allocated starts `Lead` bytes before a line, so the
// part after the lead (an object behind its shared counts) starts on one. The
// rest of the first line stays unused: nothing reads it, so it costs no fetch.
template <typename T, std::size_t Lead = 0>
struct PoolAllocator {
    static_assert(Lead < kPoolGrain && Lead % 16 == 0, "a lead keeps 16-byte alignment within a line");
    static_assert(alignof(T) <= (Lead == 0 ? kPoolGrain : 16), "pooled blocks are aligned to the grain only");
    static constexpr std::size_t kSkip = Lead == 0 ? 0 : kPoolGrain - Lead;
    using value_type = T;
    template <typename U>
    struct rebind {
        using other = PoolAllocator<U, Lead>;
    };
    PoolAllocator() = default;
    template <typename U>
    PoolAllocator(const PoolAllocator<U, Lead>&) noexcept {}
    T* allocate(std::size_t n) {
        return reinterpret_cast<T*>(static_cast<char*>(PoolAllocate(n * sizeof(T) + kSkip)) + kSkip);
    }
    void deallocate(T* p, std::size_t n) noexcept { PoolFree(reinterpret_cast<char*>(p) - kSkip, n * sizeof(T) + kSkip); }
    template <typename U>
    bool operator==(const PoolAllocator<U, Lead>&) const noexcept {
        return true;
    }
};

// A list whose first N elements live inside its owner, so a sequence reads its
// items from its own cache lines; longer lists move to a pooled block.
template <typename T, std::size_t N>
class InlineVector {
public:
    InlineVector() = default;
    InlineVector(const InlineVector&) = delete;
    InlineVector& operator=(const InlineVector&) = delete;
    ~InlineVector() {
        Clear();
        if (_data != Inline()) PoolFree(_data, _capacity * sizeof(T));
    }

    void push_back(T&& value) {
        if (_size == _capacity) Grow();
        new (_data + _size) T(std::move(value));
        ++_size;
    }
    bool empty() const { return _size == 0; }
    std::size_t size() const { return _size; }
    T& operator[](std::size_t i) { return _data[i]; }
    const T& operator[](std::size_t i) const { return _data[i]; }
    T* begin() { return _data; }
    T* end() { return _data + _size; }
    const T* begin() const { return _data; }
    const T* end() const { return _data + _size; }
    std::reverse_iterator<T*> rbegin() { return std::reverse_iterator<T*>(end()); }
    std::reverse_iterator<T*> rend() { return std::reverse_iterator<T*>(begin()); }

private:
    T* Inline() { return reinterpret_cast<T*>(_inline); }
    void Clear() {
        for (std::size_t i = 0; i < _size; ++i) _data[i].~T();
        _size = 0;
    }
    void Grow() {
        const std::size_t capacity = _capacity * 2;
        T* data = static_cast<T*>(PoolAllocate(capacity * sizeof(T)));
        for (std::size_t i = 0; i < _size; ++i) {
            new (data + i) T(std::move(_data[i]));
            _data[i].~T();
        }
        if (_data != Inline()) PoolFree(_data, _capacity * sizeof(T));
        _data = data;
        _capacity = capacity;
    }

    T* _data = Inline();
    std::size_t _size = 0;
    std::size_t _capacity = N;
    alignas(T) unsigned char _inline[N * sizeof(T)];
};

}  // namespace engine::tween_detail
