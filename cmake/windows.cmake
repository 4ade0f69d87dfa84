# The Windows build's settings, for every target of the tree: included from the top-level list.

# Windows 7 is the floor: the SDK headers then declare nothing newer, so a later API (per-monitor
# DPI awareness, say) can only be reached through GetProcAddress, with a fallback.
add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601 UNICODE _UNICODE)
# Small and self-contained: one file to carry on a USB stick.
add_compile_options(-Os)
add_link_options(-s)

if(QUORVEL_TESTS)
  # GoogleTest from Debian's sources, built with the cross compiler; the win32 thread model has
  # no pthreads for it.
  set(QUORVEL_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for the Windows build")
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  # Its port for this compiler (see the header), ahead of its own include folder.
  include_directories(BEFORE ${PROJECT_SOURCE_DIR}/tests/wine/gtest)
  add_subdirectory(${QUORVEL_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

  # The test programs run under Wine, all in one prefix that a fixture makes once per ctest run.
  set(QUORVEL_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  configure_file(${PROJECT_SOURCE_DIR}/tests/wine/run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
endif()

# quorvel_wine_tests(): every test of the calling folder runs in the run's Wine prefix.
function(quorvel_wine_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  list(REMOVE_ITEM tests wine.start wine.stop)
  if(tests)
    set_tests_properties(${tests} PROPERTIES FIXTURES_REQUIRED wine)
  endif()
endfunction()
