#pragma once
// The fuzzing build defines VANTOREL_STRICT_BOUNDS: there an index outside a
// fixed-size array stops the program at once, so a reader that leans on a
// caught exception or on reading zeros past the end shows as a finding.
// Elsewhere the arrays keep their forgiving behaviour.
#include <cstdlib>

inline void StopOutsideBounds([[maybe_unused]] bool outside)
{
#if defined(VANTOREL_STRICT_BOUNDS)
    if (outside)
        std::abort();
#endif
}
