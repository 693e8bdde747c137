// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/tools/spinora3_batch/batch_run.h"
#include "tests/support/temp_folder.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace batch_test {

namespace fs = std::filesystem;

namespace {

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

} // namespace

const fs::path& scratchDir() {
    static const test_support::TempFolder folder;
    return folder.path();
}

fs::path scratchFile(const std::string& name) {
    const fs::path path = scratchDir() / name;
    fs::remove(path);
    return path;
}

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

RunResult run(const std::vector<std::string>& args, const std::string& stdinFile) {
    const fs::path out = scratchFile("stdout"), err = scratchFile("stderr");
    std::string command = quoted(SPINORA3_BATCH);
    for (const std::string& a : args)
        command += " " + quoted(a);
    command += " <" + quoted(stdinFile) + " >" + quoted(out.string()) + " 2>" + quoted(err.string());
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
}

} // namespace batch_test
