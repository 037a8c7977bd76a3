#pragma once

#include <QString>

#include <optional>

class Form;

// Form settings as the views read them: afresh on every use, through the
// settings store (a missing one shows the store's message).
namespace FormSetting {
// The setting's text; nullopt when it cannot be read.
std::optional<QString> read(Form &form, const QString &name);
// A setting is on when the number its text begins with is not 0.
bool isOn(const QString &text);
// The number a text begins with (leading blanks skipped); 0 when none.
double leadingNumber(const QString &text);
} // namespace FormSetting
