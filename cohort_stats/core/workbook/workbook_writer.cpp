#include "workbook_writer.h"

#include "ascii_case.h"
#include "writers.h"

namespace cohort {

std::optional<WorkbookFormat> formatForExtension(const std::filesystem::path& path) {
    const std::string extension = ascii::lowerCase(path.extension().string());
    if (extension == ".xlsx")
        return WorkbookFormat::Xlsx;
    if (extension == ".xls")
        return WorkbookFormat::Xls;
    return std::nullopt;
}

std::unique_ptr<WorkbookWriter> createWorkbookWriter(const std::filesystem::path& path,
                                                     WorkbookFormat format) {
    return format == WorkbookFormat::Xlsx ? createXlsxWriter(path) : createXlsWriter(path);
}

} // namespace cohort
