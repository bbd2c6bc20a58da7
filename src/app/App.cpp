#include "app/App.h"

#include "colour/ColorModule.h"

namespace {
App* gApp = nullptr;
}

App* app() { return gApp; }

App::App() { gApp = this; }

App::~App()
{
    if (gApp == this)
        gApp = nullptr;
}

void App::InitProgram()
{
    ColorModule::SetColorDefaults1();
    ColorModule::SetColorDefaults2();
    ColorModule::SetColorDefaults3();
    ColorModule::SetColorDefaults4();
    ColorModule::SetColorDefaults5();
    ColorModule::SetColorDefaults6();
}
