// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/workbook/workbook_messages.h"

namespace cohort {

std::string passwordProtectedMessage(const std::string& label) {
    return label +
           " is protected by a password; open it in your spreadsheet program, remove the password and "
           "save it again";
}

std::string incompleteFileMessage(const std::string& label) {
    return label + " is incomplete: the file was cut off, perhaps while it was copied or downloaded; copy or "
                   "save it again";
}

std::string binaryWorkbookMessage(const std::string& label) {
    return label + ": a binary Excel workbook (.xlsb) \u2014 save it as .xlsx";
}

std::string oldExcelMessage(const std::string& label) {
    return label + ": a workbook of Excel 4.0 or older, which cannot be read; save it again in a newer Excel "
                   "format";
}

std::string outOfMemoryMessage(const std::string& label) {
    return label + ": not enough memory to read the workbook";
}

} // namespace cohort
