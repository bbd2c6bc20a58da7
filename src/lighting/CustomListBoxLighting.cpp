/*
 * Copy and paste for the Lighting window's list, done by the shared CustomListBox templates.
 */
#include "lighting/CustomListBoxLighting.h"

#include "lighting/WinLighting.h"
#include "ui/CustomListBox.h"

using namespace CustomListBox;

bool CustomListBoxLighting::_EditCopy_Action() { return CopyFrom<WinLighting>(); }

bool CustomListBoxLighting::_EditPaste_Action() { return PasteInto<WinLighting>(); }
