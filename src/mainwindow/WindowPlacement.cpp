/*
 * Carries the main window's rectangle between screen pixels and settings text. restore and save
 * name the same four keys separately, so a key renamed in one must be renamed in the other.
 */
#include "WindowPlacement.h"

#include "ui/PerUserSettings.h"
#include "ui/Twips.h"

#include <QGuiApplication>
#include <QWidget>

#include <cmath>

namespace {
const QString app = QStringLiteral("Velmora");
const QString section = QStringLiteral("Settings");

// toFloat accepts "nan" and "inf" as numbers, hence the extra isfinite test.
float stored(const char *key, float fallback)
{
    const QString text = ui::PerUserSettings::GetSetting(app, section, QString::fromLatin1(key)).trimmed();
    bool ok = false;
    const float value = text.toFloat(&ok);
    return ok && std::isfinite(value) ? value : fallback;
}

bool store(const char *key, double twips)
{
    // Seven significant digits in plain form: 11300 twips becomes "11300", the text compared
    // below.
    const QString text = QString::number(float(twips), 'g', 7);
    ui::PerUserSettings::SaveSetting(app, section, QString::fromLatin1(key), text);
    return ui::PerUserSettings::GetSetting(app, section, QString::fromLatin1(key)) == text;
}

// A prefix test, so that "wayland-egl" counts too.
bool placesItself()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Rounds to the nearest pixel, where a bare cast would cut 99.6 to 99.
int pixels(double v)
{
    return int(std::lround(v));
}
} // namespace

void WindowPlacement::restore(QWidget &window)
{
    const float left = stored("MainLeft", 1500);
    const float top = stored("MainTop", 2500);
    const float height = stored("MainHeight", 6000);
    const float width = stored("MainWidth", 11300);
    window.move(pixels(ui::Twips::toPixelsX(left, &window)), pixels(ui::Twips::toPixelsY(top, &window)));
    window.resize(pixels(ui::Twips::toPixelsX(width, &window)), pixels(ui::Twips::toPixelsY(height, &window)));
}

bool WindowPlacement::save(const QWidget &window)
{
    // A maximised window stores its maximised rectangle, as it stands.
    bool ok = true;
    if (!placesItself()) {
        ok &= store("MainLeft", ui::Twips::fromPixelsX(window.pos().x(), &window));
        ok &= store("MainTop", ui::Twips::fromPixelsY(window.pos().y(), &window));
    }
    // &= evaluates its right side even after a failure, so the remaining values are still written;
    // && would skip them.
    ok &= store("MainWidth", ui::Twips::fromPixelsX(window.size().width(), &window));
    ok &= store("MainHeight", ui::Twips::fromPixelsY(window.size().height(), &window));
    return ok;
}
