// SPDX-License-Identifier: GPL-3.0-or-later
// The work pages with their tabs at the bottom: "CSF Data", "Ig(X) Sorelgram",
// "VEXA-Sorelgram", "Antibody Index" and "Comments".
#pragma once

#include "csf_app/pages/csf_pages.h"
#include "csf_app/shell/antibody_page.h"

#include <QTabWidget>
#include <optional>

class CsfDataPage;
class QLabel;
class SvgView;
class TextPager;

class WorkPages : public QTabWidget {
    Q_OBJECT
public:
    WorkPages(const std::vector<AntibodyPage::RowSpec>& antibodyRows, QWidget* parent = nullptr);

    QWidget* page(csf::WorkPage which) const;
    // The work page of a tab index; nothing for an index without a tab.
    std::optional<csf::WorkPage> pageAt(int index) const;

    CsfDataPage* TabDaten;
    QWidget* TabGraphic;
    QWidget* TabVEXA;
    AntibodyPage* TabAntibodyIndex;
    QWidget* TabComments;

    SvgView* CSFImage;
    SvgView* VeXAImage;
    // The record shown on each diagram page: its number and the patient's name.
    QLabel* IgXRecordLine;
    QLabel* VexaRecordLine;
    TextPager* PC_Comments;
};
