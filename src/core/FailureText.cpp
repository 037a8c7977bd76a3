#include "FailureText.h"

#include "FileError.h"
#include "automation/Error.h"
#include "sheet/SheetError.h"
#include "ui/MessageText.h"

#include <QRegularExpression>

namespace FailureText {

QString reasonOf(std::exception_ptr error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const automation::Error &e) {
        return e.description();
    } catch (const sheet::SheetError &e) {
        return e.description();
    } catch (const FileError &e) {
        return e.description();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
    }
    return {};
}

QString reasonLine(std::exception_ptr error)
{
    const QString reason = reasonOf(error);
    return reason.isEmpty() ? QString() : QStringLiteral("\n") + ui::quoted(reason);
}

QString damaged(const QString &kind, const QString &file, const QString &reason)
{
    return QStringLiteral("The %1 file '%2' is damaged: %3").arg(kind, ui::quoted(file), ui::quoted(reason));
}

QString loadFailure(const QString &kind, const QString &file, std::exception_ptr error)
{
    QString reason = reasonOf(error);
    bool damage = false;
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const sheet::SheetError &e) {
        damage = e.number() == sheet::SheetError::BadImage;
    } catch (...) {
    }
    // The sheet's own wording around the reason says no more than the
    // message does: "The workbook image is damaged (what)." and
    // "Cannot read '<file>': why" give "what" and "why".
    static const QRegularExpression wrappers[] = {
        QRegularExpression(QStringLiteral("^The workbook image is damaged \\((.*)\\)\\.$"),
                           QRegularExpression::DotMatchesEverythingOption),
        QRegularExpression(QStringLiteral("^Cannot read '.*': (.*)$"), QRegularExpression::DotMatchesEverythingOption),
    };
    for (const QRegularExpression &wrapper : wrappers) {
        const auto match = wrapper.match(reason);
        if (match.hasMatch()) {
            reason = match.captured(1);
            break;
        }
    }
    if (reason.isEmpty())
        reason = QStringLiteral("unknown error");
    if (damage)
        return damaged(kind, file, reason);
    return QStringLiteral("The %1 file '%2' cannot be read: %3").arg(kind, ui::quoted(file), ui::quoted(reason));
}

} // namespace FailureText
