# The Debian package (cpack -G DEB in the build folder): the program, its plot module, the
# manual page, the bash completion and the license, installed under /usr. Depends lists the
# shared libraries the program and the module link, as dpkg-shlibdeps (dpkg-dev) finds them.
set(CPACK_PACKAGE_NAME heliovel)
set(CPACK_PACKAGE_VENDOR "HELIOVEL")
set(CPACK_PACKAGE_CONTACT "HELIOVEL maintainers <heliovel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hour-by-hour Earth-Sun Doppler velocity and almanac for a site")
set(CPACK_PACKAGE_DESCRIPTION
    "For an observer's site and a starting date, works through the days hour by hour, printing the\n"
    "day's almanac and the Earth-Sun Doppler velocity, with an optional printed table; 'heliovel scan'\n"
    "and 'heliovel overview' print the same figures for several sites as text, CSV or an SVG plot.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-bsd | cups-client")
set(CPACK_STRIP_FILES OFF)
include(CPack)
