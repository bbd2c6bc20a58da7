#include "collection/CustomListBoxGraph2D.h"

#include "collection/WinGraph2D.h"
#include "ui/CustomListBox.h"

using namespace CustomListBox;

// The graph window has no specimen text to give (its ProcessCopyString is
// empty): Copy there keeps what the user last copied on the clipboard.
bool CustomListBoxGraph2D::_EditCopy_Action() { return FrontCopyWindowAs<WinGraph2D>() != nullptr; }

bool CustomListBoxGraph2D::_EditPaste_Action() { return PasteInto<WinGraph2D>(); }
