# Installing OLVEK as a desktop program and packing it as a Debian package.
#
#   cmake --install build --prefix /usr/local   the program, its library, the
#                                               shipped data, the guide and the
#                                               desktop files
#   scripts/package                             the .deb (CPack)
#
# Layout below the prefix:
#   bin/olvek                          the program (finds its library by RPATH)
#   lib/olvek/liborbcore.so.0*         the program's own shared library
#   share/olvek/CometEls_epoch*.txt    the comet element list shipped with it
#   share/olvek/guide/                 the user guide (HTML)
#   share/applications/, share/metainfo/, share/icons/hicolor/
#                                      desktop entry, AppStream data, icons
include(GNUInstallDirs)

# Installing and packing take what is built: they do not build the whole
# tree first (scripts/package builds the program before it packs; the
# package test then never rebuilds anything while other tests run).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(OLVEK_APP_ID org.olvek.olvek)
set(OLVEK_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/olvek)
set(OLVEK_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/olvek)

# Where the program looks for its shipped files: relative to its own folder
# when installed, in the source tree when it runs from this build tree.
file(RELATIVE_PATH OLVEK_BIN_TO_DATA
  ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${OLVEK_INSTALL_DATADIR})
# Only the file that needs them is compiled with them, so the library's
# precompiled header stays usable by every other library.
set_source_files_properties(${PROJECT_SOURCE_DIR}/app/common/shippedfiles.cpp
  TARGET_DIRECTORY olvek_common PROPERTIES COMPILE_DEFINITIONS
  "OLVEK_BIN_TO_DATA=\"${OLVEK_BIN_TO_DATA}\";OLVEK_SOURCE_DIR=\"${PROJECT_SOURCE_DIR}\";OLVEK_BUILD_DIR=\"${PROJECT_BINARY_DIR}\"")

# The program and orbcore. orbcore is private to the program: it goes into
# lib/olvek/ (no link-time name), which the program's RPATH names relative
# to its own folder, so any prefix works.
file(RELATIVE_PATH olvek_bin_to_lib
  ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${OLVEK_INSTALL_LIBDIR})
set_target_properties(olvek PROPERTIES INSTALL_RPATH "$ORIGIN/${olvek_bin_to_lib}")
install(TARGETS olvek RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS orbcore LIBRARY DESTINATION ${OLVEK_INSTALL_LIBDIR} NAMELINK_SKIP)

# The comet element list shipped with the program and the user guide.
file(GLOB olvek_element_lists ${PROJECT_SOURCE_DIR}/data/CometEls_epoch*.txt)
install(FILES ${olvek_element_lists} DESTINATION ${OLVEK_INSTALL_DATADIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/guide/ DESTINATION ${OLVEK_INSTALL_DATADIR}/guide)

# Desktop entry, AppStream metadata and the icon in the hicolor theme.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${OLVEK_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${OLVEK_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/${size}x${size}/${OLVEK_APP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/${OLVEK_APP_ID}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

include(${CMAKE_CURRENT_LIST_DIR}/cpack.cmake)
if(OLVEK_BUILD_TESTS)
  include(${CMAKE_CURRENT_LIST_DIR}/tests.cmake)
endif()
