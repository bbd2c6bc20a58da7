/*
 * DumpWindow hands an empty string to DumpWidget, which appends the line for its widget and then
 * calls itself for the child widgets, so a parent's line stands before its children's. Item views
 * and menu bars get the text of DumpModelItems and DumpMenu put into their own line. Texts go in
 * unescaped, so a label that holds a line break spreads over several lines of the dump.
 */
#pragma once
// A text picture of a window's widgets: each widget's name, class, geometry,
// state, font, tooltip, texts and items, one line each, children indented.
// Two builds that should show the same windows give the same text.
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

#include <string>

// rowCount() and columnCount() are asked for the root, so rows nested under other rows, as in a
// tree, are left out. Headings A and B over the rows 1, 2 and 3, 4 give "[A|B] / 1|2 / 3|4".
inline QString DumpModelItems(const QAbstractItemModel* model)
{
    QStringList items;
    if (!model)
        return {};
    QStringList headers;
    for (int c = 0; c < model->columnCount(); ++c)
        headers << model->headerData(c, Qt::Horizontal).toString();
    // There is one entry per column, even a blank one, so this skips only a model without columns;
    // two blank headings still give "[|]".
    if (!headers.isEmpty())
        items << "[" + headers.join('|') + "]";
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data().toString();
        items << cells.join('|');
    }
    return items.join(" / ");
}

inline QString DumpMenu(const QList<QAction*>& actions)
{
    QStringList out;
    for (QAction* a : actions) {
        if (a->isSeparator()) {
            out << "-";
            continue;
        }
        // Only states that differ from a plain action are marked: a disabled, checked Save with a
        // shortcut reads "Save(off)(on)<Ctrl+S>". The shortcut's toString() uses its portable
        // format by default, so the text does not depend on the platform or language.
        QString item = a->text() + (a->isEnabled() ? "" : "(off)") + (a->isVisible() ? "" : "(hidden)") +
                       (a->isChecked() ? "(on)" : "") + (a->shortcut().isEmpty() ? "" : "<" + a->shortcut().toString() + ">");
        if (QMenu* sub = a->menu())
            item += "{" + DumpMenu(sub->actions()) + "}";
        out << item;
    }
    return out.join(", ");
}

inline void DumpWidget(const QWidget* w, int depth, QString& out)
{
    const QRect g = w->geometry();
    // isVisible() is true only when the ancestors are shown too, so the children of a window not
    // yet shown all read "hidden". Position is relative to the parent.
    QString line = QString(depth * 2, ' ') + w->objectName() + " " + w->metaObject()->className() +
                   QString(" %1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()) +
                   (w->isEnabled() ? " on" : " off") + (w->isVisible() ? " shown" : " hidden") + " font=" +
                   w->font().toString();
    if (!w->toolTip().isEmpty())
        line += " tip=\"" + w->toolTip() + "\"";
    if (!w->windowTitle().isEmpty() && w->isWindow())
        line += " title=\"" + w->windowTitle() + "\"";
    // The first class that matches decides the text. Combo boxes, item views, tab widgets and menu
    // bars are none of these classes and are tested separately below.
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        line += " text=\"" + b->text() + "\"" + (b->isCheckable() ? (b->isChecked() ? " checked" : " unchecked") : "");
    else if (auto* l = qobject_cast<const QLabel*>(w))
        line += " text=\"" + l->text() + "\"";
    else if (auto* e = qobject_cast<const QLineEdit*>(w))
        line += " text=\"" + e->text() + "\"" + (e->isReadOnly() ? " readonly" : "");
    else if (auto* t = qobject_cast<const QPlainTextEdit*>(w))
        line += " text=\"" + t->toPlainText() + "\"";
    else if (auto* t = qobject_cast<const QTextEdit*>(w))
        line += " text=\"" + t->toPlainText() + "\"";
    else if (auto* s = qobject_cast<const QAbstractSpinBox*>(w))
        line += " text=\"" + s->text() + "\"";
    else if (auto* gb = qobject_cast<const QGroupBox*>(w))
        line += " title=\"" + gb->title() + "\"";
    if (auto* c = qobject_cast<const QComboBox*>(w)) {
        QStringList items;
        for (int i = 0; i < c->count(); ++i)
            items << c->itemText(i);
        line += QString(" current=%1 items=[").arg(c->currentIndex()) + items.join('|') + "]";
    }
    if (auto* v = qobject_cast<const QAbstractItemView*>(w))
        line += " items=[" + DumpModelItems(v->model()) + "]";
    if (auto* tabs = qobject_cast<const QTabWidget*>(w)) {
        QStringList names;
        for (int i = 0; i < tabs->count(); ++i)
            names << tabs->tabText(i);
        line += QString(" current=%1 tabs=[").arg(tabs->currentIndex()) + names.join('|') + "]";
    }
    if (auto* bar = qobject_cast<const QMenuBar*>(w))
        line += " menus=[" + DumpMenu(bar->actions()) + "]";
    out += line + "\n";
    // The order is that of children(), so raising or lowering a widget among its siblings moves
    // its line. Dialogs and popup menus with a parent are windows themselves and are skipped; a
    // dialog needs its own DumpWindow call.
    for (QObject* child : w->children())
        if (auto* cw = qobject_cast<QWidget*>(child))
            if (!cw->isWindow())
                DumpWidget(cw, depth + 1, out);
}

inline QString DumpWindow(const QWidget* window)
{
    QString out;
    DumpWidget(window, 0, out);
    return out;
}
