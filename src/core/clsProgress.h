#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

class frmProgress;

// The progress window's service object ("ProgressBar" to scripts): Show with
// a text, value 0–100 with the seconds elapsed, Hide.
class clsProgress : public QObject {
    Q_OBJECT
public:
    void Show(const QString &text = QStringLiteral("Progress..."));
    void Hide();
    qint16 value();
    // Out-of-range values are corrected into the caller's variable.
    void setValue(qint16 &n);
    QString text();
    void setText(const QString &text);
    // Shows the seconds elapsed again and repaints the bar, the value
    // unchanged: a long task whose value moves slower than its work keeps
    // its window moving (the task holds the one thread, so nothing else
    // would paint it).
    void tick();

    // The window while it exists (touching value or text loads it hidden).
    frmProgress *window() const { return m_form; }

private:
    frmProgress *form();
    // The seconds on the timer label; the label and the bar painted at once.
    void showElapsed();
    // Until the windowing system has said that the shown window is on the
    // screen, lets it be painted as if it had, and returns true.
    bool mapBeforeExposed();
    // Shown, the window is awaited on the screen (at most this long).
    static constexpr int kOnScreenWaitMs = 500;

    QElapsedTimer m_started;
    qint16 m_last = -1;
    // The timer's text while the window is hidden, drawn when it is shown:
    // reading a package reports every few entries, and laying the label out
    // each time was a visible share of starting one.
    QString m_pendingTimer;
    QPointer<frmProgress> m_form;
};

// The one instance, created at first use; reset releases it.
clsProgress &ProgressBar();
void resetProgressBar();
