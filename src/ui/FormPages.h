#pragma once
// The pages of a form's page panel past its first, made when first shown or
// first reached rather than with the form: a window costs what it shows. What
// the window writes into a page's controls before the page is made waits, and
// is written when it is, so that a page shows what it would have shown had it
// been made with the form.
#include "common/FormRow.h"
#include "ui/FormControls.h"

#include <QObject>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QStackedWidget;

namespace FormControls {

// What a write into a control sets: a whole value, which a later one replaces.
enum class Written { Row, Checked, Shown, Colour };

class FormPages : public QObject {
public:
    // `make` makes the rows of a page (CreatePage); then the writes waiting
    // for the page run, and `bind` binds its controls' events: the writes, as
    // the window's own while it fills its controls, reach no handler.
    void Defer(QStackedWidget* panel, const std::vector<FormRow>& rows, std::function<void(int page)> make,
               std::function<void(int page)> bind);
    // Whether a row waits for its page: it sits on the panel past its first page.
    static bool Waits(const std::vector<FormRow>& rows, const FormRow& r, const char* panel);
    // The control of that name (a literal), its page made first; null for a name not on a page.
    QWidget* Reach(const char* name);
    // Runs `write` now when the control's page is made; otherwise when it is,
    // in the order of the writes. `name` lives as long as the form (a literal). A later write of the same `what` of the same
    // control replaces an earlier one still waiting: each is a whole value.
    void Write(const char* name, Written what, std::function<void()> write);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Made(int page) const;
    void Make(int page);
    int PageOf(const char* name) const;
    struct Waiting {
        const char* Name;
        Written What;
        int Page;
        std::function<void()> Run;
    };
    QStackedWidget* panel_ = nullptr;
    std::string panelName_;
    const std::vector<FormRow>* rows_ = nullptr;
    std::function<void(int)> make_, bind_;
    std::vector<char> made_;
    std::vector<Waiting> waiting_;
    // The pages of the names asked about, by the names' own storage.
    mutable std::vector<std::pair<const char*, int>> pageOf_;
};

// Makes, in table order, the rows of `panel`'s page `page` and of the
// containers on it; returns them. Made on a page already shown, they are shown.
std::vector<QWidget*> CreatePage(QWidget* content, const std::vector<FormRow>& rows, const char* panel, int page,
                                 const FormDesign& design);

// A window's control on a page made when first shown: reaching it through ->
// or as a pointer makes its page. The window's own writes go through
// WriteWhenMade, which does not.
template <typename T>
class PageControl {
public:
    PageControl(FormPages& pages, const char* name) : pages_(&pages), name_(name) {}
    PageControl(const PageControl&) = delete;
    PageControl& operator=(const PageControl&) = delete;
    T* operator->() const { return Get(); }
    operator T*() const { return Get(); }
    const char* Name() const { return name_; }

private:
    T* Get() const
    {
        if (!control_)
            control_ = ControlOfKind<T>(pages_->Reach(name_), name_);
        return control_;
    }
    FormPages* pages_;
    const char* name_;
    mutable T* control_ = nullptr;
};

// FormPages::Write for a window's control: `write` gets the control.
template <typename T, typename F>
void WriteWhenMade(FormPages& pages, const PageControl<T>& control, Written what, F write)
{
    pages.Write(control.Name(), what, [&control, write] { write(*static_cast<T*>(control)); });
}

} // namespace FormControls
