# 32-bit Windows with Debian's mingw-w64, win32 thread model (see mingw-x86_64.cmake).
set(QUORVEL_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
