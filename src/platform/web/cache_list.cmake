# Writes DIR/files.js: every file of the page folder for the service worker to keep, and a cache
# name made from their contents.
file(GLOB_RECURSE files RELATIVE ${DIR} ${DIR}/*)
list(REMOVE_ITEM files files.js)
list(SORT files)
set(all "")
set(list "'./'")
foreach(file IN LISTS files)
  file(MD5 ${DIR}/${file} sum)
  string(APPEND all "${file}:${sum};")
  string(APPEND list ", '${file}'")
endforeach()
string(MD5 version "${all}")
string(SUBSTRING ${version} 0 12 version)
file(WRITE ${DIR}/files.js.tmp
  "// Written by the build: the page's files and the cache that holds them.\n"
  "const QUORVEL_CACHE = 'quorvel-${version}';\nconst QUORVEL_FILES = [${list}];\n")
file(COPY_FILE ${DIR}/files.js.tmp ${DIR}/files.js ONLY_IF_DIFFERENT)
file(REMOVE ${DIR}/files.js.tmp)
