// The file of icon pictures kept between runs lies in the user's cache
// folder, where anything may be: its reader must never read outside the
// bytes, nor believe a count they do not hold, and what it accepts must
// give the same pictures when written again and read back. Each input is
// also read with its checksum made right, so that the fuzzer reaches the
// pictures behind it.

#include "IconPictureFile.h"

#include <cstdint>
#include <cstdlib>

namespace {

const QByteArray Generation("Qt 6 le");

void check(QByteArrayView bytes)
{
    const std::optional<std::vector<IconPictureFile::Picture>> pictures = IconPictureFile::decode(bytes, Generation);
    if (!pictures)
        return;
    std::vector<std::pair<QByteArray, QImage>> images;
    for (const IconPictureFile::Picture &picture : *pictures) {
        const QImage image = IconPictureFile::image(picture);
        if (image.width() != picture.width || image.height() != picture.height || !IconPictureFile::fits(image))
            std::abort();
        images.emplace_back(picture.key.toByteArray(), image);
    }
    const QByteArray again = IconPictureFile::encode(images, Generation);
    const std::optional<std::vector<IconPictureFile::Picture>> reread = IconPictureFile::decode(again, Generation);
    if (!reread || reread->size() != images.size())
        std::abort();
    for (size_t i = 0; i < images.size(); ++i)
        if ((*reread)[i].key != images[i].first || IconPictureFile::image((*reread)[i]) != images[i].second)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    check(bytes);
    check(IconPictureFile::sealed(bytes));
    return 0;
}
