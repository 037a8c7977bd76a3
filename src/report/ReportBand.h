#pragma once

#include "automation/Object.h"

#include <QString>

// One band of a form's report by its row-heading marker: its first and last
// rows on sheet 1 of the form's design workbook, found afresh at every read
// (0 when the form has no such rows). ID is the form's runtime key.
class ReportBand : public automation::Object {
public:
    QString ID;

    virtual int32_t StartRow() const;
    virtual int32_t EndRow() const;

protected:
    explicit ReportBand(QString formId, QString marker) : ID(std::move(formId)), m_marker(std::move(marker)) {}

    template <class Band>
    static automation::ClassInfo describe(const QString &className);

    QString m_marker;
};

// The report header rows (HEADER), printed at the head of every page.
class Headers : public ReportBand {
    VELMO_AUTOMATION_OBJECT
public:
    explicit Headers(QString formId = QString()) : ReportBand(std::move(formId), QStringLiteral("HEADER")) {}
};

// The detail rows (DETAIL), copied once for every record. Rows between two
// DETAIL rows belong to the band, which ends before the first GROUP row.
class Details : public ReportBand {
    VELMO_AUTOMATION_OBJECT
public:
    explicit Details(QString formId = QString()) : ReportBand(std::move(formId), QStringLiteral("DETAIL")) {}
    int32_t EndRow() const override;
};

// The summary rows (SUMMARY), written once after the last record.
class Summary : public ReportBand {
    VELMO_AUTOMATION_OBJECT
public:
    explicit Summary(QString formId = QString()) : ReportBand(std::move(formId), QStringLiteral("SUMMARY")) {}
};
