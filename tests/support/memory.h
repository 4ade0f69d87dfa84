// This process's memory, for tests and reports that watch it.
#pragma once

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

// Resident memory in MB (/proc/self/statm); 0 where it cannot be read.
inline double ResidentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Heap memory the program holds in MB (glibc's count over all arenas, large blocks mapped on
// their own included): unlike the resident size
// it leaves out what the allocator keeps free for later.
inline double HeapInUseMb() {
#ifdef __GLIBC__
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
#else
    return 0;
#endif
}
