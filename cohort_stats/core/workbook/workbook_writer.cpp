#include "workbook_writer.h"

#include "writers.h"

#include <algorithm>

namespace cohort {

std::optional<WorkbookFormat> formatForExtension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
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
