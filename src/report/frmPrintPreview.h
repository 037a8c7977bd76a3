#pragma once

#include <QImage>
#include <QWidget>

class QPushButton;

// The run sheet's print preview: a tool window without owner laid over the
// main window, one row of buttons along its top and the page drawn below.
class frmPrintPreview : public QWidget {
    Q_OBJECT
public:
    frmPrintPreview();

    QPushButton *cmdPrintAll;
    QPushButton *cmdNextPage;
    QPushButton *cmdPrevPage;
    QPushButton *cmdSetupPage;
    QPushButton *cmdClose;

    // The page image and where it is drawn (pixels, in the window).
    void setPage(const QImage &page, const QPoint &at);
    const QImage &page() const { return m_page; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Esc closes the preview, as it closes the design sheet's.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QImage m_page;
    QPoint m_at;
};
