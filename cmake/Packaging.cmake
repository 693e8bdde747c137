# The Debian package of both programs and both command-line tools, built by `cpack -G DEB` (make
# package). Everything installs under /usr; the runtime dependencies come from dpkg-shlibdeps, plus
# what the programs load at run time without linking it.
set(CPACK_GENERATOR DEB)
string(TOLOWER ${PROJECT_NAME} CPACK_PACKAGE_NAME)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Spinora3 and VEXA developers")
set(CPACK_PACKAGE_CONTACT "Spinora3 and VEXA developers <packaging@csflab.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "CSF laboratory diagnosis (Spinora3) and cohort statistics (VEXA)")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Spinora3 judges the cerebrospinal fluid of one patient: quotients of albumin, IgG, IgA, IgM and "
    "kappa free light chains, their reference limits, antibody indices, the Ig(X) and VEXA Sorelgrams, "
    "an archive of records and teaching texts with example cases.\n"
    "VEXA shows the quotients of many samples from Excel, OpenDocument or CSV files in one diagram, "
    "for statistics only.\n"
    "spinora3-batch and vexa-batch run the same calculations on the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${CSFLAB_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the window system plugin, the font of the
# diagrams, the TIFF and WebP writers of the image library.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2, qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
