# The Windows build's settings, for every target of the tree: included from the top-level list.

enable_language(RC)
add_compile_definitions(UNICODE _UNICODE)
# Small and self-contained: one file to carry on a USB stick.
add_compile_options(-Os)
add_link_options(-s)

# The test programs run under Wine; Debian's wine64 alone runs 64-bit programs only, so the
# 32-bit build checks its programs' files and runs nothing.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(wine_default ON)
else()
  set(wine_default OFF)
endif()
option(QUORVEL_WINE_TESTS "Build the core's tests and run them under Wine" ${wine_default})
if(QUORVEL_TESTS)
  enable_testing()
endif()

if(QUORVEL_TESTS AND QUORVEL_WINE_TESTS)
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

# Where the programs go: the 32-bit build puts its own beside the 64-bit one.
set(QUORVEL_WINDOWS_DIR ${PROJECT_BINARY_DIR} CACHE PATH "Folder of the Windows programs")
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(QUORVEL_WINDOWS_SUFFIX -x86)
else()
  set(QUORVEL_WINDOWS_SUFFIX "")
endif()

# The icon at its own 32 x 32 and, for Explorer's larger views and high scales, at 64 and 256
# in whole pixels (nearest neighbour, as the surfaces are scaled), with a 16 x 16 for small views.
find_program(QUORVEL_CONVERT NAMES convert-im6.q16 convert REQUIRED)
set(QUORVEL_WINDOWS_ICON ${PROJECT_BINARY_DIR}/quorvel-windows.ico)
add_custom_command(OUTPUT ${QUORVEL_WINDOWS_ICON}
  COMMAND ${QUORVEL_CONVERT} ${PROJECT_SOURCE_DIR}/resources/quorvel.ico
          ( -clone 0 -resize 16x16 ) ( -clone 0 -filter point -resize 64x64 )
          ( -clone 0 -filter point -resize 256x256 ) ${QUORVEL_WINDOWS_ICON}
  DEPENDS ${PROJECT_SOURCE_DIR}/resources/quorvel.ico
  COMMENT "Writing the Windows icon"
  VERBATIM)
add_custom_target(quorvel_windows_icon DEPENDS ${QUORVEL_WINDOWS_ICON})

set(QUORVEL_VERSION_QUAD ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
string(REPLACE "." "," QUORVEL_VERSION_COMMAS ${QUORVEL_VERSION_QUAD})
set(QUORVEL_MANIFEST_FILE ${PROJECT_BINARY_DIR}/quorvel.manifest)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/quorvel.manifest.in ${QUORVEL_MANIFEST_FILE} @ONLY)

# quorvel_windows_program(target name): `target` becomes the window program name.exe (name-x86.exe
# in the 32-bit build) in QUORVEL_WINDOWS_DIR, with the icon, the manifest and the version
# information as resources.
function(quorvel_windows_program target name)
  set(QUORVEL_EXE_NAME ${name}${QUORVEL_WINDOWS_SUFFIX}.exe)
  set(QUORVEL_ICON_FILE ${QUORVEL_WINDOWS_ICON})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/quorvel.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} TARGET_DIRECTORY ${target} PROPERTIES
                              OBJECT_DEPENDS "${QUORVEL_WINDOWS_ICON};${QUORVEL_MANIFEST_FILE}")
  target_sources(${target} PRIVATE ${rc})
  add_dependencies(${target} quorvel_windows_icon)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON OUTPUT_NAME ${name}${QUORVEL_WINDOWS_SUFFIX}
                        RUNTIME_OUTPUT_DIRECTORY ${QUORVEL_WINDOWS_DIR})
  if(QUORVEL_TESTS)
    add_test(NAME windows.program_${name}${QUORVEL_WINDOWS_SUFFIX}
             COMMAND sh ${PROJECT_SOURCE_DIR}/packaging/windows/check-program ${CMAKE_OBJDUMP}
                     ${CMAKE_RC_COMPILER} $<TARGET_FILE:${target}> ${PROJECT_VERSION})
  endif()
endfunction()
