# Writes DIR/files.js: every file of the page folder for the service worker to keep, each with its
# size and SHA-256 as built, so that the worker keeps only a file that arrived whole, and a cache
# name made from their contents.
file(GLOB_RECURSE files RELATIVE ${DIR} ${DIR}/*)
list(REMOVE_ITEM files files.js)
list(SORT files)
set(all "")
set(list "")
foreach(file IN LISTS files)
  file(SHA256 ${DIR}/${file} sum)
  file(SIZE ${DIR}/${file} size)
  string(APPEND all "${file}:${sum};")
  # The program's two builds: a worker keeps only the one its browser runs (loading.js).
  set(build "")
  if(file MATCHES "^quorvel-asyncify\\.(js|wasm)$")
    set(build ", build: 'asyncify'")
  elseif(file MATCHES "^quorvel\\.(js|wasm)$")
    set(build ", build: 'jspi'")
  endif()
  string(APPEND list "\n  {url: '${file}', size: ${size}, sha256: '${sum}'${build}},")
  # The folder's address is the page itself.
  if(file STREQUAL "index.html")
    string(APPEND list "\n  {url: './', size: ${size}, sha256: '${sum}'},")
  endif()
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 12 version)
file(WRITE ${DIR}/files.js.tmp
  "// Written by the build: the page's files as built and the cache that holds them.\n"
  "const QUORVEL_CACHE = 'quorvel-${version}';\nconst QUORVEL_FILES = [${list}\n];\n")
file(COPY_FILE ${DIR}/files.js.tmp ${DIR}/files.js ONLY_IF_DIFFERENT)
file(REMOVE ${DIR}/files.js.tmp)
