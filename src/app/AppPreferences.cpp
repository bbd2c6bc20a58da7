// The application object's preferences: the core reader and writer work on the
// application's own state; the report logo is decoded here, where Qt is.
#include "app/App.h"
#include "app/Preferences.h"

#include <QImage>
#include <QString>

#include <type_traits>

// The settings must live only in AppState: a field of the same name declared
// again on App would hide it, and the file would no longer reach the windows.
static_assert(std::is_same_v<decltype(&App::grgbname), std::string AppState::*>);
static_assert(std::is_same_v<decltype(&App::MonRGBName), std::string AppState::*>);
static_assert(std::is_same_v<decltype(&App::MonXYZtoRGB), Array2D<double> AppState::*>);
static_assert(std::is_same_v<decltype(&App::PR_RefSpecimen), std::shared_ptr<Specimen> AppState::*>);
static_assert(std::is_same_v<decltype(&App::mWinID), int64_t AppState::*>);

namespace {

std::shared_ptr<QImage> LoadLogo(const std::filesystem::path& file)
{
    auto picture = std::make_shared<QImage>();
    if (!picture->load(QString::fromStdString(file.string())) || picture->isNull())
        return nullptr;
    return picture;
}

} // namespace

void App::Open_Preferences()
{
    Preferences::ReadPreferences(*this, LoadLogo);
}

void App::Save_Preferences()
{
    Preferences::SavePreferences(*this);
}
