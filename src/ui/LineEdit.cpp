#include "ui/LineEdit.h"

#include "ui/TextPaste.h"

#include <QComboBox>
#include <QItemEditorFactory>
#include <QStyle>

namespace {

// Qt's own editors, but a field of ours for a text.
class CellEditors : public QItemEditorFactory {
public:
    explicit CellEditors(const QItemEditorFactory* qt) : qt_(qt) {}
    QWidget* createEditor(int type, QWidget* parent) const override
    {
        if (type != QMetaType::QString)
            return qt_->createEditor(type, parent);
        auto* line = new LineEdit(parent);
        line->setFrame(line->style()->styleHint(QStyle::SH_ItemView_DrawDelegateFrame, nullptr, line));
        return line;
    }
    QByteArray valuePropertyName(int type) const override { return qt_->valuePropertyName(type); }

private:
    const QItemEditorFactory* qt_;  // Qt's built-in one, which lives for the whole run
};

} // namespace

void LineEdit::MakeEditable(QComboBox* box)
{
    auto* line = new LineEdit(box);
    line->setPalette(box->palette());  // as Qt's own line is made
    box->setLineEdit(line);
    if (box->currentIndex() >= 0)
        line->setText(box->itemText(box->currentIndex()));
}

void LineEdit::UseForCellEditors()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QItemEditorFactory::setDefaultFactory(new CellEditors(QItemEditorFactory::defaultFactory()));
}

bool LineEdit::event(QEvent* e)
{
    return TextPaste::LineEvent(this, e) || QLineEdit::event(e);
}
