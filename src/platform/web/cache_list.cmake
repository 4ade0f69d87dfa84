# Seals the page folder DIR as one version: every address the page's own files give of another
# (the page's scripts, styles, fonts, icons, the modules' imports, the manifest's icons) gets
# "?v=VERSION", VERSION made from every file's contents, so that no cache anywhere can give a file
# of another version for it; then writes DIR/files.js, the service worker's list: each file at
# the address the page asks for, with its size and SHA-256 as built, and the cache that holds them.
# Runs again over a sealed folder as over a fresh one (a test reseals a changed copy).
cmake_minimum_required(VERSION 3.21)
file(GLOB_RECURSE files RELATIVE ${DIR} ${DIR}/*)
list(REMOVE_ITEM files files.js)
list(SORT files)

# The files whose addresses are rewritten. The emscripten loader is not: the page tells it where
# the .wasm is (main.js).
set(rewritten)
foreach(file IN LISTS files)
  if(file MATCHES "\\.(html|css|webmanifest)$" OR file MATCHES "^js/.*\\.js$")
    list(APPEND rewritten ${file})
  endif()
endforeach()

# UNSEAL: the addresses only given back as they were, for a step that runs the page's own script
# from the folder before it is sealed again (first_screen.mjs): a folder half made again, some
# files new and some sealed, would load a module twice under two addresses.
if(UNSEAL)
  foreach(file IN LISTS rewritten)
    file(READ ${DIR}/${file} text)
    string(REGEX REPLACE "\\?v=[0-9a-f]+" "" plain "${text}")
    if(NOT plain STREQUAL text)
      file(WRITE ${DIR}/${file} "${plain}")
    endif()
  endforeach()
  return()
endif()

set(all "")
foreach(file IN LISTS files)
  if(file IN_LIST rewritten)
    file(READ ${DIR}/${file} text)
    string(REGEX REPLACE "\\?v=[0-9a-f]+" "" text "${text}")
    set(text_${file} "${text}")
    string(SHA256 sum "${text}")
  else()
    file(SHA256 ${DIR}/${file} sum)
  endif()
  string(APPEND all "${file}:${sum};")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 12 version)
set(v "?v=${version}")

set(name "[A-Za-z0-9_./-]+")
foreach(file IN LISTS rewritten)
  set(text "${text_${file}}")
  if(file MATCHES "\\.html$")
    string(REGEX REPLACE "((src|href)=\"${name}\\.(js|css|wasm|woff2|svg|png|webmanifest))\""
           "\\1${v}\"" text "${text}")
  elseif(file MATCHES "\\.css$")
    string(REGEX REPLACE "(url\\(\"${name})\"\\)" "\\1${v}\")" text "${text}")
  elseif(file MATCHES "\\.webmanifest$")
    string(REGEX REPLACE "(\"src\": *\"${name})\"" "\\1${v}\"" text "${text}")
  else()
    # As written or as minified (no space before the address).
    string(REGEX REPLACE "((from|import) ?'\\./[A-Za-z0-9_]+\\.js)'" "\\1${v}'" text "${text}")
  endif()
  file(READ ${DIR}/${file} before)
  if(NOT before STREQUAL text)
    file(WRITE ${DIR}/${file} "${text}")
  endif()
endforeach()

set(list "")
foreach(file IN LISTS files)
  # What the page never asks for is not kept, or the worker would fetch it on every first visit:
  # the pictures only installing the app asks for (the manifest's PNG icons and screenshots, the
  # apple-touch icon) and the fonts' licence. They still count for the version.
  if(file MATCHES "^((icon|screenshot)-[^/]*\\.png|fonts/OFL\\.txt)$")
    continue()
  endif()
  file(SHA256 ${DIR}/${file} sum)
  file(SIZE ${DIR}/${file} size)
  # The program's two builds: a worker keeps only the one its browser runs (loading.js).
  set(build "")
  if(file MATCHES "^quorvel-asyncify\\.(js|wasm)$")
    set(build ", build: 'asyncify'")
  elseif(file MATCHES "^quorvel\\.(js|wasm)$")
    set(build ", build: 'jspi'")
  endif()
  if(file STREQUAL "index.html")
    # The page is asked for by its folder's address and by its name, never with a version.
    string(APPEND list "\n  {url: './', size: ${size}, sha256: '${sum}'},")
    string(APPEND list "\n  {url: '${file}', size: ${size}, sha256: '${sum}'},")
  elseif(file STREQUAL "sw.js")
    string(APPEND list "\n  {url: '${file}', size: ${size}, sha256: '${sum}'},")
  else()
    string(APPEND list "\n  {url: '${file}${v}', size: ${size}, sha256: '${sum}'${build}},")
  endif()
endforeach()
file(WRITE ${DIR}/files.js.tmp
  "// Written by the build: the page's files as built and the cache that holds them.\n"
  "const QUORVEL_VERSION = '${version}';\n"
  "const QUORVEL_CACHE = 'quorvel-${version}';\nconst QUORVEL_FILES = [${list}\n];\n")
file(COPY_FILE ${DIR}/files.js.tmp ${DIR}/files.js ONLY_IF_DIFFERENT)
file(REMOVE ${DIR}/files.js.tmp)
