// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/shell/import_preview_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

QString fieldName(csf::FieldName field) {
    return qs(csf::tblItemFields()[field.index()].name);
}

// A value as the person reads it in this locale; "(empty)" for none.
QString valueText(const csf::Value& value) {
    if (const auto* d = std::get_if<double>(&value))
        return QLocale().toString(*d, 'g', 12);
    if (const auto* i = std::get_if<std::int32_t>(&value))
        return QLocale().toString(*i);
    return QObject::tr("(empty)");
}

QTableWidget* table(const QString& name, const QStringList& headings, int rows, QWidget* parent) {
    auto* t = new QTableWidget(rows, static_cast<int>(headings.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(headings);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

void put(QTableWidget* t, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c)
        t->setItem(row, c, new QTableWidgetItem(cells[c]));
}

QString patientLine(const interchange::ImportPlan& plan) {
    const interchange::LabMessage& m = plan.message;
    QString name = qs(m.familyName);
    if (!m.givenName.empty())
        name += (name.isEmpty() ? QString() : QStringLiteral(", ")) + qs(m.givenName);
    const auto date = [](const std::optional<csf::Date>& d) {
        return d ? qs(csf::formatDate(*d)) : QObject::tr("not given");
    };
    return QObject::tr("%1 message. Patient ID: %2   Name: %3   Born: %4   Sampled: %5")
        .arg(qs(m.format), m.patientId.empty() ? QObject::tr("not given") : qs(m.patientId),
             name.isEmpty() ? QObject::tr("not given") : name, date(m.birthDate), date(m.samplingDate));
}

} // namespace

ImportPreviewDialog::ImportPreviewDialog(const interchange::ImportPlan& plan,
                                         const interchange::ShownComparison& comparison, QWidget* parent)
    : QDialog(parent), CompareTable(nullptr) {
    setObjectName(QStringLiteral("ImportPreviewDialog"));
    setWindowTitle(tr("Import results"));
    auto* layout = new QVBoxLayout(this);
    auto* patient = new QLabel(patientLine(plan), this);
    patient->setObjectName(QStringLiteral("PatientLine"));
    patient->setWordWrap(true);
    layout->addWidget(patient);

    const bool same = comparison.match == interchange::ShownMatch::SameSample;
    auto* what =
        new QLabel(same ? tr("This message is for the patient and sample shown. Old and new values:")
                        : tr("The values open as a new patient in \"Own interpretations\"; nothing is "
                             "stored until you save it to the archive."),
                   this);
    what->setWordWrap(true);
    layout->addWidget(what);
    if (same) {
        CompareTable = table(QStringLiteral("CompareTable"), {tr("Field"), tr("Shown"), tr("New")},
                             static_cast<int>(comparison.changes.size()), this);
        for (std::size_t i = 0; i < comparison.changes.size(); ++i) {
            const interchange::FieldChange& c = comparison.changes[i];
            put(CompareTable, static_cast<int>(i),
                {fieldName(c.field), valueText(c.shown), valueText(c.incoming)});
        }
        layout->addWidget(CompareTable);
    }

    layout->addWidget(new QLabel(tr("Taken: %1").arg(plan.taken.size()), this));
    TakenTable = table(QStringLiteral("TakenTable"),
                       {tr("Field"), tr("Result"), tr("Given"), tr("Taken"), tr("Matched by")},
                       static_cast<int>(plan.taken.size()), this);
    for (std::size_t i = 0; i < plan.taken.size(); ++i) {
        const interchange::TakenValue& t = plan.taken[i];
        const QString taken = QLocale().toString(t.value, 'g', 12) + QStringLiteral(" ") + qs(t.unit) +
                              (t.converted ? tr(" (converted)") : QString());
        put(TakenTable, static_cast<int>(i), {fieldName(t.field), qs(t.text), qs(t.given), taken, qs(t.how)});
    }
    layout->addWidget(TakenTable, 2);

    layout->addWidget(new QLabel(tr("Refused: %1").arg(plan.refused.size()), this));
    RefusedTable = table(QStringLiteral("RefusedTable"), {tr("Where"), tr("Given"), tr("Reason")},
                         static_cast<int>(plan.refused.size()), this);
    for (std::size_t i = 0; i < plan.refused.size(); ++i) {
        const interchange::RefusedValue& r = plan.refused[i];
        put(RefusedTable, static_cast<int>(i), {qs(r.where), qs(r.given), qs(r.reason)});
    }
    layout->addWidget(RefusedTable, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons->addButton(same ? tr("Take the new values") : tr("Open as new patient"),
                                         QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("AcceptImport"));
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    for (QTableWidget* t : {TakenTable, RefusedTable}) {
        t->resizeColumnsToContents();
        t->resizeRowsToContents();
    }
    resize(1000, 640);
}
