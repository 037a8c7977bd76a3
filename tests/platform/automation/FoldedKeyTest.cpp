#include "automation/FoldedKey.h"

#include <gtest/gtest.h>

using automation::foldedKey;

// The quick way for ASCII names gives Qt's folding for every kind of name:
// nothing to fold, capitals at either end, a letter past ASCII before or
// after the first capital, the characters next to A-Z.
TEST(FoldedKey, FoldsAsQtFoldsEveryKindOfName)
{
    const QString cases[] = {
        QString(),
        QStringLiteral(""),
        QStringLiteral("name"),
        QStringLiteral("Name"),
        QStringLiteral("ActiveCell"),
        QStringLiteral("fldPickID"),
        QStringLiteral("ZZ"),
        QStringLiteral("@[`{AZaz09_$"),
        QString::fromUtf8("\xc3\x84rger"),      // Ärger: past ASCII first
        QString::fromUtf8("Stra\xc3\x9f" "e"),  // Straße: past ASCII after a capital
        QString::fromUtf8("ma\xc3\x9f"),        // maß: past ASCII, nothing before to fold
        QString::fromUtf8("\xce\xa3\xce\x99\xce\xa3"),  // ΣΙΣ
        QString::fromUtf8("Key\xe2\x84\xaa"),   // the Kelvin sign folds to k
        QString(QChar(0x7f)) + QStringLiteral("A"),
    };
    for (const QString &name : cases) {
        SCOPED_TRACE(name.toStdString());
        const QString folded = foldedKey(name);
        EXPECT_EQ(folded, name.toCaseFolded());
        EXPECT_EQ(folded.isNull(), name.toCaseFolded().isNull());
    }
}

// Folding a name leaves the name itself as it was (the copy is the key's own).
TEST(FoldedKey, LeavesTheNameAlone)
{
    const QString name = QStringLiteral("MenuWidth");
    const QString shared = name;
    EXPECT_EQ(foldedKey(shared), QStringLiteral("menuwidth"));
    EXPECT_EQ(shared, QStringLiteral("MenuWidth"));
    EXPECT_EQ(name, QStringLiteral("MenuWidth"));
}
