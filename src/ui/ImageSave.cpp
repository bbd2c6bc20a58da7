/*
 * Maps a file name's extension to an image format through one table and writes a picture in that
 * format. The save dialog's types and the format lookup read the same table, so an extension the
 * dialog is told to keep has an entry for the lookup. Writing goes into a QSaveFile, where GIF
 * takes our own encoder and the other formats Qt's writer. The target is replaced only by a
 * successful commit at the end.
 */
#include "ui/ImageSave.h"

#include "common/GifWriter.h"
#include "common/Platform.h"
#include "common/TextCompare.h"
#include "specimen/SpecModule.h"
#include "ui/FileTypes.h"

#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

// JPEG at its best quality. Qt's PNG writer takes the quality as the
// inverse of a compression level, 100 storing the pixels uncompressed: its
// default compresses them, losslessly like every level.
constexpr ImageFormat kFormats[] = {
    {".jpg", "jpeg", 100}, {".jpeg", "jpeg", 100}, {".jfif", "jpeg", 100}, {".jpe", "jpeg", 100},
    {".png", "png", -1},   {".tif", "tiff", -1},   {".tiff", "tiff", -1},  {".jfx", "tiff", -1},
    {".gif", "gif", -1},
};

} // namespace

std::vector<FileType> PictureSaveTypes()
{
    std::vector<FileType> types = FileTypeRegistry::DialogTypes(FileTypesMac::All());
    for (FileType& type : types)
        for (const ImageFormat& f : kFormats)
            type.AlsoKept.push_back(f.Extension);
    return types;
}

// The pointer returned leads into the static table, so the caller must not free it.
const ImageFormat* ImageFormatForFile(const std::string& path)
{
    // Only the file's own name decides the format, not a folder with a period.
    const size_t slash = path.find_last_of("/\\");
    const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    if (SpecModule::FindFileExtension(fileName) <= 0)
        return nullptr;
    // The last period counts: "scan.v2.TIF" gives ".TIF", which matches ".tif".
    const std::string ext = fileName.substr(fileName.rfind('.'));
    for (const ImageFormat& f : kFormats)
        if (EqualsIgnoringCase(ext, f.Extension))
            return &f;
    return nullptr;
}

namespace {

// Qt reads GIF but has no writer for it: our own encoder writes it.
bool WriteGif(const QImage& picture, QSaveFile& file)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull())
        return false;
    const auto width = static_cast<size_t>(rgb.width()), height = static_cast<size_t>(rgb.height());
    std::vector<std::uint8_t> pixels(width * height * 3);
    for (size_t y = 0; y < height; ++y) {
        const uchar* row = rgb.constScanLine(static_cast<int>(y));
        // QImage pads its rows to a multiple of four bytes, while this buffer is packed: at 5
        // pixels wide, 15 bytes are copied from a row that takes 16, and row 2 starts at byte 30.
        std::copy(row, row + width * 3, pixels.begin() + static_cast<std::ptrdiff_t>(y * width * 3));
    }
    std::vector<std::uint8_t> gif;
    if (!EncodeGif(pixels.data(), pixels.size(), width, height, gif))
        return false;
    // A short write counts as a failure, and commit runs only after a full one.
    return file.write(reinterpret_cast<const char*>(gif.data()), static_cast<qint64>(gif.size())) ==
               static_cast<qint64>(gif.size()) &&
           file.commit();
}

} // namespace

bool WriteImageFile(const QImage& picture, const std::string& path, const ImageFormat& format,
                    const std::string& failureMessage)
{
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        platform().MsgBox(failureMessage);
        return false;
    }
    if (std::string_view(format.Format) == "gif") {
        if (!WriteGif(picture, file)) {
            file.cancelWriting();
            platform().MsgBox(failureMessage);
            return false;
        }
        return true;
    }
    QImageWriter writer(&file, format.Format);
    if (format.Quality >= 0)
        writer.setQuality(format.Quality);
    if (!writer.canWrite()) {
        file.cancelWriting();
        // canWrite sets the error that tells an unsupported format from other failures.
        platform().MsgBox(writer.error() == QImageWriter::UnsupportedFormatError
                              ? "Unsupported format on this platform. Choose a different format."
                              : failureMessage);
        return false;
    }
    // The order matters: after a failed write the commit is skipped, so a partial picture does not
    // take the target's name.
    if (!writer.write(picture) || !file.commit()) {
        file.cancelWriting();
        platform().MsgBox(failureMessage);
        return false;
    }
    return true;
}
