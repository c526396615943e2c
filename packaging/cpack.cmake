# The Debian package: `cpack -G DEB` in the build tree (scripts/package).
# Its runtime dependencies are found by dpkg-shlibdeps from the libraries the
# program links, by their Debian package names.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME olvek)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The OLVEK developers")
set(CPACK_PACKAGE_CONTACT "The OLVEK developers <olvek@olvek.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reduce, plan and study comet observations")
set(CPACK_PACKAGE_DESCRIPTION
  "OLVEK is a desktop program for comet observers. It reduces visual and CCD\n"
  "comet observations into ICQ records (with Afrho for CCD work), plans when\n"
  "and where to look, and studies comet light curves downloaded from COBS and\n"
  "the Minor Planet Center. A recent comet element list and a user guide come\n"
  "with it.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # olvek_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the linked libraries: Qt's X11/Wayland platform plugins, which Qt
# loads at run time (libqt6gui6 only recommends them), and the certificate
# authorities that HTTPS downloads are verified with (a minimal Debian lacks
# them).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, ca-certificates")
# Help > User Guide hands the guide to the desktop's browser through xdg-open.
# "Solve" in the CCD window runs astrometry.net's solve-field with the Tycho-2
# index files (fields of 1 degree and more; 09 and 08 add 30' to 1 degree, 07
# 22' to 30'); without them only "Solve" says what to install.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, astrometry.net, astrometry-data-tycho2-10-19")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS
  "astrometry-data-tycho2-09, astrometry-data-tycho2-08, astrometry-data-tycho2-07")
include(CPack)
