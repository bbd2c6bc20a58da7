#include "ui/FieldLeaving.h"

#include <QEvent>
#include <QFocusEvent>
#include <QObject>

#include <algorithm>
#include <vector>

namespace FieldLeaving {

namespace {

// The fields whose check runs now (a message box of one may take the focus
// from another field, whose check then runs too).
std::vector<const QObject*>& Running()
{
    static std::vector<const QObject*> running;
    return running;
}

} // namespace

bool Leaves(const QEvent* event)
{
    return event->type() == QEvent::FocusOut
           && static_cast<const QFocusEvent*>(event)->reason() != Qt::PopupFocusReason;
}

bool Run(const QObject* field, const std::function<void()>& check)
{
    std::vector<const QObject*>& running = Running();
    if (std::find(running.begin(), running.end(), field) != running.end())
        return false;
    running.push_back(field);
    struct Done {
        std::vector<const QObject*>& running;
        ~Done() { running.pop_back(); }
    } done{running};
    check();
    return true;
}

bool Check(const QObject* field, const QEvent* event, const std::function<void()>& check)
{
    return Leaves(event) && Run(field, check);
}

} // namespace FieldLeaving
