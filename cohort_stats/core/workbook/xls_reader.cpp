// XLS (Excel 97-2003) through FreeXL. FreeXL reads the whole workbook at opening and
// trusts the lengths stored in the file, so damaged files can make it read out of
// bounds. It therefore runs in a child process that sends the cells through a pipe:
// a crash or a hang there becomes a clear error here.
// FreeXL gives Booleans as the numbers 1 and 0 and no formula cells at all.
#include "readers.h"
#include "workbook_limits.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <freexl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cohort {
namespace {

constexpr int kTimeoutMs = 60000;

struct XlsCell {
    std::uint16_t col;
    CellKind kind;
    std::string text;
};

struct XlsSheet {
    std::string name;
    std::size_t width = 0;
    std::vector<std::pair<std::size_t, std::vector<XlsCell>>> rows; // filled rows only, in order
};

// The child's message: a status byte (0 = cells follow, else an error text follows),
// then per sheet its name, width, and rows of cells; lengths as 32-bit numbers.
class Message {
public:
    explicit Message(int fd) : fd_(fd) {}
    void number(std::uint32_t v) { bytes(reinterpret_cast<const char*>(&v), sizeof v); }
    void text(std::string_view t) {
        number(static_cast<std::uint32_t>(t.size()));
        bytes(t.data(), t.size());
    }
    void flush() {
        for (std::size_t done = 0; done < buffer_.size();) {
            const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
            if (n <= 0)
                _exit(3);
            done += static_cast<std::size_t>(n);
        }
        buffer_.clear();
    }
    void bytes(const char* data, std::size_t size) {
        buffer_.append(data, size);
        if (buffer_.size() > (1 << 16))
            flush();
    }

private:
    int fd_;
    std::string buffer_;
};

// Runs in the child: reads the workbook with FreeXL and writes it to fd.
void readInChild(const char* path, int fd) {
    Message out(fd);
    const void* xls = nullptr;
    auto fail = [&](const std::string& reason) {
        out.number(1);
        out.text(reason);
        out.flush();
        _exit(0);
    };
    if (freexl_open(path, &xls) != FREEXL_OK)
        fail("not a readable Excel 97-2003 workbook (damaged, truncated or encrypted)");
    unsigned int info = 0;
    if (freexl_get_info(xls, FREEXL_BIFF_PASSWORD, &info) != FREEXL_OK)
        fail("damaged workbook");
    if (info == FREEXL_BIFF_OBFUSCATED)
        fail("the workbook is password-protected");
    unsigned int count = 0;
    if (freexl_get_info(xls, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        fail("damaged workbook");
    count = std::min(count, 65535u);
    out.number(0);
    out.number(count);
    for (unsigned short sheet = 0; sheet < count; ++sheet) {
        const char* name = nullptr;
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_get_worksheet_name(xls, sheet, &name) != FREEXL_OK ||
            freexl_select_active_worksheet(xls, sheet) != FREEXL_OK ||
            freexl_worksheet_dimensions(xls, &rows, &columns) != FREEXL_OK)
            fail("damaged worksheet");
        out.text(name ? name : "");
        out.number(std::min<unsigned int>(rows, limits::kMaxRows));
        out.number(columns);
        for (unsigned int row = 0; row < rows && row < limits::kMaxRows; ++row) {
            for (unsigned short col = 0; col < columns; ++col) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(xls, row, col, &value) != FREEXL_OK)
                    continue;
                std::string text;
                CellKind kind = CellKind::Number;
                switch (value.type) {
                case FREEXL_CELL_INT:
                    text = std::to_string(value.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    text = formatNumber(value.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    kind = CellKind::Text;
                    text = value.value.text_value ? value.value.text_value : "";
                    text.resize(std::min(text.size(), limits::kMaxCellBytes));
                    break;
                default:
                    continue;
                }
                if (text.empty())
                    continue;
                out.number(row);
                out.number(col);
                out.number(static_cast<std::uint32_t>(kind));
                out.text(text);
            }
        }
        out.number(UINT32_MAX); // end of the sheet's cells
    }
    out.flush();
    freexl_close(xls);
    _exit(0);
}

// Reads the child's message from fd until it closes, within the time limit.
std::string receive(int fd, pid_t child, const std::string& label) {
    std::string data;
    char chunk[65536];
    while (true) {
        pollfd wait{fd, POLLIN, 0};
        const int ready = poll(&wait, 1, kTimeoutMs);
        if (ready == 0) {
            kill(child, SIGKILL);
            throw WorkbookError(label + ": reading the workbook took too long");
        }
        const ssize_t n = ready < 0 ? -1 : ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return data;
        if (data.size() > limits::kMaxHeldPartBytes) {
            kill(child, SIGKILL);
            throw WorkbookError(label + ": the workbook is implausibly large");
        }
        data.append(chunk, static_cast<std::size_t>(n));
    }
}

// Takes the child's message apart.
class Reader {
public:
    Reader(std::string_view data, const std::string& label) : data_(data), label_(label) {}
    std::uint32_t number() {
        std::uint32_t v;
        std::memcpy(&v, take(sizeof v).data(), sizeof v);
        return v;
    }
    std::string text() { return std::string(take(number())); }

private:
    std::string_view take(std::size_t n) {
        if (n > data_.size())
            throw WorkbookError(label_ + ": the workbook could not be read (the reader stopped)");
        const auto part = data_.substr(0, n);
        data_.remove_prefix(n);
        return part;
    }
    std::string_view data_;
    const std::string& label_;
};

std::vector<XlsSheet> readIsolated(const std::filesystem::path& path, const std::string& label) {
    int fds[2];
    if (pipe(fds) != 0)
        throw WorkbookError(label + ": cannot be read (no pipe)");
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        throw WorkbookError(label + ": cannot be read (no process)");
    }
    if (child == 0) {
        close(fds[0]);
        try {
            readInChild(path.c_str(), fds[1]);
        } catch (...) {
        }
        _exit(4); // never return into the caller's code in the child
    }
    close(fds[1]);
    std::string data;
    try {
        data = receive(fds[0], child, label);
    } catch (...) {
        close(fds[0]);
        waitpid(child, nullptr, 0);
        throw;
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw WorkbookError(label + ": not a readable Excel 97-2003 workbook (damaged)");

    Reader in(data, label);
    if (in.number() != 0)
        throw WorkbookError(label + ": " + in.text());
    std::vector<XlsSheet> sheets(in.number());
    for (XlsSheet& sheet : sheets) {
        sheet.name = in.text();
        in.number(); // row count; the filled rows follow
        sheet.width = in.number();
        for (std::uint32_t row; (row = in.number()) != UINT32_MAX;) {
            const auto col = static_cast<std::uint16_t>(in.number());
            const auto kind = static_cast<CellKind>(in.number());
            if (sheet.rows.empty() || sheet.rows.back().first != row)
                sheet.rows.push_back({row, {}});
            sheet.rows.back().second.push_back({col, kind, in.text()});
        }
    }
    return sheets;
}

class XlsCursor : public RowCursor {
public:
    explicit XlsCursor(std::shared_ptr<const std::vector<XlsSheet>> sheets, std::size_t sheet)
        : sheets_(std::move(sheets)), sheet_(sheets_->at(sheet)) {}

    bool next(Row& row) override {
        if (filled_ >= sheet_.rows.size())
            return false;
        const auto& [index, cells] = sheet_.rows[filled_];
        row.clear(nextIndex_, sheet_.width);
        if (index == nextIndex_) {
            for (const XlsCell& cell : cells)
                row.set(cell.col, cell.kind, cell.text);
            ++filled_;
        }
        ++nextIndex_;
        return true;
    }

private:
    std::shared_ptr<const std::vector<XlsSheet>> sheets_;
    const XlsSheet& sheet_;
    std::size_t filled_ = 0;
    std::size_t nextIndex_ = 0;
};

class XlsWorkbook : public Workbook {
public:
    XlsWorkbook(std::string label, std::vector<std::string> names, std::vector<XlsSheet> sheets)
        : Workbook(std::move(label), std::move(names)),
          sheets_(std::make_shared<const std::vector<XlsSheet>>(std::move(sheets))) {}

    std::unique_ptr<RowCursor> rows(std::size_t sheet) const override {
        return std::make_unique<XlsCursor>(sheets_, sheet);
    }

private:
    std::shared_ptr<const std::vector<XlsSheet>> sheets_;
};

} // namespace

std::unique_ptr<Workbook> openXls(const std::filesystem::path& path, std::string label) {
    std::vector<XlsSheet> sheets = readIsolated(path, label);
    std::vector<std::string> names;
    for (const XlsSheet& sheet : sheets)
        names.push_back(sheet.name);
    return std::make_unique<XlsWorkbook>(std::move(label), std::move(names), std::move(sheets));
}

} // namespace cohort
