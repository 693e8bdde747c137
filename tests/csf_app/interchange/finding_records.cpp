// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/csf_app/interchange/finding_records.h"

#include "csf_app/calc/example_record.h"
#include "tests/support/example_case_values.h"

namespace interchange::test {

std::vector<FindingRecord> findingRecords() {
    std::vector<FindingRecord> records;
    int n = 0;
    for (const csf::Tbeispiel_record& example : csf::test::exampleCases()) {
        csf::Record r;
        csf::copyExample(example, r);
        records.push_back({"example " + std::to_string(++n), r});
    }
    csf::Record r;
    r.setString("NAME", "M\xC3\xBCller|Eva^B&C~D\\E");
    r.setValue("Geburtsdatum", csf::parseDate("1970-03-04"));
    r.setValue("SAMPLE_DATE", csf::parseDate("2026-11-02"));
    for (const auto& [field, value] :
         std::initializer_list<std::pair<const char*, double>>{{"ALB_C", 220},
                                                               {"ALB_S", 45},
                                                               {"IGG_C", 78},
                                                               {"IGG_S", 12},
                                                               {"IGA_C", 5},
                                                               {"IGA_S", 2.5},
                                                               {"IGM_C", 0.8},
                                                               {"IGM_S", 1.2},
                                                               {"VEXA_C", 12.1},
                                                               {"VEXA_S", 20},
                                                               {"Lactat", 2.1},
                                                               {"MEASLES_QSpec", 20},
                                                               {"RUBELLA_QSpec", 15},
                                                               {"VZV_QSpec", 3},
                                                               {"HSV_QSpec", 9}})
        r.setDouble(csf::FieldName::at(field), value);
    r.setInteger("Cell_Count", 12);
    r.setInteger("TP", 450);
    records.push_back({"dates and antibodies", r});
    return records;
}

} // namespace interchange::test
