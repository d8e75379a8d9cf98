# `cmake --install` lays the game out as a desktop program (GNU directories below the prefix):
#   bin/pelmora                           the program
#   share/pelmora/assets/                 its assets with the generated sounds; the program finds
#                                         them from where it is, so the tree can move
#   share/applications/, share/metainfo/  the launcher entry and the software-centre description
#   share/icons/hicolor/*/apps/           the icon, named after the program's id, in every size,
#                                         scalable and symbolic
#   share/man/man6/pelmora.6              the manual page
include(GNUInstallDirs)

# An optimised build installs a stripped program, as `cmake --install --strip` does for the others
# (distributions strip and keep the symbols apart themselves).
if(CMAKE_BUILD_TYPE STREQUAL "Release" OR CMAKE_BUILD_TYPE STREQUAL "MinSizeRel")
  install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
endif()
install(TARGETS pelmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Distributions that keep games apart set the program's and the assets' folders (Debian: games/
# and share/games/pelmora/assets).
set(PELMORA_INSTALL_ASSETS ${CMAKE_INSTALL_DATADIR}/pelmora/assets
    CACHE STRING "Where the game's assets are installed, below the prefix")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${PELMORA_INSTALL_ASSETS})
install(DIRECTORY ${CMAKE_BINARY_DIR}/generated/Sound ${CMAKE_BINARY_DIR}/generated/Icon
        DESTINATION ${PELMORA_INSTALL_ASSETS})

install(FILES ${PROJECT_SOURCE_DIR}/dist/linux/org.pelmora.Pelmora.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/desktop/org.pelmora.Pelmora.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${PELMORA_DESKTOP_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PELMORA_DESKTOP_DIR}/pelmora.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# Where the installed program looks for its assets, from the folder it is in.
file(RELATIVE_PATH pelmora_assets_from_bin ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${PELMORA_INSTALL_ASSETS})
target_compile_definitions(pelmora PRIVATE PELMORA_INSTALLED_ASSETS="${pelmora_assets_from_bin}")
