#include "import_progress.h"

#include "sheet_import.h"
#include "workbook/workbook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>

#include <memory>

namespace {

// Reading a row is fast: the dialog is looked after every so many rows.
constexpr std::size_t kRowsBetweenUpdates = 256;
constexpr qint64 kShowAfterMs = 1000;

class ImportProgress {
public:
    explicit ImportProgress(QWidget* parent) : parent_(parent) { clock_.start(); }

    void setFile(const QString& file) { file_ = file; }

    // Counts a row; answers false once the person has stopped the import.
    bool step() {
        if (++rows_ % kRowsBetweenUpdates != 0) {
            return !stopped();
        }
        if (!dialog_ && clock_.elapsed() >= kShowAfterMs) {
            dialog_ = std::make_unique<QProgressDialog>(QString(), QObject::tr("Cancel"), 0, 0, parent_);
            dialog_->setWindowTitle(QObject::tr("load Excelfile "));
            dialog_->setWindowModality(Qt::WindowModal);
            dialog_->setMinimumDuration(0);
            dialog_->show();
        }
        if (dialog_) {
            dialog_->setLabelText(QObject::tr("%1\n%2 rows read").arg(file_).arg(rows_));
            QCoreApplication::processEvents();
        }
        return !stopped();
    }

    bool stopped() const { return dialog_ && dialog_->wasCanceled(); }

private:
    QWidget* parent_;
    QElapsedTimer clock_;
    QString file_;
    std::size_t rows_ = 0;
    std::unique_ptr<QProgressDialog> dialog_;
};

// A worksheet's rows, ending early when the person stops the import.
class ProgressCursor : public cohort::RowCursor {
public:
    ProgressCursor(cohort::RowCursor& rows, ImportProgress& progress) : rows_(rows), progress_(progress) {}
    bool next(cohort::Row& row) override { return progress_.step() && rows_.next(row); }

private:
    cohort::RowCursor& rows_;
    ImportProgress& progress_;
};

}  // namespace

bool importFiles(const QStringList& files, cohort::ExcelMemTable& table, QWidget* parent) {
    ImportProgress progress(parent);
    for (const QString& file : files) {
        progress.setFile(file);
        const auto workbook = cohort::openWorkbook(std::filesystem::path(file.toStdString()));
        for (std::size_t sheet = 0; sheet < workbook->sheetCount() && !progress.stopped(); ++sheet) {
            const auto rows = workbook->rows(sheet);
            ProgressCursor cursor(*rows, progress);
            cohort::importSheet(cursor, table, workbook->sheetNames()[sheet]);
        }
        if (progress.stopped()) {
            return false;
        }
    }
    return true;
}
