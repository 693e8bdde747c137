// SPDX-License-Identifier: GPL-3.0-or-later
#include "packaging/program_info/desktop_program_start.h"
#include "packaging/program_info/program_version.h"
#include "packaging/program_info/system_folder.h"
#include "packaging/program_info/version_option.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

bool asks(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "program");
    return program_info::asksForVersion(static_cast<int>(arguments.size()), arguments.data());
}

} // namespace

TEST(VersionOption, AskedByVersionAnywhereBeforeTheEndOfOptions) {
    EXPECT_TRUE(asks({"--version"}));
    EXPECT_TRUE(asks({"--export", "out.xlsx", "--version", "in.xlsx"}));
    EXPECT_FALSE(asks({}));
    EXPECT_FALSE(asks({"--help"}));
    EXPECT_FALSE(asks({"-v"}));
    EXPECT_FALSE(asks({"--version=1"}));
    EXPECT_FALSE(asks({"--", "--version"}));
}

TEST(HelpOption, AskedByHelpAnywhereBeforeTheEndOfOptions) {
    struct Case {
        std::vector<const char*> arguments;
        bool asks;
    };
    const Case cases[] = {
        {{"program", "--help"}, true},
        {{"program", "a.xlsx", "--help"}, true},
        {{"program", "--version", "--help"}, true},
        {{"program"}, false},
        {{"program", "-h"}, false},
        {{"program", "--helpful"}, false},
        {{"program", "--", "--help"}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(program_info::asksFor(static_cast<int>(c.arguments.size()), c.arguments.data(), "--help"),
                  c.asks)
            << c.arguments.back();
    }
}

TEST(VersionOption, LineNamesProgramAndProjectVersion) {
    EXPECT_EQ(program_info::versionLine("vexa-batch"),
              std::string("vexa-batch ") + program_info::kVersion + "\n");
    EXPECT_NE(std::string(program_info::kVersion), "");
}

// Either an option is answered on standard output and the program ends, or the process is readied
// for the window with nothing printed.
TEST(DesktopProgramStart, AnswersVersionBeforeHelpOrGoesOnIgnoringFileSizeSignal) {
    const std::string version = program_info::versionLine("VEXA");
    struct Case {
        std::vector<const char*> arguments;
        bool goesOn;
        std::string printed;
    };
    const Case cases[] = {
        {{"VEXA"}, true, ""},
        {{"VEXA", "cohort.xlsx"}, true, ""},
        {{"VEXA", "--", "--help"}, true, ""},
        {{"VEXA", "--help"}, false, "Usage: VEXA\n"},
        {{"VEXA", "cohort.xlsx", "--version"}, false, version},
        {{"VEXA", "--help", "--version"}, false, version},
    };
    for (const Case& c : cases) {
        std::signal(SIGXFSZ, SIG_DFL);
        testing::internal::CaptureStdout();
        const bool goesOn = program_info::startDesktopProgram(static_cast<int>(c.arguments.size()),
                                                              c.arguments.data(), "VEXA", "Usage: VEXA\n");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.arguments.back();
        EXPECT_EQ(goesOn, c.goesOn) << c.arguments.back();
        struct sigaction action {};
        sigaction(SIGXFSZ, nullptr, &action);
        EXPECT_EQ(action.sa_handler == SIG_IGN, c.goesOn) << c.arguments.back();
    }
    std::signal(SIGXFSZ, SIG_DFL);
}

TEST(SystemFolder, UsrAndOptAndWhatLiesInThem) {
    struct Case {
        const char* folder;
        bool system;
    };
    const Case cases[] = {
        {"/usr/bin", true},
        {"/usr", true},
        {"/usr/", true},
        {"/usr/local/bin", true},
        {"/opt/vexa/bin", true},
        {"/usr/bin/../lib", true},
        {"/usr2/bin", false},
        {"/home/lab/build/bin", false},
        {"/usr/../home/lab", false},
        {"/", false},
        {"/tmp/usr/bin", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(program_info::isSystemFolder(c.folder), c.system) << c.folder;
    }
}
