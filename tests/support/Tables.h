#pragma once
// Every colour table filled, once per test program: the tables are only read
// after start-up, so filling them again would change nothing.
#include "colour/ColorTables.h"
#include "common/Array2D.h"

inline void FillTables()
{
    static const bool filled = [] {
        ColorModule::FillStandardTables();
        return true;
    }();
    (void)filled;
}

// The 3 x 3 identity, an RGB conversion that leaves XYZ as it is.
inline Array2D<double> IdentityMatrix()
{
    Array2D<double> m(3, 3);
    for (std::size_t i = 0; i < 3; ++i)
        m.at(i, i) = 1;
    return m;
}
