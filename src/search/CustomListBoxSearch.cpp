/*
 * Hands the list's copy and paste on to the search window; paste reports true whatever the text
 * held.
 */
#include "search/CustomListBoxSearch.h"

#include "search/WinSearch.h"
#include "ui/CustomListBox.h"

using namespace CustomListBox;

bool CustomListBoxSearch::_EditCopy_Action() { return CopyFrom<WinSearch>(); }

bool CustomListBoxSearch::_EditPaste_Action()
{
    PasteClipboardInto(*WinSearch::Instance(), [](WinSearch& w, std::string_view text) { w.ProcessPasteString(text); });
    return true;
}
