#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

#include <optional>
#include <utility>
#include <vector>

// The file in which drawn icon pictures are kept between runs: each picture's
// pixels under a key naming everything they were drawn from. The file sits in
// the user's cache folder, where anything may have been put: whatever is not a
// whole file of this format, written under the same generation (the drawing
// code that made the pixels), reads as no file at all.
//
// Layout, numbers little-endian 32-bit: the 8-byte magic; the CRC-32 of all
// that follows it; the generation's length and bytes; the count of pictures;
// for each its key's length and bytes, width, height, QImage format and
// width * height 32-bit pixels, row after row.
class IconPictureFile {
public:
    struct Picture {
        QByteArrayView key;
        int width = 0;
        int height = 0;
        QImage::Format format = QImage::Format_Invalid;
        QByteArrayView pixels;
    };

    // The limits a picture must keep to be written or read.
    static constexpr int MaxSide = 1024;
    static constexpr qsizetype MaxKey = 4096;

    // The pictures of bytes written by encode() under generation, each
    // viewing into bytes; nullopt when they are anything else (damaged, cut
    // short, a key twice, another generation).
    static std::optional<std::vector<Picture>> decode(QByteArrayView bytes, QByteArrayView generation);
    // The picture as the image it was encoded from.
    static QImage image(const Picture &picture);

    // Whether an image can be kept: a 32-bit format and sides within the limit.
    static bool fits(const QImage &image);
    // The file of the pictures that fit, in the order given.
    static QByteArray encode(const std::vector<std::pair<QByteArray, QImage>> &pictures, QByteArrayView generation);

    // bytes with their checksum made to match what follows it (no change
    // when too short to hold one): lets a fuzzer reach past the checksum.
    static QByteArray sealed(QByteArray bytes);
};
