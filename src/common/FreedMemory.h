#pragma once
// Hands the memory the C library keeps after frees back to the system, so a
// closed window's pages leave the process instead of waiting for reuse.
void ReturnFreedMemory();

// Called once at start-up: the C library's heaps keep what is freed (blocks
// up to 32 MB, and up to 64 MB free at a heap's end) for the next blocks, so
// work done again and again does not go to the system and back each time.
void KeepFreedHeapsForReuse();

// While one lives, from any thread, and the heaps are kept as above: a free
// that leaves more than 4 MB at the end of one of the heaps gives it back to
// the system at once, the heaps of the reader's threads included, which
// ReturnFreedMemory cannot shrink. Held while a document is read on those
// threads and while a closed one is freed; the heaps keep their ends again
// once the last has gone, which with `returnAtEnd` first returns the rest
// (ReturnFreedMemory).
class GivingBackFreedHeapEnds {
public:
    explicit GivingBackFreedHeapEnds(bool returnAtEnd = false);
    ~GivingBackFreedHeapEnds();
    GivingBackFreedHeapEnds(const GivingBackFreedHeapEnds&) = delete;
    GivingBackFreedHeapEnds& operator=(const GivingBackFreedHeapEnds&) = delete;

private:
    bool returnAtEnd_;
};

// The process's resident memory in megabytes (10^6 bytes); 0 where the
// system does not tell.
double ResidentMegabytes();
