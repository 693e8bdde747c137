// SPDX-License-Identifier: GPL-3.0-or-later
// Records whose findings the interchange tests send: the five example cases, and a record with
// dates, antibody quotients and a patient label made of every HL7 delimiter.
#pragma once

#include "csf_app/calc/record.h"

#include <string>
#include <vector>

namespace interchange::test {

struct FindingRecord {
    std::string name; // for test messages
    csf::Record record;
};

std::vector<FindingRecord> findingRecords();

} // namespace interchange::test
