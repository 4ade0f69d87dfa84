# Writes OUTPUT, a C++ source holding each of FILES (paths relative to BASE) as bytes, found by
# Resource(":/" + path). Run as `cmake -DOUTPUT=... -DBASE=... -DFILES=a;b -P embed.cmake`;
# -DFUNCTION=Name -DHEADER=path.h give the function another name and the header declaring it.
if(NOT FUNCTION)
  set(FUNCTION Resource)
endif()
if(NOT HEADER)
  set(HEADER platform/resources.h)
endif()
set(entries "")
set(arrays "")
set(index 0)
foreach(file IN LISTS FILES)
  file(READ "${BASE}/${file}" hex HEX)
  string(LENGTH "${hex}" length)
  math(EXPR size "${length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
  string(APPEND arrays "const unsigned char kData${index}[] = {\n${bytes}\n};\n")
  string(APPEND entries "    {\":/${file}\", kData${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
if(NOT FILES)
  # Nothing to carry in this build: every name is absent.
  file(WRITE "${OUTPUT}.tmp" "// Generated at build time: this build carries none of these files.\n"
    "#include \"${HEADER}\"\n\n#include <string_view>\n\n"
    "std::span<const unsigned char> ${FUNCTION}(std::string_view) {\n    return {};\n}\n")
  file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
  file(REMOVE "${OUTPUT}.tmp")
  return()
endif()
file(WRITE "${OUTPUT}.tmp" "// Generated from the files in resources/ at build time.\n"
  "#include \"${HEADER}\"\n\n#include <cstddef>\n#include <string_view>\n\n"
  "namespace {\n${arrays}\nstruct Entry {\n    std::string_view name;\n"
  "    const unsigned char* data;\n    std::size_t size;\n};\n"
  "const Entry kEntries[] = {\n${entries}};\n}  // namespace\n\n"
  "std::span<const unsigned char> ${FUNCTION}(std::string_view name) {\n"
  "    for (const Entry& e : kEntries)\n        if (e.name == name)\n"
  "            return {e.data, e.size};\n    return {};\n}\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
