// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/csf_app/archive/kill_at_file_change.h"

#include "csf_app/archive/archive_files.h"

#include <csignal>

namespace csf::test {

namespace {

long changesLeft = 0;

void countChange() {
    if (--changesLeft == 0)
        std::raise(SIGKILL);
}

} // namespace

void killAtFileChange(long n) {
    changesLeft = n;
    setFileChangeHook(&countChange);
}

} // namespace csf::test
