/*
 * Turns the bytes of a text into a QString and back, trying strict UTF-8 first and otherwise the
 * Windows code page that suits the locale. codePageOf() gives the choice for the same bytes and
 * locale as a number, 0 meaning UTF-8, and encode() takes that number to write the text back.
 * encode() turns to UTF-8 whenever the code page could not return exactly the same text. No state
 * is kept between calls.
 */
#include "TextDecoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <initializer_list>

namespace fileio::TextDecoding {

namespace {
bool among(QLocale::Language language, std::initializer_list<QLocale::Language> languages)
{
    return std::find(languages.begin(), languages.end(), language) != languages.end();
}
bool inTerritory(QLocale::Territory territory, std::initializer_list<QLocale::Territory> territories)
{
    return std::find(territories.begin(), territories.end(), territory) != territories.end();
}
// ICU knows Windows' Japanese code page as cp932 (its Shift-JIS).
QByteArray codecName(int codePage)
{
    return codePage == 932 ? QByteArray("cp932") : "windows-" + QByteArray::number(codePage);
}
} // namespace

int ansiCodePage(const QLocale &locale)
{
    using L = QLocale;
    // The script is asked before the language because one language may use several: Serbian in
    // Cyrillic returns 1251 here, while Serbian in Latin letters goes on to 1250 below.
    switch (locale.script()) {
    case L::CyrillicScript: return 1251;
    case L::GreekScript: return 1253;
    case L::HebrewScript: return 1255;
    case L::ArabicScript: return 1256;
    case L::ThaiScript: return 874;
    default: break;
    }
    const L::Language language = locale.language();
    if (language == L::Japanese)
        return 932;
    if (language == L::Korean)
        return 949;
    if (language == L::Chinese) {
        // Traditional characters where the locale writes them (Taiwan, Hong Kong, Macao).
        if (locale.script() == L::TraditionalHanScript)
            return 950;
        // The territory decides only when the locale names no script, so simplified characters in
        // Taiwan still give 936.
        if (locale.script() == L::AnyScript
            && inTerritory(locale.territory(), {L::Taiwan, L::HongKong, L::Macao}))
            return 950;
        return 936;
    }
    if (among(language, {L::Russian, L::Ukrainian, L::Belarusian, L::Bulgarian, L::Macedonian, L::Kazakh, L::Kyrgyz,
                         L::Tatar, L::Mongolian, L::Bashkir, L::Tajik}))
        return 1251;
    if (among(language, {L::Polish, L::Czech, L::Slovak, L::Hungarian, L::Slovenian, L::Croatian, L::Romanian,
                         L::Albanian, L::Bosnian, L::Serbian}))
        return 1250;
    if (among(language, {L::Turkish, L::Azerbaijani, L::Uzbek}))
        return 1254;
    if (among(language, {L::Estonian, L::Latvian, L::Lithuanian}))
        return 1257;
    if (language == L::Vietnamese)
        return 1258;
    return 1252;
}

std::optional<QString> utf8(const QByteArray &bytes)
{
    const QByteArray data = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    // The mark was taken off above; a second U+FEFF after it is text, which
    // the decoder would otherwise drop as a mark of its own.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(data);
    // One malformed sequence rejects the whole input, which is what sends decode() to the code
    // page. Empty input is valid and gives an empty text, not nullopt.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString decode(const QByteArray &bytes, const QLocale &locale)
{
    if (std::optional<QString> text = utf8(bytes))
        return *text;
    const QByteArray data = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    QStringDecoder ansi(codecName(ansiCodePage(locale)).constData(), QStringDecoder::Flag::Stateless);
    // A Qt without the code page still keeps every byte: as Latin-1.
    return ansi.isValid() ? QString(ansi.decode(data)) : QString::fromLatin1(data);
}

int codePageOf(const QByteArray &bytes, const QLocale &locale)
{
    // This tests whether a text was returned, not whether it has content, so an empty file counts
    // as UTF-8.
    return utf8(bytes) ? 0 : ansiCodePage(locale);
}

QByteArray encode(const QString &text, int codePage)
{
    if (codePage == 0)
        return text.toUtf8();
    const QByteArray name = codecName(codePage);
    QStringEncoder encoder(name.constData(), QStringEncoder::Flag::Stateless);
    QStringDecoder decoder(name.constData(), QStringDecoder::Flag::Stateless);
    // The decoder is needed as well as the encoder, for the comparison below.
    if (!encoder.isValid() || !decoder.isValid())
        return text.toUtf8();
    const QByteArray bytes = encoder.encode(text);
    // Decoding the bytes again also catches a character the encoder replaced without reporting an
    // error. A Cyrillic letter does not fit 1252, for example, so the whole text is then written
    // as UTF-8, not just that letter.
    if (encoder.hasError() || QString(decoder.decode(bytes)) != text)
        return text.toUtf8();
    return bytes;
}

} // namespace fileio::TextDecoding
