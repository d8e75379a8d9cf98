# The browser build's libraries. scripts/web-build.sh builds them for WebAssembly from Debian's
# source packages into PELMORA_WEB_DEPS; here they get the target names the desktop's pkg-config
# and find_package calls give, so the layers' own CMake files are the same on both platforms.
# Every library is an archive path: an emscripten port (-sUSE_*, -lSDL2_ttf) would fetch
# sources from the internet, and is never switched on.
set(PELMORA_WEB_DEPS "" CACHE PATH "Folder of the libraries built for the browser (scripts/web-build.sh)")
set(d ${PELMORA_WEB_DEPS})
if(NOT EXISTS ${d}/lib/libSDL2.a OR NOT EXISTS ${d}/lib/libicuuc.a)
  message(FATAL_ERROR "The browser build needs its libraries: run scripts/web-build.sh "
                      "(PELMORA_WEB_DEPS='${d}' has none)")
endif()

function(pelmora_web_library name)
  cmake_parse_arguments(PARSE_ARGV 1 L "" "" "INCLUDE;LIBS")
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDE}"
                                           INTERFACE_LINK_LIBRARIES "${L_LIBS}")
endfunction()

pelmora_web_library(PkgConfig::SDL2
  INCLUDE ${d}/include/SDL2 ${d}/include
  LIBS ${d}/lib/libSDL2_ttf.a ${d}/lib/libSDL2_image.a ${d}/lib/libSDL2_mixer.a
       ${d}/lib/libharfbuzz.a ${d}/lib/libfreetype.a ${d}/lib/libpng16.a ${d}/lib/libz.a
       ${d}/lib/libSDL2.a)
pelmora_web_library(PkgConfig::SQLITE3 INCLUDE ${d}/include LIBS ${d}/lib/libsqlite3.a)
pelmora_web_library(PkgConfig::FRIBIDI INCLUDE ${d}/include/fribidi LIBS ${d}/lib/libfribidi.a)
pelmora_web_library(ICU::uc INCLUDE ${d}/include
  LIBS ${d}/lib/libicuuc.a ${d}/lib/libicudata-stub.a)
# The browser's fetch stands in for libcurl (src/platform/engine/web/Http.cpp), and the packed
# fonts at their known paths for fontconfig (src/platform/render/web/FontMatch.cpp).
pelmora_web_library(PkgConfig::CURL)
pelmora_web_library(PkgConfig::FONTCONFIG)
target_compile_definitions(ICU::uc INTERFACE U_STATIC_IMPLEMENTATION)
target_compile_definitions(PkgConfig::FRIBIDI INTERFACE FRIBIDI_LIB_STATIC)

# Header-only libraries come from the host's Debian packages, through a folder that holds only
# them (the host's /usr/include itself must never be seen by the wasm compiler).
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
foreach(dir nlohmann fast_float)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps.sh")
  endif()
  if(NOT EXISTS ${host_headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${host_headers}/${dir} SYMBOLIC)
  endif()
endforeach()
pelmora_web_library(nlohmann_json::nlohmann_json INCLUDE ${host_headers})
include_directories(SYSTEM ${host_headers})

# This C++ library keeps the coroutine types in <experimental/coroutine>, which clang 14 accepts
# with a warning that its next release will not (see src/platform/engine/Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Exceptions are caught (the JSON readers throw), so they are compiled in.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
