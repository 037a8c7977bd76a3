#pragma once

#include <QString>

#include <functional>
#include <optional>

// Field placeholders in SQL texts: each "{" pairs with the next "}" and the
// text between names a field. The value goes in as a literal of the place it
// stands in, as the SQL tokenizer sees that place: inside '…' or "…" with the
// quote doubled, inside #…# only a date, inside […] only without "]", and
// elsewhere a plain number as written or else quoted text — so a cell's text
// can never change what the statement does. A script that writes its own
// quotes around a placeholder gets the same statement as before.
namespace SqlPlaceholders {
// valueOf gives a field's cell text, or nullopt when there is no such field.
// Each replacement is written into sql at once; on failure the name that
// could not be placed is given and sql keeps the replacements made so far.
bool replaceAll(QString &sql, const std::function<std::optional<QString>(const QString &)> &valueOf,
                QString &failedName);

// The literal a value becomes where the placeholder stands; nullopt when it
// cannot stand there (a non-date inside #…#, a "]" inside […]).
std::optional<QString> literalFor(const QString &sql, qsizetype open, qsizetype close, const QString &value);
} // namespace SqlPlaceholders
