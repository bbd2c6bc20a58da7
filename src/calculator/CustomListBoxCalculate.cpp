/*
 * Hands Edit Copy and Edit Paste from an operand list to the front calculator window, answering
 * false when there is none.
 */
#include "calculator/CustomListBoxCalculate.h"

#include "calculator/WinCalculate.h"
#include "ui/CustomListBox.h"

using namespace CustomListBox;

bool CustomListBoxCalculate::_EditPaste_Action()
{
    WinCalculate* w = FrontCopyWindowAs<WinCalculate>();
    return w && w->_EditPaste_Action();
}

bool CustomListBoxCalculate::_EditCopy_Action()
{
    WinCalculate* w = FrontCopyWindowAs<WinCalculate>();
    return w && w->_EditCopy_Action();
}
