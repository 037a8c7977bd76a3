/*
 * Checks how text bytes of unstated encoding become a QString. One test pins the table from locale
 * to Windows code page. The others run whole decodes, where valid UTF-8 wins and the locale's code
 * page is used only for bytes that are not UTF-8.
 */
#include "fileio/TextDecoding.h"

#include <gtest/gtest.h>

using namespace fileio;

TEST(TextDecoding, CodePageFollowsTheLocalesLanguage)
{
    struct Case {
        QLocale locale;
        int codePage;
    };
    // Language alone does not settle the page: Serbian gives 1251 in Cyrillic but 1250 in Latin
    // script, and Chinese splits into 936 and 950. The C locale, which names no language, gets
    // 1252.
    const Case cases[] = {
        {QLocale(QLocale::Russian, QLocale::Russia), 1251},
        {QLocale(QLocale::Serbian, QLocale::CyrillicScript, QLocale::Serbia), 1251},
        {QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia), 1250},
        {QLocale(QLocale::Polish, QLocale::Poland), 1250},
        {QLocale(QLocale::Greek, QLocale::Greece), 1253},
        {QLocale(QLocale::Turkish, QLocale::Turkey), 1254},
        {QLocale(QLocale::Hebrew, QLocale::Israel), 1255},
        {QLocale(QLocale::Arabic, QLocale::Egypt), 1256},
        {QLocale(QLocale::Lithuanian, QLocale::Lithuania), 1257},
        {QLocale(QLocale::Vietnamese, QLocale::Vietnam), 1258},
        {QLocale(QLocale::Thai, QLocale::Thailand), 874},
        {QLocale(QLocale::German, QLocale::Germany), 1252},
        {QLocale(QLocale::Japanese, QLocale::Japan), 932},
        {QLocale(QLocale::Chinese, QLocale::China), 936},
        {QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::Singapore), 936},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), 950},
        {QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::HongKong), 950},
        {QLocale(QLocale::Korean, QLocale::SouthKorea), 949},
        {QLocale::c(), 1252},
    };
    // QLocale::name() leaves out the script, so both Serbian rows would fail under the same name;
    // the expected number tells them apart.
    for (const Case &c : cases)
        EXPECT_EQ(TextDecoding::ansiCodePage(c.locale), c.codePage) << c.locale.name().toStdString();
}

TEST(TextDecoding, Utf8WhenValidElseTheLocalesCodePage)
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const QLocale german(QLocale::German, QLocale::Germany);
    const QString word = QStringLiteral("Привет");
    EXPECT_EQ(TextDecoding::decode(word.toUtf8(), russian), word);
    // The German locale would pick 1252, so this also shows that valid UTF-8 overrides the locale.
    EXPECT_EQ(TextDecoding::decode("\xEF\xBB\xBF" + word.toUtf8(), german), word) << "the byte-order mark goes";
    // "Привет" in Windows-1251.
    EXPECT_EQ(TextDecoding::decode(QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2"), russian), word);
    // "Grüße €5" in Windows-1252.
    EXPECT_EQ(TextDecoding::decode(QByteArray("Gr\xFC\xDF" "e \x80" "5"), german), QStringLiteral("Grüße €5"));
    // Pure ASCII is valid UTF-8, and the line ending stays CR LF.
    EXPECT_EQ(TextDecoding::decode(QByteArray("'plain\r\n"), russian), QStringLiteral("'plain\r\n"));
    EXPECT_EQ(TextDecoding::decode(QByteArray(), russian), QString());
}

// Old scripts written on Japanese, Chinese and Korean systems come in as
// their double-byte code pages wrote them.
TEST(TextDecoding, EastAsianCodePagesDecodeTheirScripts)
{
    // Each sample is invalid as UTF-8, which forces the code page. In the Japanese one the second
    // character is 96 7B, whose trail byte alone would be an ASCII brace, so bytes must be taken
    // in pairs.
    const struct {
        QLocale locale;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QLocale(QLocale::Japanese, QLocale::Japan), QByteArray("' \x93\xFA\x96\x7B\x8C\xEA"), QStringLiteral("' 日本語")},
        {QLocale(QLocale::Chinese, QLocale::China), QByteArray("' \xD6\xD0\xCE\xC4"), QStringLiteral("' 中文")},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), QByteArray("' \xA4\xA4\xA4\xE5"), QStringLiteral("' 中文")},
        {QLocale(QLocale::Korean, QLocale::SouthKorea), QByteArray("' \xC7\xD1\xB1\xB9"), QStringLiteral("' 한국")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextDecoding::decode(c.bytes, c.locale), c.text) << c.locale.name().toStdString();
}
