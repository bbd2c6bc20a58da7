#pragma once
// What the Preferences window's files share: the settings, and the moving of
// text, numbers and colours between the controls and them.
#include "settings/AppSettings.h"
#include "common/NumberFormat.h"
#include "graph/ColorSelector.h"

#include <QLineEdit>
#include <QString>

#include <stdexcept>
#include <string>
#include "ui/QtText.h"

namespace WinPreferencesFields {

// The settings every step reads and writes; a missing application object is
// the nil-object error of the open event.
inline AppState& State()
{
    AppState* a = appState();
    if (!a)
        throw std::runtime_error("no application object");
    return *a;
}

inline QString QText(const std::string& s) { return QString::fromStdString(s); }

// The default number-to-text form: as many decimals as the number needs, up
// to ten, or where that would read back as another number (1e-100 as "0"),
// the shortest digits that do, so that a field the closing reads back
// stores the setting it was shown.
inline QString PreferenceNumberText(double v)
{
    const std::string shown = Format(v, "-0.##########");
    return QText(KeptValueText(v, shown));
}

inline Color SwatchOf(const ColorSelector* c) { return c->RctColor()->FillColor; }
inline void SetSwatch(ColorSelector* c, Color color) { c->RctColor()->SetFillColor(color); }

} // namespace WinPreferencesFields
