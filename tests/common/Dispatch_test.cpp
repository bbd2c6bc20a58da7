#include "common/Dispatch.h"

#include <gtest/gtest.h>

namespace {

// The comparison of a wide build with the narrower one it stands in for rests
// on this: a limit holds back every build wider than it and no other, and the
// plain builds hold back all of them.
TEST(Dispatch, ALimitHoldsBackOnlyTheWiderBuilds)
{
    using Dispatch::Extension;
    const bool plain = Dispatch::SetPlainCode(false);
    const Extension widest = Dispatch::SetWidest(Extension::Avx512);
    for (const Extension e : {Extension::Avx, Extension::Avx2, Extension::Avx512})
        EXPECT_EQ(Dispatch::Wide(e), Dispatch::Has(e));

    Dispatch::SetWidest(Extension::Avx);
    EXPECT_EQ(Dispatch::Wide(Extension::Avx), Dispatch::Has(Extension::Avx));
    EXPECT_FALSE(Dispatch::Wide(Extension::Avx2));
    EXPECT_FALSE(Dispatch::Wide(Extension::Avx512));

    Dispatch::SetWidest(Extension::Avx512);
    Dispatch::SetPlainCode(true);
    for (const Extension e : {Extension::Avx, Extension::Avx2, Extension::Avx512})
        EXPECT_FALSE(Dispatch::Wide(e));

    Dispatch::SetPlainCode(plain);
    Dispatch::SetWidest(widest);
}

} // namespace
