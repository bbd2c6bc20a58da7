#pragma once
// Every colour table filled, once per test program: the tables are only read
// after start-up, so filling them again would change nothing.
#include "colour/ColorTables.h"

inline void FillTables()
{
    static const bool filled = [] {
        ColorModule::SetColorDefaults1();
        ColorModule::SetColorDefaults2();
        ColorModule::SetColorDefaults3();
        ColorModule::SetColorDefaults4();
        ColorModule::SetColorDefaults5();
        ColorModule::SetColorDefaults6();
        return true;
    }();
    (void)filled;
}
