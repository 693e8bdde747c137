// SPDX-License-Identifier: GPL-3.0-or-later
#include "packaging/program_info/desktop_program_start.h"

#include "packaging/program_info/help_option.h"
#include "packaging/program_info/version_option.h"

#include <csignal>

namespace program_info {

bool startDesktopProgram(int argc, const char* const* argv, std::string_view program,
                         std::string_view usage) {
    if (printVersionWhenAsked(argc, argv, program) || printHelpWhenAsked(argc, argv, usage)) {
        return false;
    }
    std::signal(SIGXFSZ, SIG_IGN);
    return true;
}

} // namespace program_info
