# The layers of the build. Each layer is a static library made of every .cpp below its folders
# (new files join by being placed there), and the layers meet only through their targets:
#
#   - A layer's headers are reachable only through its include root, a folder under the build
#     tree that holds links to the layer's own source folders and nothing else. A layer that does
#     not link another, directly or through a PUBLIC dependency, cannot include its headers.
#   - The third-party libraries whose headers sit in the system include folder (SQLite, libcurl,
#     FriBidi, Fontconfig, speech-dispatcher, and SDL under its SDL2/ prefix) would be reachable from anywhere, so a layer that
#     does not list a library in USES gets stand-in headers for it that stop the compile with a
#     message saying where that library belongs.
#
# The probes in cmake/probes check both rules with the exact compile commands of the build.

set(PELMORA_LAYER_INCLUDE_DIR ${CMAKE_BINARY_DIR}/layer-include)
set(PELMORA_DENY_DIR ${CMAKE_BINARY_DIR}/layer-deny)
set(PELMORA_THIRD_PARTY sdl sqlite curl fribidi fontconfig speechd)

# Writes a stand-in header that stops the compile of a layer that may not use a library.
function(pelmora_deny_header lib header message)
  set(path ${PELMORA_DENY_DIR}/${lib}/${header})
  set(text "// Stands in for <${header}> in layers that may not use it.\n#error \"${message}\"\n")
  if(EXISTS ${path})
    file(READ ${path} old)
  endif()
  if(NOT "${old}" STREQUAL "${text}")
    file(WRITE ${path} "${text}")
  endif()
endfunction()

foreach(h SDL.h SDL_ttf.h SDL_image.h SDL_mixer.h)
  set(why "SDL is used only in src/platform/render and src/platform/native")
  pelmora_deny_header(sdl ${h} "${why}")
  pelmora_deny_header(sdl SDL2/${h} "${why}")
endforeach()
pelmora_deny_header(sqlite sqlite3.h "SQLite is used only by the key-value store in src/platform/engine")
pelmora_deny_header(curl curl/curl.h "libcurl is used only by the HTTP client in src/platform/engine")
pelmora_deny_header(fribidi fribidi.h "FriBidi is used only by the text layout in src/platform/render")
pelmora_deny_header(fribidi fribidi/fribidi.h "FriBidi is used only by the text layout in src/platform/render")
pelmora_deny_header(fontconfig fontconfig/fontconfig.h "Fontconfig is used only by the font lookup in src/platform/render")
pelmora_deny_header(speechd speech-dispatcher/libspeechd.h "speech-dispatcher is used only by the desktop's voice in src/platform/engine")

# pelmora_layer(<target> DIRS <folder below src>... [USES <third-party>...]
#               [PUBLIC <target>...] [PRIVATE <target>...])
# PUBLIC layers are those the target's own headers include; PRIVATE ones only its sources use.
function(pelmora_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 L "" "" "DIRS;USES;PUBLIC;PRIVATE")
  set(root ${PELMORA_LAYER_INCLUDE_DIR}/${target})
  set(sources)
  foreach(dir IN LISTS L_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
    # What differs between the desktop and the browser lives in desktop/ and web/ folders of the
    # platform layer, each built only for its own platform.
    if(PELMORA_WEB)
      list(FILTER found EXCLUDE REGEX "/desktop/[^/]+$")
    else()
      list(FILTER found EXCLUDE REGEX "/web/[^/]+$")
    endif()
    list(APPEND sources ${found})
    get_filename_component(parent ${root}/${dir} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    set(link ${root}/${dir})
    set(points)
    if(IS_SYMLINK ${link})
      file(READ_SYMLINK ${link} points)
    endif()
    if(NOT points STREQUAL "${PROJECT_SOURCE_DIR}/src/${dir}")
      file(REMOVE ${link})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${dir} ${link} SYMBOLIC)
    endif()
  endforeach()
  foreach(lib IN LISTS L_USES)
    if(NOT lib IN_LIST PELMORA_THIRD_PARTY)
      message(FATAL_ERROR "${target}: unknown third-party library '${lib}' in USES")
    endif()
  endforeach()

  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${root})
  foreach(lib IN LISTS PELMORA_THIRD_PARTY)
    if(NOT lib IN_LIST L_USES)
      target_include_directories(${target} BEFORE PRIVATE ${PELMORA_DENY_DIR}/${lib})
    endif()
  endforeach()
  target_link_libraries(${target} PUBLIC ${L_PUBLIC} PRIVATE ${L_PRIVATE})
  set_property(GLOBAL APPEND PROPERTY PELMORA_LAYERS ${target})
  set_property(GLOBAL APPEND PROPERTY PELMORA_LAYER_DIRS ${L_DIRS})
endfunction()

# Fails the configure when a folder with sources below src/ belongs to no layer, so a new
# folder is never silently left out of the build.
function(pelmora_check_every_folder_has_a_layer)
  get_property(claimed GLOBAL PROPERTY PELMORA_LAYER_DIRS)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src
       ${PROJECT_SOURCE_DIR}/src/*.cpp)
  list(REMOVE_ITEM all main.cpp)
  foreach(file IN LISTS all)
    set(owned OFF)
    foreach(dir IN LISTS claimed)
      string(FIND "${file}" "${dir}/" at)
      if(at EQUAL 0)
        set(owned ON)
        break()
      endif()
    endforeach()
    if(NOT owned)
      message(FATAL_ERROR "src/${file} belongs to no layer; give its folder a layer in src/CMakeLists.txt")
    endif()
  endforeach()
endfunction()
