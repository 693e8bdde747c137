// SPDX-License-Identifier: GPL-3.0-or-later
// Crash tests of the archive: the process kills itself with SIGKILL at the n-th change of an
// archive file on disk (a write, sync, truncation or deletion), so a test can stop a
// transaction at every point where the files differ.
#pragma once

namespace csf::test {

// Kills this process at change number `n` (counting from 1) of an archive file from now on.
void killAtFileChange(long n);

} // namespace csf::test
