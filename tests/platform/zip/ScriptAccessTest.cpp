/*
 * Drives a ZipControl by member name through a Variant and checks the effects on the same object
 * through its C++ methods. One control goes through a zip, a failing unzip and a password change
 * in turn, so later steps build on earlier settings.
 */
#include "ZipTestFiles.h"

#include "zip/PackagePassword.h"
#include "zip/ZipControl.h"
#include "zip/ZipResult.h"

#include "automation/Dispatch.h"
#include "automation/Ref.h"

#include <gtest/gtest.h>

using namespace archive;
using namespace automation;

TEST(ZipControlScript, MembersByNameAndThePackagePasswordStaysHidden)
{
    QTemporaryDir dir;
    ziptest::writeFile(dir.filePath("a.txt"), "alpha");
    Ref<ZipControl> control = makeRef<ZipControl>();
    control->setWorkingFolder(dir.path());
    Variant object(control);

    dispatch::let(object, u"fileMask", QStringLiteral(""));
    dispatch::call(object, u"AddFile", {Variant(QStringLiteral("a.txt"))});
    dispatch::let(object, u"ZipFileName", QStringLiteral("s.zip"));
    // The level goes in as the text "9" and must read back as an Integer, so it is converted on
    // the way.
    dispatch::let(object, u"CompressionLevel", QStringLiteral("9"));
    dispatch::let(object, u"PreservePaths", true);
    dispatch::let(object, u"EncryptionPassword", QStringLiteral("mine"));
    EXPECT_EQ(dispatch::get(object, u"Zip").toLong(), zrSuccess);
    EXPECT_EQ(dispatch::get(object, u"CompressionLevel").typeName(), QStringLiteral("Integer"));
    EXPECT_EQ(control->compressionLevel(), 9);
    EXPECT_TRUE(control->preservePaths());
    EXPECT_EQ(dispatch::get(object, u"EncryptionPassword").toString(), QStringLiteral("mine"));

    dispatch::let(object, u"ZipFileName", QStringLiteral("missing.zip"));
    const Variant code = dispatch::get(object, u"UnZip");
    EXPECT_EQ(code.toLong(), zrArchiveNotFound);
    const QString description = dispatch::call(object, u"GetErrorDescription", {Variant(0), code}).toString();
    EXPECT_TRUE(description.startsWith(QStringLiteral("Archive not found: '/"))) << description.toStdString();
    EXPECT_TRUE(description.endsWith(QStringLiteral("/missing.zip'"))) << description.toStdString();

    // The password "mine" read back as it was set; the package password has to read back as an
    // empty string through the same name.
    control->setEncryptionPassword(PackagePassword::value());
    EXPECT_EQ(dispatch::get(object, u"EncryptionPassword").toString(), QString());
}
