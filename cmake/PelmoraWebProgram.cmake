# The browser program: pelmora.js and pelmora.wasm. Its files (assets, fonts, sounds) are packed
# by scripts/web-build.sh into a data file the page loads first; the program finds them at the
# paths the desktop uses. Emscripten's own libraries named here (GL, IDBFS, fetch) come with
# Debian's package; nothing is fetched.
target_compile_definitions(pelmora_engine PRIVATE PELMORA_GENERATED_ASSETS="/generated")
# SDL's audio resumes the browser's audio context on the first touch with these; their names
# start with "$", which the build tool's quoting does not pass through, so they go in a file.
set(library_funcs ${CMAKE_BINARY_DIR}/web-library-funcs.json)
file(WRITE ${library_funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(pelmora PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1
  -sFETCH=1
  -sMIN_WEBGL_VERSION=1
  -sMAX_WEBGL_VERSION=2
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0
  -sINVOKE_RUN=0
  "-sEXPORTED_FUNCTIONS=['_main','_pelmora_command','_pelmora_page_hidden','_malloc','_free']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ENV','callMain','ccall','UTF8ToString']"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${library_funcs}
  -lidbfs.js
  -lGL
  -lhtml5)

# The HTTP client's own check in the browser (tests/web/browser-test.mjs loads it).
add_executable(pelmora_http_probe ${PROJECT_SOURCE_DIR}/tests/web/HttpProbe.cpp)
target_link_libraries(pelmora_http_probe PRIVATE pelmora_engine)
target_link_options(pelmora_http_probe PRIVATE -sFETCH=1 -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=0)
