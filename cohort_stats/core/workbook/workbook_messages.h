// SPDX-License-Identifier: GPL-3.0-or-later
// Messages for workbooks that cannot be read for a reason the user can mend; each names the file.
#pragma once

#include <string>

namespace cohort {

std::string passwordProtectedMessage(const std::string& label);
std::string incompleteFileMessage(const std::string& label);
// "a binary Excel workbook (.xlsb) — save it as .xlsx"
std::string binaryWorkbookMessage(const std::string& label);
// Excel 2.x to 4.0 (BIFF2 to BIFF4), bare or inside a compound file.
std::string oldExcelMessage(const std::string& label);
std::string outOfMemoryMessage(const std::string& label);

} // namespace cohort
