/*
 * Walks the widgets below a root and measures each text with Qt's font metrics against the room
 * its control has, in pixels. TextsThatDoNotFit picks the check by control type, and each check
 * appends its findings to one shared list through Report, so an empty list means that no check
 * found a misfit. Sizes are read as they stand and nothing is laid out here, so the caller must
 * have the layouts applied beforehand.
 */
#pragma once
// Finds the texts that do not fit their controls: captions, field values,
// pop-up rows and list cells whose text, drawn in the control's own font,
// is wider (or, for labels, taller) than the room the control gives it.
// Each finding reads "Control: text (needs N, has M)".
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTableView>

#include <string>
#include <vector>

namespace text_fit {

inline std::string Name(const QWidget* w)
{
    return (w->objectName().isEmpty() ? std::string(w->metaObject()->className()) : w->objectName().toStdString());
}

inline void Report(std::vector<std::string>& out, const QWidget* w, const QString& text, int needs, int has)
{
    out.push_back(Name(w) + ": " + text.toStdString() + " (needs " + std::to_string(needs) + ", has " +
                  std::to_string(has) + ")");
}

// Lines are measured one by one because horizontalAdvance takes its text as a single line and does
// not break at a newline.
inline int Widest(const QFontMetrics& fm, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

inline void CheckLabel(const QLabel* l, std::vector<std::string>& out)
{
    const QString text = l->text();
    // Rich text is passed over: its tags would be measured as if they were drawn.
    if (text.isEmpty() || l->textFormat() == Qt::RichText || Qt::mightBeRichText(text))
        return;
    const QFontMetrics fm = l->fontMetrics();
    // A negative indent, Qt's default, counts as none; unclamped it would widen the room. Contents
    // 100 wide with margin 2 and indent -1 leave 96.
    const int room = l->contentsRect().width() - 2 * l->margin() - std::max(0, l->indent());
    if (l->wordWrap()) {
        // The text is wrapped at the room's width in a rectangle far taller than any label, so the
        // height comes out unrestricted. The width still exceeds the room when a single word is
        // too long to break.
        const QRect needed = fm.boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, text);
        if (needed.width() > room || needed.height() > l->contentsRect().height() + 1)
            Report(out, l, text, needed.height(), l->contentsRect().height());
        return;
    }
    const int needs = Widest(fm, text);
    if (needs > room)
        Report(out, l, text, needs, room);
    const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    // Two pixels of overrun are tolerated: three lines at a spacing of 16 need 48, which passes at
    // a height of 46 and is reported at 45. A label too narrow and too low yields two findings.
    if (lines > 1 && lines * fm.lineSpacing() > l->contentsRect().height() + 2)
        Report(out, l, text, lines * fm.lineSpacing(), l->contentsRect().height());
}

inline void CheckButton(const QAbstractButton* b, std::vector<std::string>& out)
{
    QString text = b->text();
    // An ampersand marks the shortcut letter and is not drawn, so it must not add to the width.
    text.remove(QLatin1Char('&'));
    if (text.isEmpty())
        return;
    // The size hint includes the indicator and its gap, which the text's width alone would miss.
    if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b)) {
        if (b->sizeHint().width() > b->width())
            Report(out, b, text, b->sizeHint().width(), b->width());
        return;
    }
    const int needs = b->fontMetrics().horizontalAdvance(text) + 4;
    if (needs > b->width())
        Report(out, b, text, needs, b->width());
}

inline void CheckCombo(const QComboBox* c, std::vector<std::string>& out)
{
    // The style works out the text field's rectangle from these options, leaving out the arrow, so
    // the frame and editable state must match the box.
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = c->isEditable();
    opt.frame = c->hasFrame();
    opt.subControls = QStyle::SC_All;
    const int room = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width();
    QStringList texts;
    for (int i = 0; i < c->count(); ++i)
        texts << c->itemText(i);
    // What was typed into an editable box need not be among its items.
    if (c->isEditable())
        texts << c->currentText();
    for (const QString& text : texts) {
        // A non-editable pop-up draws its text with a small inset.
        const int needs = c->fontMetrics().horizontalAdvance(text) + (c->isEditable() ? 4 : 2);
        if (needs > room)
            Report(out, c, text, needs, room);
    }
}

