#pragma once
// Every colour table filled, once per test program: the tables are only read
// after start-up, so filling them again would change nothing.
#include "colour/ColorTables.h"

inline void FillTables()
{
    static const bool filled = [] {
        ColorModule::FillStandardTables();
        return true;
    }();
    (void)filled;
}
