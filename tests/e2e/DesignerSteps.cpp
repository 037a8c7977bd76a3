/*
 * Drives the designer's dialogs and code editor with keys and fixed click positions, getting each
 * dialog's window before sending it input. A failed ASSERT_* returns only from the helper it
 * stands in, so a caller that must stop has to check for the fatal failure itself.
 */
#include "DesignerSteps.h"

#include <gtest/gtest.h>

namespace designersteps {

void nameAndConnect(XSession &x, qulonglong window, const QString &name, const QString &database)
{
    x.keys(window, {QStringLiteral("alt+p"), QStringLiteral("p")});
    const qulonglong properties = x.dialog(QStringLiteral("Project Properties"));
    ASSERT_NE(properties, 0u);
    EXPECT_TRUE(x.clickAndSee(properties, 220, 57)) << "the Name was not reached";
    // Selects the text already in the box, so that the typed name replaces it instead of joining
    // it.
    x.keys(properties, {QStringLiteral("ctrl+a")});
    x.type(properties, name);
    EXPECT_TRUE(x.clickAndSee(properties, 124, 24)) << "the Database tab did not show";
    x.click(properties, 186, 224);  // Connect...
    const qulonglong logon = x.dialog(QStringLiteral("ODBC Logon"));
    // Returning here leaves Project Properties open, as its OK is clicked only further down.
    ASSERT_NE(logon, 0u);
    EXPECT_TRUE(x.clickAndSee(logon, 150, 134)) << "the Database box was not reached";
    x.type(logon, database);
    x.keys(logon, {QStringLiteral("Return")});
    EXPECT_TRUE(x.closed(QStringLiteral("ODBC Logon")));
    x.click(properties, 150, 436);   // OK
    EXPECT_TRUE(x.closed(QStringLiteral("Project Properties")));
}

void answerFileDialog(XSession &x, const QString &title, const QString &name)
{
    const qulonglong window = x.dialog(title);
    ASSERT_NE(window, 0u) << "no dialog " << title.toStdString();
    x.keys(window, {QStringLiteral("ctrl+a")});
    x.type(window, name);
    x.keys(window, {QStringLiteral("Return")});
    ASSERT_TRUE(x.closed(title));
}

void typeCode(XSession &x, qulonglong window, const QStringList &lines)
{
    for (const QString &line : lines) {
        x.type(window, line);
        // Escape must precede Return: with a list still open, Return could take its entry instead
        // of ending the line.
        x.keys(window, {QStringLiteral("Escape"), QStringLiteral("Return")});
    }
}

} // namespace designersteps
