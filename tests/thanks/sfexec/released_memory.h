#pragma once
// Whether a block of memory has been given back: the test program's own operator new and
// delete watch one block at a time, so a test can tell when a buffer was released.

namespace thanks::test {

// Watches the block that starts at `block` (as operator new gave it out) from now on.
void watchBlock(const void* block);
// Whether the watched block has been deleted since watchBlock.
bool watchedBlockReleased();

}  // namespace thanks::test
