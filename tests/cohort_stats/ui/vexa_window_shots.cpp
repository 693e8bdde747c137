// SPDX-License-Identifier: GPL-3.0-or-later
// Takes pictures of the VEXA window in the steps of a first session, for a person to look at:
// the Info page, a workbook of 300 samples loaded, rows deselected, a row being typed, the help page.
// Usage: vexa_window_shots <folder>
#include "cohort_stats/core/workbook/workbook_writer.h"
#include "cohort_stats/ui/cohort_grid.h"
#include "cohort_stats/ui/cohort_model.h"
#include "cohort_stats/ui/help_form.h"
#include "cohort_stats/ui/main_form.h"
#include "tests/support/scripted_vexa_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// A workbook of 300 samples in four groups, with values spread over the diagram.
QString writeCohort(const QString& folder) {
    const QString path = folder + "/cohort300.xlsx";
    auto writer = cohort::createWorkbookWriter(path.toStdString(), cohort::WorkbookFormat::Xlsx);
    writer->addSheet("Cohort");
    const char* headings[] = {"ID", "GROUP", "ALB (CSF)", "ALB (Ser)", "VEXA (CSF)", "VEXA (Ser)", "SYMBOLS"};
    for (std::uint16_t col = 0; col < 7; ++col) {
        writer->writeText(0, col, headings[col]);
    }
    unsigned seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) / 65536 % 1000 / 1000.0; };
    for (std::uint32_t i = 1; i <= 300; ++i) {
        const double vexaSer = 8 + 10 * next();
        writer->writeText(i, 0, "Lab-" + std::to_string(i));
        writer->writeText(i, 1, "G" + std::to_string(i % 4 + 1));
        writer->writeNumber(i, 2, 80 + 900 * next() * next());
        writer->writeNumber(i, 3, 38 + 10 * next());
        writer->writeNumber(i, 4, vexaSer * (1.5 + 150 * next() * next() * next()) / 1000);
        writer->writeNumber(i, 5, vexaSer);
        writer->writeNumber(i, 6, i % 8);
    }
    writer->save();
    return path;
}

void shoot(QWidget& widget, const QString& path) {
    QApplication::processEvents();
    widget.grab().save(path);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString(argv[1]) : QDir::currentPath();
    ScriptedDialogs dialogs;
    TMainForm form(dialogs, folder.toStdString());
    auto* help = new THelpForm;
    form.FMHelpContainerCreateFMXForm(help);
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form)) {
        std::printf("The window did not become active; the typing picture shows no editor.\n");
    }
    shoot(form, folder + "/1_info.png");

    form.pages().setCurrentIndex(1);
    shoot(form, folder + "/2_start.png");
    dialogs.openName = writeCohort(folder);
    form.LoadExcelBtnClick();
    shoot(form, folder + "/3_loaded.png");

    CohortGrid& grid = form.grid();
    for (int row : {5, 2, 9}) {
        grid.selectionModel()->select(grid.cell(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    form.BitBtn2Click();
    shoot(form, folder + "/4_deactivated.png");

    form.resize(1240, 760);
    grid.setFocus();
    grid.setCurrentIndex(grid.cell(form.model().rowCount() - 1, 1));
    QTest::keyClick(&grid, Qt::Key_Down);
    const QModelIndex cell = grid.cell(form.model().rowCount() - 1, 1);
    grid.edit(cell);
    if (QWidget* editor = QApplication::focusWidget()) {
        QTest::keyClicks(editor, "Typed row");
    }
    shoot(form, folder + "/5_typing.png");

    form.pages().setCurrentWidget(form.findChild<QWidget*>("HelpSheet"));
    shoot(form, folder + "/6_help.png");
    // The real save dialog of the graphic: a name typed, then the PNG type picked.
    QTimer::singleShot(300, [&folder] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            std::printf("No save dialog came up.\n");
            return;
        }
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("mygraphic.bmp");
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        const int png = types->findText("PNG (*.png)");
        types->setCurrentIndex(png);
        emit types->activated(png);
        QApplication::processEvents();
        dialog->grab().save(folder + "/7_save_dialog.png");
        std::printf("Name after picking PNG: %s\n",
                    qPrintable(dialog->findChild<QLineEdit*>("fileNameEdit")->text()));
        dialog->reject();
    });
    WidgetDialogs real;
    real.saveFileName(
        &form, "Save Graphic", {"All (*.bmp *.png)", "BMP (*.bmp)", "PNG (*.png)"},
        [&form](const QString& name, int index) { return form.GraphicTypeChange(name, index); }, false);
    QTimer::singleShot(300, [&folder] {
        QWidget* box = QApplication::activeModalWidget();
        if (box != nullptr) {
            box->grab().save(folder + "/8_message.png");
            box->close();
        }
    });
    real.showMessage(&form, TMainForm::kExtensionMessage);

    // A LibreOffice workbook with two rows that cannot be used: the status bar and the report.
    form.pages().setCurrentIndex(1);
    dialogs.unsavedAnswer = VexaUserDialogs::UnsavedAnswer::Discard;
    dialogs.openName = QStringLiteral(VEXA_GUI_DATA "/lo_cohort.xlsx");
    form.LoadExcelBtnClick();
    shoot(form, folder + "/9_lo_loaded.png");
    QTimer::singleShot(300, [&folder] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->grab().save(folder + "/10_report.png");
            box->close();
        }
    });
    real.showMessage(&form, dialogs.messages.isEmpty() ? QString() : dialogs.messages.last());
    QTimer::singleShot(300, [&folder] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->grab().save(folder + "/11_unsaved.png");
            box->close();
        }
    });
    real.askUnsaved(&form, TMainForm::kUnsavedQuestion);
    QTimer::singleShot(300, [&folder, &form] {
        if (QWidget* menu = QApplication::activePopupWidget()) {
            form.grab().save(folder + "/12_context_menu_window.png");
            menu->grab().save(folder + "/12_context_menu.png");
            menu->close();
        }
    });
    const QPoint inCell = grid.visualRect(grid.cell(1, 1)).center();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, inCell, grid.viewport()->mapToGlobal(inCell));
    QApplication::sendEvent(grid.viewport(), &menuEvent);

    std::printf("%d error boxes, %d messages\n", int(dialogs.errors.size()), int(dialogs.messages.size()));
    for (const QString& error : dialogs.errors.mid(0, 3)) {
        std::printf("%s\n", qPrintable(error));
    }
    return 0;
}
