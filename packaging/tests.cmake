# Tests of the installation, the Debian package and the desktop files. A test
# that needs a tool this machine lacks is reported as skipped (exit code 77).
set(olvek_pkg_tests ${CMAKE_CURRENT_LIST_DIR}/tests)

add_test(NAME packaging.install
  COMMAND ${olvek_pkg_tests}/check-install ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
add_test(NAME packaging.deb COMMAND ${olvek_pkg_tests}/check-deb ${PROJECT_BINARY_DIR})
add_test(NAME packaging.desktop_file_validate
  COMMAND ${olvek_pkg_tests}/run-if-installed desktop-file-validate
    ${CMAKE_CURRENT_LIST_DIR}/${OLVEK_APP_ID}.desktop)
add_test(NAME packaging.appstream_validate
  COMMAND ${olvek_pkg_tests}/run-if-installed appstreamcli validate --strict --no-net
    ${CMAKE_CURRENT_LIST_DIR}/${OLVEK_APP_ID}.metainfo.xml)
set_tests_properties(packaging.install packaging.deb packaging.desktop_file_validate
  packaging.appstream_validate PROPERTIES SKIP_RETURN_CODE 77)
# Both install the whole build tree: one after the other, not beside each other.
set_tests_properties(packaging.install packaging.deb PROPERTIES RESOURCE_LOCK olvek_install)
