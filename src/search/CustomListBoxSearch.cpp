#include "search/CustomListBoxSearch.h"

#include "search/WinSearch.h"
#include "ui/CustomListBox.h"

using namespace CustomListBox;

bool CustomListBoxSearch::_EditCopy_Action() { return CopyFrom<WinSearch>(); }

bool CustomListBoxSearch::_EditPaste_Action()
{
    platform().ReadClipboardText([](std::string_view text) { WinSearch::Instance()->ProcessPasteString(text); });
    return true;
}
