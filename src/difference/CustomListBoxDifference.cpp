/*
 * Passes the copy and paste actions on to the shared list templates, instantiated for
 * WinDifference.
 */
#include "difference/CustomListBoxDifference.h"

#include "difference/WinDifference.h"
#include "ui/CustomListBox.h"

using namespace CustomListBox;

bool CustomListBoxDifference::_EditCopy_Action() { return CopyFrom<WinDifference>(); }

bool CustomListBoxDifference::_EditPaste_Action() { return PasteInto<WinDifference>(); }
