#pragma once

#include <QHash>
#include <QHeaderView>
#include <QSize>

// The data grid's row-number header. Its width comes from measuring the
// numbers of the first and last hundred rows, which Qt does again at every
// query and every layout; the measure of a number never changes while the
// font and style stay, so each is measured once and remembered.
class DataGridRowHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit DataGridRowHeader(QWidget *parent = nullptr);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    bool event(QEvent *event) override;

private:
    static constexpr int MaxRemembered = 4096;
    mutable QHash<QString, QSize> m_measured;
};
