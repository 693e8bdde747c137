// XLS (Excel 97-2003) through FreeXL, which reads the whole workbook at opening.
// FreeXL gives Booleans as the numbers 1 and 0 and no formula cells at all.
#include "workbook_limits.h"
#include "readers.h"

#include <freexl.h>

namespace cohort {
namespace {

struct Handle {
    const void* xls = nullptr;
    ~Handle()
    {
        if (xls)
            freexl_close(xls);
    }
};

class XlsCursor : public RowCursor {
public:
    XlsCursor(std::shared_ptr<const Handle> handle, unsigned short sheet, std::string label)
        : handle_(std::move(handle)), sheet_(sheet), label_(std::move(label))
    {
        select();
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_worksheet_dimensions(handle_->xls, &rows, &columns) != FREEXL_OK)
            throw WorkbookError(label_ + ": damaged worksheet");
        rows_ = std::min<std::size_t>(rows, limits::kMaxRows);
        columns_ = columns;
        // Trailing rows without a filled cell are not part of the sheet.
        Row scratch;
        while (rows_ > 0 && (read(rows_ - 1, scratch), scratch.empty()))
            --rows_;
    }

    bool next(Row& row) override
    {
        if (nextIndex_ >= rows_)
            return false;
        select();
        read(nextIndex_++, row);
        return true;
    }

private:
    void select() const
    {
        if (freexl_select_active_worksheet(handle_->xls, sheet_) != FREEXL_OK)
            throw WorkbookError(label_ + ": damaged worksheet");
    }

    void read(std::size_t index, Row& row) const
    {
        row.clear(index, columns_);
        for (unsigned short col = 0; col < columns_; ++col) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(handle_->xls, static_cast<unsigned int>(index), col, &value) !=
                FREEXL_OK)
                continue;
            switch (value.type) {
            case FREEXL_CELL_INT:
                row.set(col, CellKind::Number, std::to_string(value.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                row.set(col, CellKind::Number, formatNumber(value.value.double_value));
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                if (value.value.text_value && *value.value.text_value)
                    row.set(col, CellKind::Text, value.value.text_value);
                break;
            default:
                break;
            }
        }
    }

    std::shared_ptr<const Handle> handle_;
    unsigned short sheet_;
    std::string label_;
    std::size_t rows_ = 0;
    std::size_t columns_ = 0;
    std::size_t nextIndex_ = 0;
};

class XlsWorkbook : public Workbook {
public:
    XlsWorkbook(std::shared_ptr<const Handle> handle, std::string label,
                std::vector<std::string> names)
        : Workbook(std::move(label), std::move(names)), handle_(std::move(handle))
    {
    }

    std::unique_ptr<RowCursor> rows(std::size_t sheet) const override
    {
        if (sheet >= sheetCount())
            throw std::out_of_range("no worksheet " + std::to_string(sheet));
        return std::make_unique<XlsCursor>(handle_, static_cast<unsigned short>(sheet), name());
    }

private:
    std::shared_ptr<const Handle> handle_;
};

}  // namespace

std::unique_ptr<Workbook> openXls(const std::filesystem::path& path, std::string label)
{
    auto handle = std::make_shared<Handle>();
    const int code = freexl_open(path.c_str(), &handle->xls);
    if (code != FREEXL_OK) {
        handle->xls = nullptr;  // FreeXL frees its own handle on failure
        throw WorkbookError(label + ": not a readable Excel 97-2003 workbook (damaged, "
                                    "truncated or encrypted; error " + std::to_string(code) + ")");
    }
    unsigned int info = 0;
    if (freexl_get_info(handle->xls, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
        info == FREEXL_BIFF_OBFUSCATED)
        throw WorkbookError(label + ": the workbook is password-protected");
    unsigned int count = 0;
    if (freexl_get_info(handle->xls, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        throw WorkbookError(label + ": damaged workbook");
    std::vector<std::string> names;
    for (unsigned int i = 0; i < count && i < 65535; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle->xls, static_cast<unsigned short>(i), &name) != FREEXL_OK)
            throw WorkbookError(label + ": damaged workbook");
        names.emplace_back(name ? name : "");
    }
    return std::make_unique<XlsWorkbook>(std::move(handle), std::move(label), std::move(names));
}

}  // namespace cohort
