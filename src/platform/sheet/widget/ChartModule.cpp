/*
 * Loads the chart library, checks its interface version and passes drawing requests to it. Loading
 * ends with either an entry or an error text set, and drawing picks its path by the entry alone. A
 * failed load is not retried: the object then draws the error text in a box in place of each
 * chart.
 */
#include "ChartModule.h"

#include "sheet/chartmodule/ChartModuleInterface.h"

#include "dynlib/SharedLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>


namespace sheet {

const ChartModule &ChartModule::shared()
{
    static const ChartModule module = [] {
        ChartModule m;
        QString file = QStringLiteral(VELMO_CHART_MODULE_FILE);
        // applicationDirPath() needs the application object. Without one the bare name goes to the
        // system loader, and that first outcome holds for the whole process.
        if (QCoreApplication::instance()) {
            const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(file);
            if (QFileInfo::exists(beside))
                file = beside;
        }
        m.load(file);
        return m;
    }();
    return module;
}

ChartModule::ChartModule(const QString &file)
{
    load(file);
}

void ChartModule::load(const QString &file)
{
    const auto unavailable = [](const QString &reason) {
        return QStringLiteral("Charts are not available: %1").arg(reason);
    };
    // Never closed: Qt Charts registers types and keeps static data for the
    // rest of the process.
    dynlib::SharedLibrary module(QFile::encodeName(file).constData());
    using EntryFunction = const ChartModuleEntry *(*)();
    EntryFunction entryFunction = nullptr;
    module.resolve(entryFunction, VELMO_CHART_MODULE_ENTRY);
    if (!entryFunction) {
        m_error = unavailable(module.errorText());
        return;
    }
    const ChartModuleEntry *entry = entryFunction();
    // The version is compared before the entry's render is used, as both sides must agree on the
    // structures passed. A null entry is reported as version 0.
    if (!entry || entry->version != kChartModuleVersion) {
        m_error = unavailable(QStringLiteral("%1 is of version %2, this program needs version %3")
                                  .arg(file)
                                  .arg(entry ? entry->version : 0)
                                  .arg(kChartModuleVersion));
        return;
    }
    m_entry = entry;
}

QImage ChartModule::render(const ChartData &data, const QString &title, const QString &kind, QSize size) const
{
    // The request holds only a pointer to the data, which the caller's reference keeps alive
    // during this call.
    if (m_entry)
        return m_entry->render(ChartRequest{&data, title, kind, size});
    // An empty image cannot be painted on, so each side is at least 1: 0 by 40 becomes 1 by 40.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::gray);
    // The outline reaches one pixel past the rectangle's size, so a 100 by 50 image takes a 99 by
    // 49 rectangle.
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    p.setPen(Qt::black);
    const QRect text = image.rect().adjusted(4, 2, -4, -2);
    p.drawText(text, Qt::AlignCenter, p.fontMetrics().elidedText(m_error, Qt::ElideRight, text.width()));
    return image;
}

} // namespace sheet
