#include "indices_block.h"

#include "archive_table.h"
#include "csf_data_page.h"
#include "report_indices.h"
#include "report_settings.h"

#include <QBoxLayout>
#include <QLocale>

namespace {

// A number as the person reads the boxes: in the user's locale.
QString number(double value, int decimals) {
    return QLocale().toString(value, 'f', decimals);
}

QString indexText(const char* name, const std::optional<double>& value, int decimals, bool raised,
                  double cutoff) {
    if (!value)
        return QStringLiteral("%1 –").arg(QLatin1String(name));
    return QStringLiteral("%1 %2 (%3, cut-off %4)")
        .arg(QLatin1String(name), number(*value, decimals),
             raised ? QStringLiteral("raised") : QStringLiteral("not raised"), number(cutoff, 1));
}

} // namespace

IndicesBlock::IndicesBlock(csf::ArchiveTable& table, CsfDataPage* dataPage)
    : QLabel(dataPage), table_(table) {
    setObjectName(QStringLiteral("IndicesBlock"));
    setContentsMargins(8, 2, 8, 2);
    setWordWrap(true);
    if (auto* outer = qobject_cast<QBoxLayout*>(dataPage->layout()))
        outer->insertWidget(outer->count() - 1, this);
}

void IndicesBlock::refresh() {
    const csf::Record* record = table_.current();
    if (!record) {
        clear();
        return;
    }
    const csf::ReportIndices r = csf::reportIndices(*record, readReportSettings().kappaCutoff);
    const QString barrier = QString::fromUtf8(csf::barrierGradeName(r.BARRIER).data(),
                                              static_cast<int>(csf::barrierGradeName(r.BARRIER).size()));
    setText(QStringLiteral("%1    %2    Barrier: %3    MRZ reaction: %4")
                .arg(indexText("Kappa index", r.KAPPA_INDEX, 1, r.kappaIndexRaised, r.kappaCutoff),
                     indexText("IgG index", r.IGG_INDEX, 2, r.iggIndexRaised, csf::kIggIndexCutoff), barrier,
                     r.MRZ_REACTION ? QStringLiteral("positive") : QStringLiteral("negative")));
}

void IndicesBlock::showEvent(QShowEvent* event) {
    refresh();
    QLabel::showEvent(event);
}
