// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/archive/example_cases.h"

#include "csf_app/archive/record_kind.h"
#include "csf_app/calc/recalculation.h"

namespace csf {

ExampleTable exampleTable() {
    // Fields not given are 0; the comment is a single space in every case.
    // clang-format off
    return {{
        {.W_Name = "Normal CSF Report", .W_Comment = " ", .W_Alter = 60,
         .W_Alb_S = 45, .W_Alb_C = 220, .W_IgA_S = 2.5, .W_IgA_C = 3.1, .W_IgA_Q = 2.1,
         .W_IgG_S = 12, .W_IgG_C = 25, .W_IgM_S = 1.4, .W_IgM_C = 0.5, .W_VEXA_S = 11.0, .W_VEXA_C = 0.1,
         .CCl = 3, .Lactate = 1.5, .MQ = 1.9, .RQ = 2.0, .ZQ = 1.8, .HQ = 1.9, .TP = 380},
        {.W_Name = "Blood CSF Barrier Dysfunction", .W_Comment = " ", .W_Alter = 60,
         .W_Alb_S = 45, .W_Alb_C = 660, .W_IgA_S = 2.5, .W_IgA_C = 4.0,
         .W_IgG_S = 12, .W_IgG_C = 90, .W_IgM_S = 1.4, .W_IgM_C = 0.9, .W_IgM_Q = 2.5, .W_VEXA_S = 20.0, .W_VEXA_C = 0.38,
         .CCl = 4, .Lactate = 1.8, .MQ = 7.1, .RQ = 7.2, .ZQ = 7.0, .HQ = 7.1, .TP = 850},
        {.W_Name = "Bacterial Meningitis", .W_Comment = " ", .W_Alter = 60,
         .W_Alb_S = 45, .W_Alb_C = 660, .W_Alb_Q = 7.6, .W_IgA_S = 2.5, .W_IgA_C = 12.0,
         .W_IgG_S = 12, .W_IgG_C = 90, .W_IgM_S = 1.4, .W_IgM_C = 2.5, .W_VEXA_S = 10.5, .W_VEXA_C = 0.2,
         .CCl = 1500, .Lactate = 4.8, .MQ = 7.3, .RQ = 7.0, .ZQ = 7.0, .HQ = 6.9, .TP = 900},
        {.W_Name = "Inflammatory process (IgA,IgM)", .W_Comment = " ", .W_Alter = 40,
         .W_Alb_S = 45, .W_Alb_C = 300, .W_IgA_S = 2.5, .W_IgA_C = 13.0,
         .W_IgG_S = 12, .W_IgG_C = 45, .W_IgM_S = 1.4, .W_IgM_C = 7.0, .W_VEXA_S = 8.0, .W_VEXA_C = 0.24,
         .CCl = 15, .Lactate = 2.5, .MQ = 4.1, .RQ = 4.1, .ZQ = 4.1, .HQ = 4.1, .Bor_IgG = 8, .Bor_IgM = 25, .TP = 400},
        {.W_Name = "Inflammatory process (MRZ)", .W_Comment = " ", .W_Alter = 50,
         .W_Alb_S = 45, .W_Alb_C = 220, .W_IgA_S = 2.5, .W_IgA_C = 3.1,
         .W_IgG_S = 12, .W_IgG_C = 78, .W_IgM_S = 1.4, .W_IgM_C = 0.5, .W_VEXA_S = 20.0, .W_VEXA_C = 12.1,
         .CCl = 5, .Lactate = 1.8, .MQ = 12.8, .RQ = 17.2, .ZQ = 9.1, .HQ = 2.0, .TP = 300},
    }};
    // clang-format on
}

void init_Examples(ArchiveTable& TblItem, ExampleTable& Bsp_arr, bool& CalcEnabled) {
    CalcEnabled = false;
    try {
        Bsp_arr = exampleTable();
        TblItem.setFiltered(false);
        for (std::int32_t i = 1; i <= 5; ++i) {
            if (TblItem.locate("CSF_ITEM_ID", Value{i})) {
                TblItem.edit();
            } else {
                TblItem.append();
                TblItem.setInteger("CSF_ITEM_ID", i);
            }
            setRecordKind(TblItem, RecordKind::Example);
            TblItem.modify([&](Record& r) {
                copyExample(Bsp_arr[i - 1], r);
                r.setString("BEM_2", " ");
                r.setString("BEM_3", " ");
            });
            TblItem.modify([](Record& r) { recalc_Datensatz(r, true); });
            TblItem.checkBrowseMode();
        }
    } catch (...) {
        TblItem.cancel();
        CalcEnabled = true;
        TblItem.first();
        throw;
    }
    CalcEnabled = true;
    TblItem.first();
}

} // namespace csf
