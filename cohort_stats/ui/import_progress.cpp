#include "import_progress.h"

#include "sheet_import.h"
#include "workbook/workbook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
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
            dialog_ = createImportProgressDialog(parent_);
            dialog_->show();
        }
        if (dialog_) {
            dialog_->setLabelText(importProgressLabel(file_, rows_));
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

} // namespace

ImportOutcome importFiles(const QStringList& files, cohort::ExcelMemTable& table, QWidget* parent) {
    ImportProgress progress(parent);
    ImportOutcome outcome;
    for (const QString& file : files) {
        progress.setFile(file);
        const auto workbook = cohort::openWorkbook(std::filesystem::path(file.toStdString()));
        cohort::LoadedFile& loaded = outcome.files.emplace_back();
        loaded.name = QFileInfo(file).fileName().toStdString();
        for (std::size_t sheet = 0; sheet < workbook->sheetCount() && !progress.stopped(); ++sheet) {
            const auto rows = workbook->rows(sheet);
            ProgressCursor cursor(*rows, progress);
            loaded.sheets.push_back(cohort::importSheet(cursor, table, workbook->sheetNames()[sheet]));
        }
        if (progress.stopped()) {
            outcome.stopped = true;
            break;
        }
    }
    return outcome;
}

QString importProgressLabel(const QString& file, std::size_t rows) {
    return QObject::tr("%1\n%2 rows read").arg(file, QString::number(rows));
}

std::unique_ptr<QProgressDialog> createImportProgressDialog(QWidget* parent) {
    auto dialog = std::make_unique<QProgressDialog>(QString(), QObject::tr("Cancel"), 0, 0, parent);
    auto* label = new QLabel(dialog.get());
    label->setTextFormat(Qt::PlainText);
    dialog->setLabel(label);
    dialog->setWindowTitle(QObject::tr("load Excelfile "));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(0);
    return dialog;
}
