/*
 * Works out from the form's row table which panel page each control sits on, and puts off making
 * pages 1 and up until they are needed. Defer must come first; after it a page is made either by
 * its Show event, caught by the event filter, or by Reach. Both go through Make, which creates the
 * controls, runs the writes held for them and then binds their events. CreatePage makes the
 * widgets and keeps no state of its own.
 */
#include "ui/FormPages.h"

#include <QEvent>
#include <QStackedWidget>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace FormControls {

namespace {

const FormRow* RowNamed(const std::vector<FormRow>& rows, const char* name)
{
    for (const FormRow& r : rows)
        if (std::strcmp(r.Name, name) == 0)
            return &r;
    return nullptr;
}

// The page of `panel` a row sits on, itself or through its containers; -1 off the panel.
int PanelPage(const std::vector<FormRow>& rows, const FormRow& r, const char* panel)
{
    // The page comes from the ancestor placed directly on the panel: for a field in a box whose
    // own row says page 2, the first step finds the box, the second returns 2. An empty or unknown
    // parent ends the walk.
    for (const FormRow* row = &r; row && *row->Parent; row = RowNamed(rows, row->Parent))
        if (std::strcmp(row->Parent, panel) == 0)
            return row->Page;
    return -1;
}

} // namespace

bool FormPages::Waits(const std::vector<FormRow>& rows, const FormRow& r, const char* panel)
{
    return PanelPage(rows, r, panel) > 0;
}

void FormPages::Defer(QStackedWidget* panel, const std::vector<FormRow>& rows, std::function<void(int page)> make,
                      std::function<void(int page)> bind)
{
    panel_ = panel;
    panelName_ = panel->objectName().toStdString();
    // Only the address is kept, so the table must outlive this object.
    rows_ = &rows;
    make_ = std::move(make);
    bind_ = std::move(bind);
    made_.assign(static_cast<std::size_t>(panel->count()), 0);
    made_[0] = 1;
    for (int page = 1; page < panel->count(); ++page)
        panel->widget(page)->installEventFilter(this);
}

bool FormPages::Made(int page) const
{
    return page >= 0 && static_cast<std::size_t>(page) < made_.size() && made_[static_cast<std::size_t>(page)];
}

void FormPages::Make(int page)
{
    if (!panel_ || Made(page) || page < 0 || static_cast<std::size_t>(page) >= made_.size())
        return;
    // Marked before anything is made, so that a write or binding that reaches a control of this
    // same page returns here at once instead of making it twice.
    made_[static_cast<std::size_t>(page)] = 1;
    panel_->widget(page)->removeEventFilter(this);
    make_(page);
    // The writes are taken out first: one may reach a control of another page.
    std::vector<Waiting> due;
    for (auto it = waiting_.begin(); it != waiting_.end();)
        if (it->Page == page) {
            due.push_back(std::move(*it));
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    for (Waiting& w : due)
        w.Run();
    bind_(page);
}

int FormPages::PageOf(const char* name) const
{
    if (!rows_)
        throw std::logic_error(std::string("The page of ") + name + " is reached before the form is made.");
    for (const auto& [known, page] : pageOf_)
        if (known == name)
            return page;
    const FormRow* r = RowNamed(*rows_, name);
    const int page = r ? PanelPage(*rows_, *r, panelName_.c_str()) : -1;
    // A name that is on no page is remembered too, as -1, which spares walking the table again.
    pageOf_.emplace_back(name, page);
    return page;
}

QWidget* FormPages::Reach(const char* name)
{
    const int page = PageOf(name);
    if (page < 0)
        return nullptr;
    Make(page);
    return panel_->widget(page)->findChild<QWidget*>(QString::fromUtf8(name));
}

void FormPages::Write(const char* name, Written what, std::function<void()> write)
{
    const int page = PageOf(name);
    if (page < 0 || Made(page)) {
        write();
        return;
    }
    const auto same = [&](const Waiting& w) { return w.What == what && std::strcmp(w.Name, name) == 0; };
    // The replacement keeps the earlier write's place: Row of A, Checked of B, then Row of A again
    // runs A's new value first, then B's.
    if (auto it = std::find_if(waiting_.begin(), waiting_.end(), same); it != waiting_.end())
        it->Run = std::move(write);
    else
        waiting_.push_back({name, what, page, std::move(write)});
}

bool FormPages::eventFilter(QObject* watched, QEvent* event)
{
    // Shown: its controls are made before anything draws or focuses them.
    if (event->type() == QEvent::Show && panel_)
        for (int page = 1; page < panel_->count(); ++page)
            if (panel_->widget(page) == watched)
                Make(page);
    return QObject::eventFilter(watched, event);
}

std::vector<QWidget*> CreatePage(QWidget* content, const std::vector<FormRow>& rows, const char* panel, int page,
                                 const FormDesign& design)
{
    std::vector<QWidget*> made;
    std::vector<bool> hidden;
    for (const FormRow& r : rows)
        if (PanelPage(rows, r, panel) == page) {
            made.push_back(CreateRow(content, r, design));
            hidden.push_back(r.Style & kHidden);
        }
    // A widget made under one already shown waits for a show of its own.
    auto* pages = content->findChild<QStackedWidget*>(QString::fromUtf8(panel));
    // Only direct children of the page need showing, since what they contain appears with them;
    // rows styled hidden stay hidden.
    if (QWidget* shown = pages ? pages->widget(page) : nullptr; shown && shown->isVisible())
        for (std::size_t i = 0; i < made.size(); ++i)
            if (made[i]->parentWidget() == shown && !hidden[i])
                made[i]->show();
    return made;
}

} // namespace FormControls
