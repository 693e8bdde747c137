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

QString indexText(const char* name, const std::optional<double>& value, int decimals, bool raised,
                  double cutoff, std::string_view verdict) {
    if (!value)
        return QStringLiteral("%1 –").arg(QString::fromUtf8(name));
    return QStringLiteral("%1 %2 (%3, cut-off %4)")
        .arg(QString::fromUtf8(name), localised(csf::indexText(*value, decimals, cutoff, raised)),
             QString::fromUtf8(verdict.data(), qsizetype(verdict.size())),
             localised(csf::shortestText(cutoff)));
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
        return;
    }
    const std::string_view barrier = csf::barrierGradeName(r->BARRIER);
    const std::string mrz = csf::mrzReactionText(*r);
    // No-break spaces keep each finding's name with its value when the line wraps.
    setText(QStringLiteral("%1    %2    Barrier:\u00a0%3    MRZ\u00a0reaction:\u00a0%4")
                .arg(indexText("Kappa\u00a0index", r->KAPPA_INDEX, 1, r->kappaIndexRaised, r->kappaCutoff,
                               r->kappaIndexRaised ? "raised" : "not raised"),
                     indexText("IgG\u00a0index", r->IGG_INDEX, 2, r->iggIndexRaised, csf::kIggIndexCutoff,
                               csf::iggIndexVerdict(*r)),
                     QString::fromUtf8(barrier.data(), qsizetype(barrier.size())),
                     QString::fromStdString(mrz)));
}
