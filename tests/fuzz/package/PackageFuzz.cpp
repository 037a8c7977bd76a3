// Feeds arbitrary bytes as a package (.vmx): the reader takes the project
// image and a script entry into memory, with and without a password, and
// an image it delivers goes into a sheet control as a form or project
// image. Every failure must be a result code (and a SheetError for the
// image), never a crash, a hang or a runaway allocation.

#include "sheet/F1Book.h"
#include "sheet/SheetError.h"
#include "zip/EntrySelector.h"
#include "zip/PackageReader.h"
#include "ui/LocaleFreeNumbers.h"

#include <QApplication>
#include <QTemporaryFile>

#include <cstdint>

// libzip 1.7.3 (Debian 12) leaks the source chain it built when
// zip_fopen_index_encrypted is given a password for an entry whose
// encryption it does not support (about 530 bytes each; our side closes and
// discards everything, as a plain C program calling libzip alone shows).
// That one leak is suppressed, named by the libzip function: libzip has no
// frame pointers, so allocation stacks are unwound the slow way (and kept
// short) for the frame to be seen.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:zip_fopen_index_encrypted\n";
}

extern "C" const char *__asan_default_options()
{
    return "fast_unwind_on_malloc=0:malloc_context_size=8";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_package";
    static char *argv[] = {name, nullptr};
    static bool platform = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    ui::useLocaleFreeNumbers();
    (void)platform;
    static QTemporaryFile file;
    if (!file.isOpen() && !file.open())
        return 0;
    file.resize(0);
    file.seek(0);
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.flush();

    for (const QString &password : {QString(), QStringLiteral("fuzz")}) {
        archive::PackageReader reader;
        reader.setMaxEntrySize(4 << 20);
        if (const auto image = reader.read(file.fileName(), password, archive::EntrySelector::projectImage())) {
            sheet::F1Book grid;
            try {
                grid.ReadFromBlob(*image);
                (void)grid.SheetCount();
            } catch (const sheet::SheetError &) {
            }
        } else {
            (void)reader.errorDescription();
        }
        archive::PackageReader scripts;
        scripts.setMaxEntrySize(4 << 20);
        if (const auto text = scripts.read(file.fileName(), password,
                                           archive::EntrySelector::byName(QStringLiteral("Module1.vmm"))))
            (void)QString::fromUtf8(*text);
    }
    return 0;
}
