#pragma once
// How the windows run a click or timer tick that reaches an instrument: the
// error that ends it is said as a message.
#include "common/Platform.h"
#include "instruments/SerialLink.h"
#include "instruments/VendorLibrary.h"

#include <utility>

inline void ShowInstrumentError(const std::exception& e)
{
    platform().MsgBox(e.what());
    // A port found gone ends the connection, once its loss has been said.
    SerialLinkMayHaveEnded();
}

// False when the action ended with an error, which has then been said.
template <typename F>
bool RunInstrumentAction(F&& action)
{
    if (const std::optional<std::string> error = InstrumentActionError(std::forward<F>(action))) {
        platform().MsgBox(*error);
        SerialLinkMayHaveEnded();
        return false;
    }
    return true;
}
