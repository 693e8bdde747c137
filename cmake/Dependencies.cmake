# SPDX-License-Identifier: GPL-3.0-or-later
# Every library the build uses, found once here; scripts/install-deps.sh installs their Debian packages.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Svg Concurrent PrintSupport)
find_package(SQLite3 REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc)
find_package(nlohmann_json 3 REQUIRED)
find_package(Boost 1.74 REQUIRED)

pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0 cairo)
pkg_check_modules(REPORT_GFX REQUIRED IMPORTED_TARGET cairo cairo-pdf pangocairo librsvg-2.0)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(EXPAT REQUIRED IMPORTED_TARGET expat)
pkg_check_modules(ISAL REQUIRED IMPORTED_TARGET libisal)
pkg_check_modules(GSF REQUIRED IMPORTED_TARGET libgsf-1)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)

# Only the tests, benchmarks and fuzz targets use these.
if(BUILD_TESTING)
    find_package(GTest REQUIRED)
    find_package(benchmark REQUIRED)
    find_package(Qt6 REQUIRED COMPONENTS Test)
    pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
    include(GoogleTest)
endif()
if(BUILD_TESTING OR FUZZ)
    pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
endif()
