// The memory allocator's policy for the program's steady state. The program
// sets it once its window has drawn its first frame; the benchmarks of its
// code set it first thing, so that they measure what the program does then.
// Header only: they do not link the host.
//
// glibc maps a block of its own for an allocation above its mapping
// threshold and gives it back to the system when it is freed, and gives the
// top of its heap back once more than its trim threshold lies free there. By
// default both follow the largest mapped block freed so far (up to 32 MB, and
// twice that for the trim), so whether a refresh finds the memory that the
// state it replaces has just freed depends on what else the process happened
// to free before. A front desk showing a day of 50,000 rows frees 40 to 60 MB
// each time a refresh replaces the day; given back, it is faulted in again
// page by page by the next refresh, which then takes up to three times as
// long. Both are fixed where the default would end for such a process: blocks
// up to 32 MB come from the heap, and up to 64 MB freed at its top stay with
// the process for its next allocations. Start-up runs under the default, so
// the blocks it needs once (fonts, compiled screens, the decoded logo) go back
// to the system as before. Elsewhere than glibc it does nothing.
#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

inline void applyHeapPolicy()
{
#if defined(__GLIBC__)
    constexpr int mappingThreshold = 32 * 1024 * 1024;
    constexpr int trimThreshold = 64 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, mappingThreshold);
    mallopt(M_TRIM_THRESHOLD, trimThreshold);
#endif
}
