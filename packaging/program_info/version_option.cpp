#include "version_option.h"

#include "program_version.h"

#include <iostream>

namespace program_info {

bool asksForVersion(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") {
            return false;
        }
        if (argument == "--version") {
            return true;
        }
    }
    return false;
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
