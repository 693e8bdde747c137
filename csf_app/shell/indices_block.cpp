// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/shell/indices_block.h"

#include "csf_app/calc/interpretation.h"
#include "csf_app/calc/report_indices.h"
#include "csf_app/calc/report_numbers.h"
#include "csf_app/shell/csf_data_page.h"

#include <QBoxLayout>
#include <QLocale>

namespace {

// A number written as the report writes it, shown with the decimal separator of the user's locale,
// so that window and report give the same digits.
QString localised(const std::string& pointText) {
    return QString::fromStdString(pointText).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// One finding kept on one line: the line breaks only between findings.
QString unbroken(QString finding) {
    return finding.replace(QLatin1Char(' '), QChar(0x00A0));
}

// "IgG index 0,70 (the curve decides, cut-off 0,7)"; a dash without an index.
QString indexText(const char* name, const std::string& value, double cutoff, std::string_view verdict) {
    if (value.empty())
        return unbroken(QStringLiteral("%1 –").arg(QString::fromUtf8(name)));
    return unbroken(QStringLiteral("%1 %2 (%3, cut-off %4)")
                        .arg(QString::fromUtf8(name), localised(value), fromView(verdict),
                             localised(csf::shortestText(cutoff))));
}

// "Barrier: normal", and without an age the limit it was graded at: "Barrier: normal (no age:
// adult limit 8)".
QString barrierText(const csf::ReportIndices& r) {
    QString text = QStringLiteral("Barrier: %1").arg(fromView(csf::barrierGradeName(r.BARRIER)));
    if (!r.ageGiven && r.BARRIER != csf::BarrierGrade::NotAssessed)
        text += QStringLiteral(" (no age: adult limit %1)").arg(localised(csf::shortestText(r.albAgeLimit)));
    return unbroken(text);
}

} // namespace

IndicesBlock::IndicesBlock(CsfDataPage* dataPage) : QLabel(dataPage) {
    setObjectName(QStringLiteral("IndicesBlock"));
    setContentsMargins(8, 2, 8, 2);
    setWordWrap(true);
    if (auto* outer = qobject_cast<QBoxLayout*>(dataPage->layout()))
        outer->insertWidget(outer->count() - 1, this);
}

void IndicesBlock::showIndices(const csf::ReportIndices* r) {
    if (!r) {
        clear();
        setAccessibleDescription(QString());
        return;
    }
    // No-break spaces inside each finding: the line wraps only between findings.
    const std::string kappa = r->KAPPA_INDEX
                                  ? csf::indexText(*r->KAPPA_INDEX, 1, r->kappaCutoff, r->kappaIndexRaised)
                                  : std::string();
    setText(QStringList{
        indexText("Kappa index", kappa, r->kappaCutoff, r->kappaIndexRaised ? "raised" : "not raised"),
        indexText("IgG index", csf::iggIndexText(*r), csf::kIggIndexCutoff, csf::iggIndexVerdict(*r)),
        barrierText(*r),
        unbroken(QStringLiteral("MRZ reaction: %1").arg(QString::fromStdString(csf::mrzReactionText(*r))))}
                .join(QStringLiteral("    ")));
    // The reader says the name ("Findings") and this: the line itself, with plain spaces.
    setAccessibleDescription(text().replace(QChar(0x00a0), QLatin1Char(' ')).simplified());
}
