/*
 * Words the count of kept specimens, with separate sentences for none and one.
 */
#include "formats/ImportMessages.h"

std::string ImportedCountText(std::size_t count)
{
    if (count == 0)
        return "No specimen was read.";
    if (count == 1)
        return "1 specimen was read and is kept.";
    return std::to_string(count) + " specimens were read and are kept.";
}
