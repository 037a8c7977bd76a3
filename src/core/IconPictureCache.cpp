#include "IconPictureCache.h"

#include "fileio/AtomicFile.h"
#include "fileio/InputFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <memory>
#include <vector>

#include <sys/stat.h>

namespace {

// A run's pictures take a few hundred kilobytes; a larger file is not ours.
constexpr qint64 FileLimit = qint64(16) << 20;

std::unique_ptr<IconPictureCache> &sharedCache()
{
    static std::unique_ptr<IconPictureCache> cache;
    return cache;
}

// Receives the posted request to write, and the program's end.
class Saver : public QObject {
public:
    explicit Saver(IconPictureCache *cache) : QObject(QCoreApplication::instance()), m_cache(cache)
    {
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { m_cache->save(); });
    }

    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        m_cache->save();
        return true;
    }

private:
    IconPictureCache *m_cache;
};

// The program's folder in the user's cache folder. A relative
// XDG_CACHE_HOME is ignored, as the XDG rules say (Qt would take it from
// whatever the current folder is): the folder is then where it is when the
// variable is unset.
QString cacheFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QByteArray home = qgetenv("XDG_CACHE_HOME");
    if (home.isEmpty() || home.startsWith('/') || QStandardPaths::isTestModeEnabled())
        return folder;
    const QString generic = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!folder.startsWith(generic))
        return {};
    return QDir::homePath() + QStringLiteral("/.cache") + folder.sliced(generic.size());
}

// Whether a symbolic link lies at the cache file's name.
bool linkAt(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

} // namespace

IconPictureCache &IconPictureCache::shared()
{
    std::unique_ptr<IconPictureCache> &cache = sharedCache();
    if (!cache) {
        const QString folder = cacheFolder();
        cache = std::make_unique<IconPictureCache>(folder.isEmpty() ? QString()
                                                                    : folder + QStringLiteral("/theme-pictures"));
    }
    return *cache;
}

void IconPictureCache::release()
{
    sharedCache().reset();
}

IconPictureCache::IconPictureCache(QString path) : m_path(std::move(path)) {}

IconPictureCache::~IconPictureCache()
{
    delete m_saver.data();
}

QByteArray IconPictureCache::generation()
{
    return QByteArrayLiteral("Qt ") + qVersion()
           + (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? QByteArrayLiteral(" le") : QByteArrayLiteral(" be"));
}

void IconPictureCache::load()
{
    m_loaded = true;
    // The name is the program's own, in a folder where anything may have
    // been put: a link there is not followed.
    if (m_path.isEmpty() || linkAt(m_path))
        return;
    std::optional<QByteArray> bytes = fileio::InputFile::read(m_path, FileLimit);
    if (!bytes)
        return;
    m_bytes = std::move(*bytes);
    const std::optional<std::vector<IconPictureFile::Picture>> pictures =
        IconPictureFile::decode(m_bytes, generation());
    if (!pictures) {
        m_bytes.clear();
        return;
    }
    m_stored.reserve(qsizetype(pictures->size()));
    for (const IconPictureFile::Picture &picture : *pictures)
        m_stored.insert(QByteArray::fromRawData(picture.key.data(), picture.key.size()), picture);
}

QImage IconPictureCache::find(const QByteArray &key)
{
    if (const auto used = m_used.constFind(key); used != m_used.cend()) {
        ++m_served;
        return *used;
    }
    if (!m_loaded)
        load();
    const auto stored = m_stored.constFind(key);
    if (stored == m_stored.cend())
        return {};
    QImage image = IconPictureFile::image(*stored);
    if (image.isNull())
        return image;
    m_used.insert(key, image);
    ++m_served;
    return image;
}

void IconPictureCache::keep(const QByteArray &key, const QImage &image)
{
    if (!IconPictureFile::fits(image) || key.size() > IconPictureFile::MaxKey)
        return;
    m_used.insert(key, image);
    m_changed = true;
    scheduleSave();
}

void IconPictureCache::scheduleSave()
{
    if (m_scheduled || m_path.isEmpty() || !QCoreApplication::instance())
        return;
    m_scheduled = true;
    m_saver = new Saver(this);
    // Ahead of what the paint posted (a benchmark's end of the run is one).
    QCoreApplication::postEvent(m_saver, new QEvent(QEvent::User), Qt::HighEventPriority);
}

bool IconPictureCache::save()
{
    if (!m_changed || m_path.isEmpty())
        return false;
    std::vector<std::pair<QByteArray, QImage>> pictures;
    pictures.reserve(size_t(m_used.size()));
    for (auto it = m_used.cbegin(); it != m_used.cend(); ++it)
        pictures.emplace_back(it.key(), it.value());
    if (!QDir().mkpath(QFileInfo(m_path).path()))
        return false;
    // Never through a link, nor over anything but a regular file of the
    // user's: that is left as it is, and the pictures are drawn next time.
    if (!fileio::AtomicFile::write(m_path, IconPictureFile::encode(pictures, generation()), nullptr,
                                   fileio::AtomicFile::NamedBy::Program))
        return false;
    m_changed = false;
    return true;
}
