#include "EventBarrier.h"

#include "core/FailureText.h"
#include "core/modErrorHandling.h"
#include "ui/GuardedApplication.h"
#include "ui/MessageText.h"
#include "ui/PromptService.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QRegularExpression>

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

} // namespace

QString EventBarrier::whatFailed(QObject *receiver)
{
    if (const auto *item = qobject_cast<QAction *>(receiver))
        return command(item);
    if (const auto *menu = qobject_cast<QMenu *>(receiver)) {
        if (const QAction *active = menu->activeAction())
            return command(active);
        if (QAction *chosen = ui::GuardedApplication::lastMenuChoice(); chosen && menu->actions().contains(chosen))
            return command(chosen);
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

void EventBarrier::report(std::exception_ptr error, QObject *receiver, QEvent *)
{
    const QString what = whatFailed(receiver);
    QString reason = FailureText::reasonOf(error);
    if (reason.isEmpty())
        reason = QStringLiteral("unknown error");
    // Each part on its own: a log that cannot be written still leaves the message.
    try {
        qint32 number = FailureText::numberOf(error);
        const QString source = receiver ? QString::fromLatin1(receiver->metaObject()->className())
                                              + (receiver->objectName().isEmpty()
                                                     ? QString()
                                                     : QStringLiteral(" ") + receiver->objectName())
                                        : QStringLiteral("Event loop");
        modErrorHandling::LogError(number, what + QStringLiteral(" failed: ") + reason, source);
    } catch (...) {
    }
    if (FailureText::alreadyReported(error))
        return;
    try {
        ui::PromptService::msgBox(what + QStringLiteral(" failed.\n") + ui::quoted(reason), ui::vbCritical);
    } catch (...) {
    }
}

void EventBarrier::install()
{
    ui::GuardedApplication::setEscapeHandler(&EventBarrier::report);
}
