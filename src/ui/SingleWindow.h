#pragma once
// The one window of a kind: made when it is first asked for and forgotten
// when it is deleted, as the QPointer it is. A window that records itself
// from its constructor (`gInstance = this`) is known while it is made.
#include <QPointer>

template <class W>
class SingleWindow : public QPointer<W> {
public:
    using QPointer<W>::operator=;

    // The window, or none. Where `closing` is given, a window that says it
    // is closing (its deletion still pending) counts as none.
    W* Existing(bool W::*closing = nullptr) const
    {
        W* w = this->data();
        return w && !(closing && w->*closing) ? w : nullptr;
    }

    // The window; where there is none (or only a closing one), the one
    // `make` makes (its constructor may be the window's own), kept and then
    // handed to `open` before it is returned.
    template <class Make, class Open>
    W* Instance(Make&& make, Open&& open, bool W::*closing = nullptr)
    {
        if (!Existing(closing)) {
            *this = nullptr;
            W* made = make();
            *this = made;
            open(*made);
        }
        return this->data();
    }

    template <class Make>
    W* Instance(Make&& make)
    {
        return Instance(make, [](W&) {});
    }
};
