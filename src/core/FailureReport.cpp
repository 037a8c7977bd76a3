#include "FailureReport.h"

#include "core/FailureText.h"
#include "core/modErrorHandling.h"
#include "ui/MessageText.h"
#include "ui/PromptService.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <utility>

namespace {

// A menu caption as the user reads it in a sentence: no access-key marks,
// no key column, no "..." of an item that opens a dialog.
QString caption(const QString &text)
{
    QString plain = text;
    plain.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    plain.remove(QLatin1Char('&'));
    plain.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    static const QRegularExpression keyColumn(QStringLiteral("(\\t|   +).*$"));
    plain.remove(keyColumn);
    plain = plain.trimmed();
    while (plain.endsWith(QLatin1Char('.')) || plain.endsWith(QChar(0x2026)))
        plain.chop(1);
    return plain;
}

QString command(const QAction *item)
{
    return QStringLiteral("The command '%1'").arg(ui::quoted(caption(item->text())));
}

struct Failure {
    qint32 number = 0;
    QString text; // what failed and why, as logged
    QString source;
    // Where it failed, whatever the reason: a paint that fails on another
    // row each time is the same failure coming back.
    QString place;
};

// A failure already logged, and how often it came again since.
struct Repeated {
    Failure failure;
    int count = 0;
};

// Main thread only.
struct State {
    bool showing = false;      // a report's message is up
    QList<Repeated> repeated;  // logged since the last count was written, one per place
    // The places of failures that come back by themselves whose message was
    // shown: one entry a place, however often and however worded it failed.
    QSet<QString> shownOnce;
};

State &state()
{
    static State s;
    return s;
}

void log(Failure failure)
{
    try {
        modErrorHandling::LogError(failure.number, failure.text, failure.source);
    } catch (...) {
    }
}

void flushRepeats()
{
    State &s = state();
    const QList<Repeated> repeated = std::exchange(s.repeated, {});
    for (const Repeated &r : repeated) {
        if (r.count > 0) {
            Failure counted = r.failure;
            counted.text += QStringLiteral(" (%1 more times)").arg(r.count);
            log(counted);
        }
    }
}

// The first of a failure since the last count is logged (unless it already
// was), every later one only counted.
void logQuietly(const Failure &failure, bool logged = false)
{
    State &s = state();
    for (Repeated &r : s.repeated) {
        if (r.failure.place == failure.place) {
            ++r.count;
            return;
        }
    }
    if (!logged)
        log(failure);
    s.repeated.append(Repeated{failure, logged ? 1 : 0});
}

bool onMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

QString FailureReport::whatFailed(QObject *receiver)
{
    if (const auto *item = qobject_cast<QAction *>(receiver))
        return command(item);
    if (const auto *menu = qobject_cast<QMenu *>(receiver)) {
        if (const QAction *active = menu->activeAction())
            return command(active);
        return QStringLiteral("The menu '%1'").arg(ui::quoted(caption(menu->title())));
    }
    if (const auto *button = qobject_cast<QAbstractButton *>(receiver)) {
        const QString text = caption(button->text());
        if (!text.isEmpty())
            return QStringLiteral("The button '%1'").arg(ui::quoted(text));
    }
    if (receiver && !receiver->objectName().isEmpty())
        return QStringLiteral("The step of '%1'").arg(ui::quoted(receiver->objectName()));
    return QStringLiteral("A step of the program");
}

QString FailureReport::sourceOf(QObject *receiver)
{
    if (!receiver)
        return QStringLiteral("Event loop");
    const QString name = receiver->objectName();
    return QString::fromLatin1(receiver->metaObject()->className())
           + (name.isEmpty() ? QString() : QStringLiteral(" ") + name);
}

void FailureReport::report(std::exception_ptr error, const QString &what, const QString &source, Repeat repeat)
{
    QString reason = FailureText::reasonOf(error);
    if (reason.isEmpty())
        reason = QStringLiteral("unknown error");
    const Failure failure{qint32(FailureText::numberOf(error)), what + QStringLiteral(" failed: ") + reason, source,
                          what + QLatin1Char('\n') + source};
    if (!onMainThread()) {
        // The log reads the project's state, which lives on the main thread.
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [failure] { logQuietly(failure); }, Qt::QueuedConnection);
        return;
    }
    State &s = state();
    if (s.showing) {
        logQuietly(failure);
        return;
    }
    // A paint or a timer that fails each time it comes would bring its
    // message back as soon as it closed, and the user could do nothing else.
    const bool once = repeat == Repeat::Once;
    if (once && s.shownOnce.contains(failure.place)) {
        logQuietly(failure, true);
        return;
    }
    flushRepeats();
    log(failure);
    if (once)
        s.shownOnce.insert(failure.place);
    if (FailureText::alreadyReported(error))
        return;
    s.showing = true;
    s.repeated.append(Repeated{failure, 0}); // the same failure again while its message is up is counted only
    try {
        ui::PromptService::msgBox(what + QStringLiteral(" failed.\n") + ui::quoted(reason), ui::vbCritical);
    } catch (...) {
    }
    s.showing = false;
    flushRepeats();
}

void FailureReport::logRepeats()
{
    if (onMainThread())
        flushRepeats();
}
