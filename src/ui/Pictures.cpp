/*
 * Gives each picture an accessor that loads it on first use and keeps it in its own static
 * pointer. The accessors are stamped out by one macro and share Load, which registers the
 * resources before it reads from them.
 */
#include "ui/Pictures.h"

#include <QPixmap>
#include <QString>

#include <memory>

// The resources are linked from a static library: register them explicitly.
static void InitPictureResources()
{
    // Kept outside the unnamed namespace because Q_INIT_RESOURCE cannot be used inside one.
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(resources);
        done = true;
    }
}

namespace {

const QPixmap* Load(std::unique_ptr<QPixmap>& kept, const char* resourceName)
{
    // Filled only after a successful load, so a failure leaves it null and the next call tries
    // again. The static keeps ownership; callers must not delete the result.
    if (!kept) {
        InitPictureResources();
        auto picture = std::make_unique<QPixmap>();
        // "CVG_Background" has no extension; its format is found from its content.
        if (picture->load(QStringLiteral(":/images/") + QString::fromLatin1(resourceName)))
            kept = std::move(picture);
    }
    return kept.get();
}

} // namespace

#define VANTOREL_PICTURE(accessor, name)          \
    const QPixmap* accessor()                     \
    {                                             \
        static std::unique_ptr<QPixmap> kept;     \
        return Load(kept, name);                  \
    }

VANTOREL_PICTURE(ab_T25_255x255, "ab_T25_255x255.png")
VANTOREL_PICTURE(spectrum_background, "spectrum_background.png")
VANTOREL_PICTURE(CVG_Background, "CVG_Background")
VANTOREL_PICTURE(by_rows, "by_rows.png")
VANTOREL_PICTURE(by_columns, "by_columns.png")
VANTOREL_PICTURE(chart1D_icon, "chart1D_icon.png")
VANTOREL_PICTURE(chart3D_icon, "chart3D_icon.png")
