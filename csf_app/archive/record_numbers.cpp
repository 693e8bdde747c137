#include "record_numbers.h"

#include <algorithm>

namespace csf {

void RecordNumbers::set_from(const ArchiveTable& table) {
    LastID = 99;
    for (const Record& r : table.records())
        LastID = std::max(LastID, r.asInteger("CSF_ITEM_ID"));
}

} // namespace csf
