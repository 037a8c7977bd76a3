#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace sheet {

struct ChartData;
struct ChartModuleEntry;

// velmo's side of the chart module (libvelmo_charts.so): loads it and draws
// through it. Where the module cannot be loaded, or is of another interface
// version, a chart is a plain box naming the reason.
class ChartModule {
public:
    // The program's module, loaded on the first chart drawn (once, from any
    // thread): from the program's folder, else by its name through the
    // executable's library path (the tests and benches live in other folders).
    static const ChartModule &shared();

    // The module in the given file (a test points it at a missing one).
    explicit ChartModule(const QString &file);

    bool isLoaded() const { return m_entry != nullptr; }
    // "Charts are not available: <reason>" when not loaded, else empty.
    QString errorString() const { return m_error; }

    // Kind: "line", "pie", else bars.
    QImage render(const ChartData &data, const QString &title, const QString &kind, QSize size) const;

private:
    ChartModule() = default;
    void load(const QString &file);

    const ChartModuleEntry *m_entry = nullptr;
    QString m_error;
};

} // namespace sheet