// A field scrolls a long value as the user types; its hint must fit.
inline void CheckLineEdit(const QLineEdit* e, std::vector<std::string>& out)
{
    const QString text = e->placeholderText();
    // The hint is drawn only while the field is empty, so a filled field has nothing to check.
    if (text.isEmpty() || !e->text().isEmpty())
        return;
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QMargins m = e->textMargins();
    const int room = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).width() - m.left() -
                     m.right() - 2 * 2;  // the line edit's own inner margin
    const int needs = e->fontMetrics().horizontalAdvance(text);
    if (needs > room)
        Report(out, e, text, needs, room);
}

inline void CheckTable(const QTableView* t, std::vector<std::string>& out)
{
    const QAbstractItemModel* model = t->model();
    if (!model)
        return;
    // The inset Qt's item drawing leaves on each side of a cell's text.
    const int margin = t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1;
    const QHeaderView* h = t->horizontalHeader();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (t->isColumnHidden(c))
            continue;
        if (h->isVisible()) {
            const QString heading = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            const int needs = h->fontMetrics().horizontalAdvance(heading) + 2 * margin + 2;
            if (!heading.isEmpty() && needs > h->sectionSize(c))
                Report(out, t, QStringLiteral("heading ") + heading, needs, h->sectionSize(c));
        }
        // Rows scrolled out of view or hidden are measured too; only hidden columns are left out.
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex index = model->index(r, c);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty() || t->rowSpan(r, c) < 1 || t->columnSpan(r, c) < 1)
                continue;
            // A cell covered by another's span is not drawn.
            bool covered = false;
            // A cell in column 1 that spans 3 columns covers column 3, since 3 > 3 - 1.
            for (int c0 = 0; c0 < c && !covered; ++c0)
                covered = t->columnSpan(r, c0) > c - c0;
            if (covered)
                continue;
            const QVariant fontData = index.data(Qt::FontRole);
            // The model's font for a cell takes precedence over the table's, as it does in
            // drawing.
            const QFont font = fontData.isValid() ? fontData.value<QFont>() : t->font();
            int room = 0;
            // A spanning cell has the width of all its shown columns: 80 and 40 with margin 3
            // leave 114, and a 16 wide icon brings that to 95.
            for (int k = 0; k < t->columnSpan(r, c); ++k)
                room += t->isColumnHidden(c + k) ? 0 : t->columnWidth(c + k);
            room -= 2 * margin;
            if (index.data(Qt::DecorationRole).isValid())
                room -= t->iconSize().width() + margin;
            const int needs = QFontMetrics(font).horizontalAdvance(text);
            if (needs > room)
                Report(out, t, QStringLiteral("row %1 column %2 ").arg(r).arg(c) + text, needs, room);
        }
    }
}

// Every control under `root` that the user can see.
inline std::vector<std::string> TextsThatDoNotFit(QWidget* root)
{
    std::vector<std::string> out;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren leaves out the root itself, which may be a control to check.
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        // Visibility is judged relative to the root, so a window not yet shown can be checked,
        // while controls hidden inside it are skipped.
        if (!w->isVisibleTo(root) && w != root)
            continue;
        if (w->parentWidget() && qobject_cast<QAbstractItemView*>(w->parentWidget()->parentWidget()))
            continue;  // an item view's own editors and headers are checked with the view
        if (auto* l = qobject_cast<QLabel*>(w))
            CheckLabel(l, out);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            CheckButton(b, out);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            CheckCombo(c, out);
        else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // An editable combo box's inner field is left to CheckCombo, which measures its text.
            if (!qobject_cast<QComboBox*>(e->parentWidget()))
                CheckLineEdit(e, out);
        } else if (auto* t = qobject_cast<QTableView*>(w))
            CheckTable(t, out);
    }
    return out;
}

} // namespace text_fit
