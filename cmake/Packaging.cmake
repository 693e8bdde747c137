# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package of both programs and both command-line tools, built by `cpack -G DEB` (make
# package). Everything installs under /usr; the runtime dependencies come from dpkg-shlibdeps, plus
# what the programs load at run time without linking it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${CSFLAB_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR ${CSFLAB_VENDOR})
set(CPACK_PACKAGE_CONTACT ${CSFLAB_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "CSF laboratory diagnosis (Spinora3) and cohort statistics (VEXA)")
# One line of the control file each, so at most 79 characters a line (the field indents them by one).
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Spinora3 judges the cerebrospinal fluid of one patient: quotients of albumin,\n"
    "IgG, IgA, IgM and kappa free light chains, their reference limits, antibody\n"
    "indices, the Ig(X) and VEXA Sorelgrams, an archive of records and teaching\n"
    "texts with example cases.\n"
    "VEXA shows the quotients of many samples from Excel, OpenDocument or CSV files\n"
    "in one diagram, for statistics only.\n"
    "spinora3-batch and vexa-batch run the same calculations on the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${CSFLAB_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the window system plugin, the fonts of the
# diagrams and the report (Liberation Sans, DejaVu Sans for the characters Liberation lacks, and the
# windows' proportional font), the TIFF and WebP writers of the image library.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2, fonts-dejavu-core, qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
