# Draws the page's PNG icons from its icon.svg (the desktop's icon) with rsvg-convert: 192, 256
# and 512 pixels as they are, and a maskable 512 whose drawing stays inside the safe circle that a
# launcher may cut it to, on the page's colour. Each is then a palette PNG (ImageMagick): the
# picture's sixteen colours and the shades of their smoothed edges in 256 entries, transparency
# kept, a third of the size of RGBA. No dithering, and no date or text chunk, so that the same
# drawing gives the same bytes (the page's version comes from them).
#   cmake -DSVG=icon.svg -DOUT=dir -DWORK=dir -DRSVG=rsvg-convert -DCONVERT=convert -P icons.cmake
file(READ ${SVG} svg)
string(REGEX REPLACE "^.*<svg[^>]*>" "" drawing "${svg}")
string(REGEX REPLACE "</svg>.*$" "" drawing "${drawing}")
# The safe circle's diameter is 80 % of the side; the square drawing's diagonal fits in it.
file(WRITE ${WORK}/icon-maskable.svg
  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">"
  "<rect width=\"32\" height=\"32\" fill=\"#3a6ea5\"/>"
  "<g transform=\"translate(7 7) scale(0.5625)\">${drawing}</g></svg>\n")
foreach(job "192;${SVG};icon-192.png" "256;${SVG};icon-256.png" "512;${SVG};icon-512.png"
            "512;${WORK}/icon-maskable.svg;icon-maskable-512.png")
  list(GET job 0 size)
  list(GET job 1 from)
  list(GET job 2 to)
  execute_process(COMMAND ${RSVG} -w ${size} -h ${size} -o ${WORK}/${to} ${from}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "rsvg-convert could not draw ${to} from ${from}")
  endif()
  execute_process(COMMAND ${CONVERT} ${WORK}/${to} -dither None -colors 256 -strip
                          -define png:exclude-chunks=date,time PNG:${OUT}/${to}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "ImageMagick could not make ${to} a palette PNG")
  endif()
endforeach()
