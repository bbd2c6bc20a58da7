#pragma once
// A window test's fixture with the application object running over it: the
// application's settings, menu handlers and windows take the place of the
// fixture's stand-ins for the test, and `application` names the application.
#include "app/App.h"

#include <memory>

template <class WindowFixture>
class OnTheApplication : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        application = std::make_unique<App>();
    }
    // The fixture's windows go before the application they refer to.
    void TearDown() override
    {
        WindowFixture::TearDown();
        application.reset();
    }

    std::unique_ptr<App> application;
};
