// The compact line of report indices under the values of the CSF Data page: kappa and IgG
// index, barrier grade and MRZ reaction of the current record. It follows the record when a
// box is left, the navigator moves or the page is shown again.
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
