#include "app/App.h"
#include "colour/ColorModule.h"

#include <gtest/gtest.h>

TEST(App, InitProgramFillsTheTables)
{
    App application;
    ASSERT_EQ(app(), &application);
    application.InitProgram();
    EXPECT_EQ(ColorModule::gperfectdiffuser[200], 1.0);
}
