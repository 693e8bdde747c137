// SPDX-License-Identifier: GPL-3.0-or-later
#include "packaging/program_info/help_option.h"

#include "packaging/program_info/version_option.h"

#include <iostream>

namespace program_info {

bool printHelpWhenAsked(int argc, const char* const* argv, std::string_view usage) {
    if (!asksFor(argc, argv, "--help")) {
        return false;
    }
    std::cout << usage << std::flush;
    return true;
}

} // namespace program_info
