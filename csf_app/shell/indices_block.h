// The compact line of report indices under the values of the CSF Data page: kappa and IgG
// index, barrier grade and MRZ reaction of the current record. The window refreshes it whenever
// it shows the record; it refreshes itself when the page is shown again (the cut-off may have
// changed in the report settings).
#pragma once

#include <QLabel>

namespace csf {
class ArchiveTable;
}
class CsfDataPage;

class IndicesBlock : public QLabel {
    Q_OBJECT
public:
    // Places itself above the row of the data page's navigator and "Save to Archive".
    IndicesBlock(csf::ArchiveTable& table, CsfDataPage* dataPage);

    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    csf::ArchiveTable& table_;
};
