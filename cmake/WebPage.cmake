# huedrop_web_page(TARGET): makes TARGET the web page in ${HUEDROP_WEB_OUTPUT}
# (build/web): index.html with huedrop.js, huedrop.wasm and huedrop.data (the
# fonts), and the page's own files from web/ (the service worker, the manifest,
# the icons painted by web/make-icons.mjs).
set(HUEDROP_WEB_OUTPUT "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Where the web page is built")

function(huedrop_web_page target)
  set(web ${PROJECT_SOURCE_DIR}/web)
  set(shell ${web}/shell.html)
  if(NOT EXISTS ${shell})
    # Until the real page is there: a canvas and the Module object it expects.
    set(shell ${CMAKE_BINARY_DIR}/placeholder-shell.html)
    file(WRITE ${shell} [=[<!doctype html>
<html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width,initial-scale=1,user-scalable=no">
<style>html,body{margin:0;height:100%;overflow:hidden;background:#000}canvas{position:fixed;inset:0;width:100vw;height:100vh;touch-action:none;display:block}</style>
</head><body><canvas id="canvas" oncontextmenu="event.preventDefault()"></canvas>
<script>var Module = {canvas: document.getElementById('canvas'), print: function (t) { console.log(t); },
  printErr: function (t) { console.warn(t); }, setStatus: function () {}, monitorRunDependencies: function () {}};</script>
{{{ SCRIPT }}}
</body></html>
]=])
  endif()
  set_target_properties(${target} PROPERTIES OUTPUT_NAME huedrop SUFFIX ".html"
                        RUNTIME_OUTPUT_DIRECTORY ${HUEDROP_WEB_OUTPUT})
  target_link_options(${target} PRIVATE
    "SHELL:--shell-file ${shell}"
    # Debian's emscripten breaks the HTML minifier's arguments.
    -sMINIFY_HTML=0
    "SHELL:--preload-file ${HUEDROP_FONT}@${HUEDROP_FONT}"
    "SHELL:--preload-file ${HUEDROP_FONT_REGULAR}@${HUEDROP_FONT_REGULAR}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${shell})

  # index.html is the page; the build's own name for it stays beside it.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${HUEDROP_WEB_OUTPUT}/huedrop.html ${HUEDROP_WEB_OUTPUT}/index.html
    VERBATIM)

  # The page's files: everything in web/ but the shell and the tools that run beside the page.
  file(GLOB page_files CONFIGURE_DEPENDS ${web}/*)
  list(FILTER page_files EXCLUDE REGEX "/(shell\\.html|serve\\.mjs|make-icons\\.mjs|README.*)$")
  set(outputs "")
  foreach(file IN LISTS page_files)
    if(IS_DIRECTORY ${file})
      continue()
    endif()
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${HUEDROP_WEB_OUTPUT}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${file} ${HUEDROP_WEB_OUTPUT}/${name}
      DEPENDS ${file} VERBATIM)
    list(APPEND outputs ${HUEDROP_WEB_OUTPUT}/${name})
  endforeach()
  if(EXISTS ${web}/make-icons.mjs)
    add_custom_command(OUTPUT ${HUEDROP_WEB_OUTPUT}/icons/icon-192.png
      COMMAND /usr/bin/node ${web}/make-icons.mjs ${HUEDROP_WEB_OUTPUT}
      DEPENDS ${web}/make-icons.mjs VERBATIM)
    list(APPEND outputs ${HUEDROP_WEB_OUTPUT}/icons/icon-192.png)
  endif()
  add_custom_target(${target}_page_files ALL DEPENDS ${outputs})
endfunction()
