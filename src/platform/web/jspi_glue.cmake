# Writes OUT, emscripten's loader IN with what JSPI needs and this emscripten cannot emit: the box
# import made suspending, and the page's entry points (the quorvel_* exports of BACKEND) made
# promising, so that an event that opens a box returns a promise of its end. Each change must
# match exactly where it is expected: a loader of another shape fails the build here, never the
# page in a browser.
#   cmake -DIN=link/quorvel.js -DOUT=page/quorvel.js -DBACKEND=backend.cpp -P jspi_glue.cmake
file(READ ${IN} glue)
file(READ ${BACKEND} backend)

# Replaces the one match of `pattern` in the glue by `replacement`, or `count` matches when given.
function(rewrite what pattern replacement)
  set(count 1)
  if(ARGC GREATER 3)
    set(count ${ARGV3})
  endif()
  string(REGEX MATCHALL "${pattern}" found "${glue}")
  list(LENGTH found n)
  if(NOT n EQUAL count)
    message(FATAL_ERROR "jspi_glue: ${what}: ${n} matches of ${pattern} in ${IN}, ${count} expected; "
                        "emscripten's loader has changed, see jspi_glue.cmake")
  endif()
  string(REGEX REPLACE "${pattern}" "${replacement}" glue "${glue}")
  set(glue "${glue}" PARENT_SCOPE)
endfunction()

# Nothing of Asyncify may be left: its exports would be missing at run time.
if(glue MATCHES "Asyncify|__asyncjs__")
  message(FATAL_ERROR "jspi_glue: ${IN} was linked with Asyncify")
endif()

# The import table: "xy":page_run_box, among the others.
rewrite("the box import" "(\"[A-Za-z0-9_$]+\"):page_run_box([,}])"
        "\\1:new WebAssembly.Suspending(page_run_box)\\2")

# Each entry point's lazy wrapper: ...=Module["_quorvel_click"]=Module["asm"]["la"]).apply(...
string(REGEX MATCHALL "EMSCRIPTEN_KEEPALIVE void quorvel_[a-z_]+" entries "${backend}")
list(LENGTH entries entry_count)
if(entry_count EQUAL 0)
  message(FATAL_ERROR "jspi_glue: no quorvel_* entry points in ${BACKEND}")
endif()
# Only the events' entry points (void): the others, such as the resampling the page calls for its
# pixels, answer at once and must stay plain calls.
list(TRANSFORM entries REPLACE "EMSCRIPTEN_KEEPALIVE void " "")
list(JOIN entries "|" names)
rewrite("the entry points" "(Module\\[\"_(${names})\"\\]=)(Module\\[\"asm\"\\]\\[\"[A-Za-z0-9_$]+\"\\])"
        "\\1WebAssembly.promising(\\3)" ${entry_count})

file(WRITE ${OUT}.tmp "${glue}")
file(RENAME ${OUT}.tmp ${OUT})
