// SPDX-License-Identifier: GPL-3.0-or-later
// A SQLite file layer for crash tests: it passes everything to the default one and kills the
// process with SIGKILL at the n-th change of a file on disk (a write, sync, truncation or
// deletion), so a test can stop a transaction at every point where the files differ.
#pragma once

namespace csf::test {

// Makes this layer SQLite's default for connections opened from now on in this process, to
// kill it at change number `n` (counting from 1).
void killAtFileChange(long n);

} // namespace csf::test
