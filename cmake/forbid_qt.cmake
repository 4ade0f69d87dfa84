# quorvel_forbid_qt(target): the build of `target` fails when any file of its source folder
# includes a Qt header, whatever include path would have found it.
function(quorvel_forbid_qt target)
  get_target_property(dir ${target} SOURCE_DIR)
  add_custom_target(${target}_without_qt
    COMMAND ${CMAKE_COMMAND} -DDIR=${dir} -P ${PROJECT_SOURCE_DIR}/cmake/forbid_qt.cmake
    COMMENT "Checking that ${target} includes no Qt"
    VERBATIM)
  add_dependencies(${target} ${target}_without_qt)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DIR)
  # Only the folder itself: the Qt backend's own subfolder is where Qt belongs.
  file(GLOB sources ${DIR}/*.h ${DIR}/*.cpp ${DIR}/*.inc)
  foreach(file IN LISTS sources)
    file(STRINGS ${file} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|qt|Qt)")
    if(hits)
      message(FATAL_ERROR "${file} includes Qt, which only the Qt backend may: ${hits}")
    endif()
  endforeach()
endif()
