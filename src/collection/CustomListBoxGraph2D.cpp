#include "collection/CustomListBoxGraph2D.h"

#include "collection/WinGraph2D.h"
#include "ui/CustomListBox.h"

using namespace CustomListBox;

bool CustomListBoxGraph2D::_EditCopy_Action() { return CopyFrom<WinGraph2D>(); }

bool CustomListBoxGraph2D::_EditPaste_Action() { return PasteInto<WinGraph2D>(); }
