// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs of "Import results…" and "Send findings…" behind a small interface, so that tests
// replace them and never wait for a person: the message file to read, the preview to accept or
// cancel, and the file the finding goes into.
#pragma once

#include "csf_app/interchange/result_import.h"

#include <QCoreApplication>
#include <QString>

class QWidget;

class LabExchangeDialogs {
public:
    enum class FindingFormat { Hl7, Fhir };
    struct FindingFile {
        QString path; // empty when cancelled
        FindingFormat format = FindingFormat::Hl7;
    };

    virtual ~LabExchangeDialogs() = default;
    // The message file to import, or empty when the person cancels.
    virtual QString messageFile(QWidget* parent) = 0;
    // Shows what the import would do; true when the person takes it.
    virtual bool acceptImport(QWidget* parent, const interchange::ImportPlan& plan,
                              const interchange::ShownComparison& comparison) = 0;
    // The file for the finding, starting in `folder` with the name `suggestion`.
    virtual FindingFile findingFile(QWidget* parent, const QString& folder, const QString& suggestion) = 0;
};

// The real dialogs: the shared file dialogs and the import preview.
class QtLabExchangeDialogs : public LabExchangeDialogs {
    Q_DECLARE_TR_FUNCTIONS(QtLabExchangeDialogs)

public:
    QString messageFile(QWidget* parent) override;
    bool acceptImport(QWidget* parent, const interchange::ImportPlan& plan,
                      const interchange::ShownComparison& comparison) override;
    FindingFile findingFile(QWidget* parent, const QString& folder, const QString& suggestion) override;
};
