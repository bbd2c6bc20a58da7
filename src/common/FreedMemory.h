#pragma once
// Hands the memory the C library keeps after frees back to the system, so a
// closed window's pages leave the process instead of waiting for reuse.
void ReturnFreedMemory();

// The process's resident memory in megabytes (10^6 bytes); 0 where the
// system does not tell.
double ResidentMegabytes();
