# Windows x86-64 with Debian's mingw-w64, win32 thread model: its runtime imports nothing newer
# than the XP-era KERNEL32 (the posix model's winpthreads needs GetTickCount64, Vista and later).
set(QUORVEL_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
