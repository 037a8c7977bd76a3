#pragma once

#include <QString>
#include <QMap>

#include <optional>

namespace sheet {
class F1Book;
}

// The row headings of sheet 1 of a form's design workbook, which mark the
// report bands (HEADER, GROUPn[=field], DETAIL, SUMMARY, in any letter case).
// Read afresh for every question, since the design may change in between.
class ReportRows {
public:
    // The headings of the sheet's rows, down to its last row with content or a heading.
    explicit ReportRows(const sheet::F1Book &designBook);
    // The headings of the design workbook of the form with this runtime key
    // (none when the form is not loaded).
    static ReportRows ofForm(const QString &formId);

    int lastRow() const { return m_lastRow; }
    QString heading(int row) const;
    // The headed rows in row order.
    const QMap<int, QString> &headings() const { return m_headings; }

    // First row (scanning down) and last row (scanning up) whose trimmed,
    // upper-cased heading begins with `marker`; 0 when none.
    int firstStarting(const QString &marker) const;
    int lastStarting(const QString &marker) const;
    // The detail band's last row: the last DETAIL row before the first GROUP
    // row that follows a DETAIL row; 0 without a DETAIL row.
    int detailEnd() const;

    // The heading trimmed, upper-cased, tabs and line ends made blanks and
    // runs of blanks made one.
    static QString normalised(const QString &heading);

    // A group row's heading: "GROUP" + number [ "=" field ]. The number is
    // every character after "GROUP" up to "=", blanks around it allowed, and
    // must be a whole number from 1 to 99.
    struct GroupRow {
        bool isGroup = false;    // the heading begins with "GROUP"
        int number = 0;          // 0 when the number is missing or invalid
        QString field;           // after the last "=", trimmed; "" without "="
    };
    static GroupRow readGroup(const QString &heading);

private:
    ReportRows() = default;
    QMap<int, QString> m_headings;
    int m_lastRow = 0;
};
