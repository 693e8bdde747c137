// SPDX-License-Identifier: GPL-3.0-or-later
#include "packaging/program_info/version_option.h"

#include "packaging/program_info/program_version.h"

#include <iostream>

namespace program_info {

bool asksFor(int argc, const char* const* argv, std::string_view option) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") {
            return false;
        }
        if (argument == option) {
            return true;
        }
    }
    return false;
}

bool asksForVersion(int argc, const char* const* argv) {
    return asksFor(argc, argv, "--version");
}

std::string versionLine(std::string_view program) {
    return std::string(program) + ' ' + kVersion + '\n';
}

bool printVersionWhenAsked(int argc, const char* const* argv, std::string_view program) {
    if (!asksForVersion(argc, argv)) {
        return false;
    }
    std::cout << versionLine(program) << std::flush;
    return true;
}

} // namespace program_info
