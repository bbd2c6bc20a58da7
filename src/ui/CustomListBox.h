#pragma once
// The list controls that carry Edit Copy and Edit Paste for their window.
// While such a list has the keyboard focus, the menu command reaches its
// handler, which asks the front copy window for its specimen clipboard text
// (Copy) or hands it the clipboard's text (Paste). A list of another window
// class than its own addresses nothing. Each window's lists live beside it;
// here are the steps they share.
#include "common/Platform.h"
#include "ui/WindowRegistry.h"

#include <QString>
#include <QTableView>
#include <QTableWidget>

#include <optional>
#include <string_view>

namespace CustomListBox {

// The front copy window when it is of the list's own window class.
template <typename W>
W* FrontCopyWindowAs()
{
    return qobject_cast<W*>(FrontCopyWindow());
}

template <typename W>
bool CopyFrom()
{
    W* w = FrontCopyWindowAs<W>();
    if (!w)
        return false;
    platform().SetClipboardText(w->ProcessCopyString().toStdString());
    return true;
}

// Hands the clipboard's text, where it lies, to `paste` with `w`; a text
// too large to hold is refused as the window refuses specimens it cannot
// store (its PasteTooLarge), or by `tooLarge` where the paste is not of
// specimens into a list. `through`: as ReadClipboardText's.
template <typename W, typename Paste>
void PasteClipboardInto(W& w, Paste paste, std::optional<char> through = std::nullopt,
                        void (*tooLarge)(W&) = nullptr)
{
    if (platform().ReadClipboardText([&](std::string_view text) { paste(w, text); },
                                     Platform::ClipboardKind::Clipboard, through) != Platform::ClipboardRead::TooLarge)
        return;
    if (tooLarge)
        tooLarge(w);
    else
        w.PasteTooLarge();
}

// The same with the front copy window, when that is of the list's own
// window class.
template <typename W, typename Paste>
bool PasteWith(Paste paste, std::optional<char> through = std::nullopt, void (*tooLarge)(W&) = nullptr)
{
    W* w = FrontCopyWindowAs<W>();
    if (!w)
        return false;
    PasteClipboardInto(*w, paste, through, tooLarge);
    return true;
}

template <typename W>
bool PasteInto()
{
    return PasteWith<W>([](W& w, std::string_view text) { w.ProcessPasteString(text); });
}

} // namespace CustomListBox
