#pragma once
// Saving a drawn picture as an image file, its format chosen by the file
// name's extension.
#include "common/Platform.h"

#include <string>
#include <vector>

class QImage;

struct ImageFormat {
    const char* Extension;  // lower case, with its period
    const char* Format;     // the picture writer's name for it
    int Quality;            // -1: the writer's default
};

// The save dialog's types for a picture: the filter offers JPEG and PNG, and
// a typed extension of any format the writers know is kept.
std::vector<FileType> PictureSaveTypes();

// The format the file name's extension asks for (any letter case); none for
// a name without a period in its last component or with another extension.
const ImageFormat* ImageFormatForFile(const std::string& path);

// Writes the picture beside the target and renames it over the target when
// complete. A format the platform cannot write shows "Unsupported format on
// this platform. Choose a different format.", any other failure
// `failureMessage`; false then, and an existing file is left as it was.
bool WriteImageFile(const QImage& picture, const std::string& path, const ImageFormat& format,
                    const std::string& failureMessage);
