// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/archive/archive_startup.h"

#include "csf_app/archive/record_kind.h"

#include <exception>
#include <string>

namespace csf {

void startArchive(ArchiveTable& TblItem, ExampleTable& Bsp_arr, bool& CalcEnabled, RecordNumbers& numbers) {
    std::exception_ptr error;
    TblItem.setFiltered(false);
    try {
        init_Examples(TblItem, Bsp_arr, CalcEnabled);
    } catch (...) {
        error = std::current_exception();
    }
    numbers.setFrom(TblItem);
    TblItem.setFiltered(false);
    TblItem.setFilterText(std::string(viewFilter(RecordKind::Archive)));
    if (error)
        std::rethrow_exception(error);
}

} // namespace csf
