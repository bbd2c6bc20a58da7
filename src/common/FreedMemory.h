#pragma once
// Hands the memory the C library keeps after frees back to the system, so a
// closed window's pages leave the process instead of waiting for reuse.
void ReturnFreedMemory();

// From now on, a free that leaves more than 4 MB free at the end of one of
// the C library's heaps gives it back to the system at once, the heaps of
// other threads included, which ReturnFreedMemory cannot reach. Called once
// at start-up.
void ReturnFreedHeapEndsAtOnce();

// The process's resident memory in megabytes (10^6 bytes); 0 where the
// system does not tell.
double ResidentMegabytes();
