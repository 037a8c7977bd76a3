// Starting a compiled package: a project of one form and N modules (each a
// few procedures) is compiled, and velmo is started on the package as a
// separate process and timed to its first painted window (median of
// alternating rounds). Each module is one entry the package start reads, so
// the cost of a further module, (t(N2) - t(N1)) / (N2 - N1), is judged
// (bound 1 ms), between each pair of sizes, so a cost that grows with the
// package shows as a miss at the larger pair. Also, while each project is
// open: an unchanged Save, whose cost of a further module must not grow with
// the project (the later pair's at most 1.5 of the first pair's). Exits
// non-zero on a miss.
// Run: QT_QPA_PLATFORM=offscreen bench/bench_package_start [--full | N...]

#include "../FirstPaint.h"
#include "../ProgramRun.h"
#include "core/CurrentFolder.h"
#include "core/clsApp.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "project/Modules.h"
#include "project/clsZip.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
constexpr int kRounds = 7;

// The package of a new project with `modules` modules, compiled in folder.
QString compilePackage(const QString &folder, int modules, bench::ScriptedPrompts &prompts, double *saveMs)
{
    CurrentFolder::set(folder);
    clsApp &app = Globals::App();
    app.Create();
    // The new project's form gets its file, so Save As asks for no name.
    app.Forms()->Item(automation::Variant(int32_t(1)))->setFile(QStringLiteral("Form1.vmf"));
    for (int m = 1; m <= modules; ++m) {
        QString name = QStringLiteral("Mod%1.vmm").arg(m);
        QByteArray code;
        for (int p = 1; p <= 5; ++p)
            code += "Function F" + QByteArray::number(m) + "_" + QByteArray::number(p) + "(x)\r\n F"
                    + QByteArray::number(m) + "_" + QByteArray::number(p) + " = x + " + QByteArray::number(p)
                    + "\r\nEnd Function\r\n";
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(code) != code.size())
            return {};
        file.close();
        app.Modules()->Add(name, true);
    }
    QString project = QDir(folder).filePath(QStringLiteral("Pkg.vmp"));
    qint16 type = 12;
    if (!app.SaveAs(project, type, false))
        return {};
    const QString package = QDir(folder).filePath(QStringLiteral("Pkg.vmx"));
    prompts.responder().expectFile(ui::Prompt::Kind::SaveFile, package);
    if (!Globals::PackageZip().Save())
        return {};
    std::vector<double> saves;
    for (int round = 0; round < 9; ++round)
        saves.push_back(bench::millis([&] { app.Save(false); }));
    *saveMs = bench::median(saves);
    return package;
}
} // namespace

int main(int argc, char *argv[])
{
    bench::ProgramRun run(argc, argv);
    bench::ScriptedPrompts &prompts = run.prompts();

    QProcessEnvironment env;
    const QString bin = QStringLiteral(VELMO_BIN_DIR);
    if (!bench::prepareProgramHome(run.home(), QStringLiteral(VELMO_PROGRAM_DIR), bin, QStringLiteral(KEYSTASH_LIBRARY),
                                   &env))
        return 2;
    env.insert(QStringLiteral("VELMO_FIRST_PAINT_MARKER"), QStringLiteral("1"));

    const std::vector<int> sizes = bench::sizes(argc, argv, {10, 100, 200}, {10, 200, 500});
    std::vector<QString> packages;
    std::vector<double> saveMs(sizes.size());
    std::vector<std::unique_ptr<QTemporaryDir>> folders;
    for (const int n : sizes) {
        folders.push_back(std::make_unique<QTemporaryDir>());
        packages.push_back(compilePackage(folders.back()->path(), n, prompts, &saveMs[packages.size()]));
        if (packages.back().isEmpty()) {
            std::fprintf(stderr, "the package of %d modules could not be compiled\n", n);
            return 2;
        }
    }

    const QString velmo = bin + QStringLiteral("/velmo");
    for (const QString &package : packages) // warm file caches alike
        bench::timeToFirstPaint(velmo, {package}, env);
    std::vector<std::vector<double>> times(sizes.size());
    for (int round = 0; round < kRounds; ++round) {
        for (size_t i = 0; i < sizes.size(); ++i) {
            const double ms = bench::timeToFirstPaint(velmo, {packages[i]}, env);
            if (ms < 0)
                return 1;
            times[i].push_back(ms);
        }
    }
    std::vector<double> medians;
    for (size_t i = 0; i < sizes.size(); ++i) {
        medians.push_back(bench::median(times[i]));
        std::printf("package of %d modules: first paint %.1f ms; the project's unchanged Save %.2f ms\n", sizes[i],
                    medians.back(), saveMs[i]);
    }
    bool ok = true;
    for (size_t i = 1; i < sizes.size(); ++i) {
        const double perModule = (medians[i] - medians[i - 1]) / (sizes[i] - sizes[i - 1]);
        const QByteArray what = QStringLiteral("package start, a further module (%1 to %2)")
                                    .arg(sizes[i - 1]).arg(sizes[i]).toUtf8();
        ok &= bench::result(what.constData(), "(t(N2) - t(N1)) / (N2 - N1)", perModule, 1.0, " ms");
    }
    if (sizes.size() >= 3) {
        const auto further = [&](size_t i) { return (saveMs[i] - saveMs[i - 1]) / (sizes[i] - sizes[i - 1]); };
        const size_t last = sizes.size() - 1;
        std::printf("unchanged Save, a further module: %.4f ms (%d to %d), %.4f ms (%d to %d)\n", further(1), sizes[0],
                    sizes[1], further(last), sizes[last - 1], sizes[last]);
        ok &= bench::result("unchanged Save, a further module at the larger sizes", "the same at the smaller sizes",
                            further(last) / std::max(further(1), 1e-6), 1.5);
    }
    return ok ? 0 : 1;
}
