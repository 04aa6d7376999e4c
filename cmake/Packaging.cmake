# The Debian package: `cpack -G DEB` in the build folder. Its dependencies come
# from the libraries the program links (dpkg-shlibdeps), plus what it needs
# that no link shows: the metric twin of Arial that the bill is laid out with,
# and the libraries it loads only when it needs them (printing, tones), at the
# versions that have every function it calls.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zahlschein)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Lumosoft")
set(CPACK_PACKAGE_CONTACT "Lumosoft <info@lumosoft.ch>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Prints the Swiss QR-bill of one invoice")
set(CPACK_PACKAGE_DESCRIPTION
    "Started by the Lumo business suite with a hand-over file, it writes the bill\nas PDF and prints it on a local or an office print server (CUPS).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, libcups2 (>= 2.0.2), libasound2 (>= 1.0.16)")
# Opening a written PDF goes through xdg-open; without it the PDF is still written.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
