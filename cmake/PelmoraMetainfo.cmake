# The software-centre description: dist/linux/org.pelmora.Pelmora.metainfo.xml.in with its release
# notes taken from NEWS and its screenshots' addresses below PELMORA_SCREENSHOT_URL, written to
# ${CMAKE_BINARY_DIR}/desktop/ when the project is configured. The screenshots themselves are made
# by the build (tools/metainfo) into ${CMAKE_BINARY_DIR}/desktop/screenshots/, to be published at
# that address.
set(PELMORA_HOMEPAGE "https://pelmora.example"
    CACHE STRING "The game's home page, named in the software-centre description")
set(PELMORA_SCREENSHOT_URL "${PELMORA_HOMEPAGE}/screenshots/${PROJECT_VERSION}"
    CACHE STRING "Where the build's screenshots (home.png, board.png, result.png) are published")

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/NEWS
             ${PROJECT_SOURCE_DIR}/dist/linux/org.pelmora.Pelmora.metainfo.xml.in)

function(pelmora_xml_escape text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# NEWS: "Pelmora VERSION (YYYY-MM-DD)" opens a release, "- " opens one of its changes and an
# indented line goes on with the change before it.
function(pelmora_releases_from_news news out)
  file(STRINGS ${news} lines ENCODING UTF-8)
  set(xml "")
  set(item "")
  set(open OFF)
  foreach(line IN LISTS lines)
    if(line MATCHES "^Pelmora ([0-9][0-9.]*) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
      set(version ${CMAKE_MATCH_1})
      set(date ${CMAKE_MATCH_2})
      if(item)
        pelmora_xml_escape("${item}" item)
        string(APPEND xml "          <li>${item}</li>\n")
        set(item "")
      endif()
      if(open)
        string(APPEND xml "        </ul>\n      </description>\n    </release>\n")
      endif()
      string(APPEND xml "    <release version=\"${version}\" date=\"${date}\">\n")
      string(APPEND xml "      <description>\n        <ul>\n")
      set(open ON)
    elseif(open AND line MATCHES "^- (.*)$")
      if(item)
        pelmora_xml_escape("${item}" item)
        string(APPEND xml "          <li>${item}</li>\n")
      endif()
      set(item "${CMAKE_MATCH_1}")
    elseif(open AND item AND line MATCHES "^  +(.*)$")
      string(APPEND item " ${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(item)
    pelmora_xml_escape("${item}" item)
    string(APPEND xml "          <li>${item}</li>\n")
  endif()
  if(NOT open)
    message(FATAL_ERROR "${news} names no release (a line \"Pelmora VERSION (YYYY-MM-DD)\")")
  endif()
  string(APPEND xml "        </ul>\n      </description>\n    </release>")
  set(${out} "${xml}" PARENT_SCOPE)
endfunction()

pelmora_releases_from_news(${PROJECT_SOURCE_DIR}/NEWS PELMORA_RELEASES)
configure_file(${PROJECT_SOURCE_DIR}/dist/linux/org.pelmora.Pelmora.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/desktop/org.pelmora.Pelmora.metainfo.xml @ONLY)
