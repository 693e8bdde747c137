// SPDX-License-Identifier: GPL-3.0-or-later
// Walks through the pages of the CSF app as a new user would and saves a picture of each,
// for looking at the layout: shell_tour OUTPUT_DIR (run with XDG_DATA_HOME set to a scratch
// folder; the archive is written there).
#include "csf_app/shell/csf_data_page.h"
#include "csf_app/shell/csf_main_form.h"
#include "csf_app/shell/csf_user_dialogs.h"
#include "csf_app/shell/menu_page.h"
#include "csf_app/shell/number_box.h"
#include "csf_app/shell/rounded_button.h"
#include "csf_app/shell/work_pages.h"

#include "csf_app/archive/archive_location.h"
#include "csf_app/archive/data_module.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <cstdio>

namespace {

class PrintingDialogs : public CsfUserDialogs {
public:
    void showError(QWidget*, const QString& text) override {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
    }
    bool confirm(QWidget*, const QString&) override { return true; }
    UnsavedWorkChoice askUnsavedWork(QWidget*, const UnsavedWorkQuestion&) override {
        return UnsavedWorkChoice::Discard;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: shell_tour OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    PrintingDialogs dialogs;
    csf::Tdm dm(csf::defaultArchivePath());
    TCSFMainForm form(dm, dialogs);
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        std::fprintf(stderr, "the window did not become active; typed values are not committed\n");
    int shot = 0;
    auto snap = [&](const char* name) {
        QApplication::processEvents();
        QTest::qWait(50);
        const QString file =
            QStringLiteral("%1_%2").arg(++shot, 2, 10, QLatin1Char('0')).arg(QString::fromLatin1(name));
        form.grab().save(out.filePath(file + ".png"));
        // On a real display also the whole screen, with the frame the window manager draws.
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            form.screen()->grabWindow(0).save(out.filePath(file + "_screen.png"));
    };
    auto click = [&](const char* name) {
        auto* b = form.findChild<QAbstractButton*>(QString::fromLatin1(name));
        if (!b) {
            std::fprintf(stderr, "no button %s\n", name);
            return;
        }
        b->click();
    };
    auto* workPages = form.findChild<WorkPages*>(QStringLiteral("TabControlWork"));
    auto* menue = form.findChild<QPushButton*>(QStringLiteral("MenueBtn"));
    auto tab = [&](int index) { workPages->setCurrentIndex(index); };
    snap("splash_white");
    form.StartTimerTimer();
    snap("splash_blue");
    for (int i = 0; i < 5; ++i)
        form.StartTimerTimer();
    snap("start");
    click("CornerTutorial");
    snap("tutorial");
    click("CornerButton10");
    snap("disease_menu");
    click("CornerButton33");
    snap("disease_adl_picture");
    form.findChild<QTabWidget*>(QStringLiteral("TCADL"))->setCurrentIndex(0);
    snap("disease_adl_text");
    menue->click();
    menue->click();
    click("CornerButton12");
    snap("introduction");
    menue->click();
    click("CornerButton14");
    snap("basic_menu");
    click("CornerButton7");
    snap("example1_igx");
    tab(0);
    snap("example1_data");
    tab(2);
    snap("example1_vexa");
    tab(3);
    snap("example1_antibodies");
    menue->click();
    click("CornerButton39");
    snap("traps_comments");
    menue->click();
    click("CornerButton19");
    snap("polyspecific");
    menue->click();
    menue->click();
    menue->click();
    click("CornerDiagnostic");
    snap("own_empty");
    CsfDataPage* data = workPages->TabDaten;
    struct Typed {
        const char* box;
        const char* text;
    };
    const Typed typed[] = {{"Alter", "50"},  {"Alb_C", "220"},   {"Alb_S", "45"},  {"IgG_C", "78"},
                           {"IgG_S", "12"},  {"IgA_C", "3.1"},   {"IgA_S", "2.5"}, {"IgM_C", "0.5"},
                           {"IgM_S", "1.4"}, {"VEXA_C", "12.1"}, {"VEXA_S", "20"}};
    auto type = [&](const char* name, const char* text) {
        auto* box = data->findChild<NumberBox*>(QString::fromLatin1(name));
        box->setFocus();
        QApplication::processEvents();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(text));
        data->PName->setFocus();
        QApplication::processEvents();
    };
    for (const Typed& t : typed)
        type(t.box, t.text);
    snap("own_typed");
    type("IgG_C", "20mg");
    snap("own_refused");
    type("Alb_S", "0,03");
    snap("own_low_serum_albumin");
    type("Alb_S", "45");
    tab(1);
    snap("own_igx");
    tab(2);
    snap("own_vexa");
    tab(0);
    data->ArchiveBtn->click();
    menue->click();
    click("CornerArchive");
    snap("archive_igx");
    tab(0);
    snap("archive_data");
    click("HelpButton");
    snap("help");
    menue->click();
    click("CornerReference");
    snap("references");
    menue->click();
    click("CornerBtnEditorial");
    snap("editorial");
    menue->click();
    click("CornerButton47");
    snap("preface");
    return 0;
}
