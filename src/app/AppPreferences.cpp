// The application object's preferences: the core reader and writer work on the
// application's own state; the report logo is decoded here, where Qt is.
#include "app/App.h"
#include "settings/Preferences.h"
#include "common/Platform.h"

#include <QImage>
#include <QString>

#include <type_traits>

// The settings must live only in AppState and its parts: a field of the same name declared
// again on App would hide it, and the file would no longer reach the windows.
static_assert(std::is_same_v<decltype(&App::grgbname), std::string WorkingSpace::*>,
              "App must not declare grgbname again: it is AppState's");
static_assert(std::is_same_v<decltype(&App::MonRGBName), std::string MonitorProfile::*>,
              "App must not declare MonRGBName again: it is AppState's");
static_assert(std::is_same_v<decltype(&App::MonXYZtoRGB), Array2D<double> MonitorProfile::*>,
              "App must not declare MonXYZtoRGB again: it is AppState's");
static_assert(std::is_same_v<decltype(&App::PR_RefSpecimen), std::shared_ptr<Specimen> InstrumentSession::*>,
              "App must not declare PR_RefSpecimen again: it is the instrument session's");
static_assert(std::is_same_v<decltype(&App::mWinID), int64_t AppState::*>,
              "App must not declare mWinID again: it is AppState's");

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
    if (const std::string said = Preferences::ReadPreferences(*this, LoadLogo); !said.empty())
        platform().MsgBox(said);
}

void App::Save_Preferences()
{
    if (!Preferences::SavePreferences(*this))
        platform().MsgBox(Preferences::kSaveErrorMessage);
}
