// The replaced global operator new and delete of the launcher's tests, which note when the
// watched block goes.
#include "released_memory.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace thanks::test {
void noteRelease(const void* block);
}

namespace thanks::test {

namespace {
std::atomic<const void*> watched{nullptr};
std::atomic<bool> released{false};
}  // namespace

void noteRelease(const void* block) {
    if (block != nullptr && block == watched.load()) released = true;
}

void watchBlock(const void* block) {
    released = false;
    watched = block;
}

bool watchedBlockReleased() {
    return released;
}

}  // namespace thanks::test

void* operator new(std::size_t size) {
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    thanks::test::noteRelease(block);
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    thanks::test::noteRelease(block);
    std::free(block);
}
