#include "ui/LongTextFields.h"

#include "ui/FocusWatcher.h"
#include "ui/ShownText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>
#include <limits>
#include <string_view>

namespace {

QLineEdit* LineOf(QWidget* field)
{
    if (auto* box = qobject_cast<QComboBox*>(field))
        return box->lineEdit();
    return qobject_cast<QLineEdit*>(field);
}

// The part of `text` a field shows.
std::string_view ShownPartIn(QWidget* field, std::string_view text)
{
    const QLineEdit* line = LineOf(field);
    if (!line)
        return ShownPart(text, LongTextFields::kAreaChars);
    // Whole where the field lays it out whole, counted in UTF-16 units.
    const auto limit = static_cast<std::size_t>(std::clamp(line->maxLength(), 0, LongTextFields::kLineUnits));
    if (text.size() <= limit)
        return text;
    if (const std::string_view part = ShownPart(text, limit); part.size() == text.size()
        && static_cast<std::size_t>(QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size())).size()) <= limit)
        return text;
    return ShownPart(text, std::min(ShownChars, limit / 2));
}

void SetFieldText(QWidget* field, const QString& shown)
{
    if (auto* box = qobject_cast<QComboBox*>(field)) {
        box->setCurrentText(shown);
        if (QLineEdit* line = box->lineEdit())
            line->setCursorPosition(0);
    } else if (auto* line = qobject_cast<QLineEdit*>(field)) {
        line->setText(shown);
        line->setCursorPosition(0);
    } else if (auto* area = qobject_cast<QTextEdit*>(field)) {
        area->setPlainText(shown);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        plain->setPlainText(shown);
    }
}

} // namespace

QString LongTextFields::Mark() { return QStringLiteral("\u2026"); }

LongTextFields::~LongTextFields()
{
    for (const Held& h : held_)
        QObject::disconnect(h.Edited);
}

LongTextFields::Kept* LongTextFields::Find(const QWidget* field)
{
    const auto k = std::find_if(kept_.begin(), kept_.end(), [field](const Kept& kept) { return kept.Field == field; });
    return k == kept_.end() ? nullptr : &*k;
}

void LongTextFields::Hold(QWidget* field)
{
    if (std::any_of(held_.begin(), held_.end(), [field](const Held& h) { return h.Field == field; }))
        return;
    QMetaObject::Connection edited;
    if (QLineEdit* line = LineOf(field)) {
        // Qt's default limit would cut a long paste without a word, and a
        // field filled to it would take no more typing.
        if (line->maxLength() == kLineUnits)
            line->setMaxLength(std::numeric_limits<int>::max());
        edited = QObject::connect(line, &QLineEdit::textChanged, field, [this, field] { Edited(field); });
    } else if (auto* area = qobject_cast<QTextEdit*>(field)) {
        edited = QObject::connect(area, &QTextEdit::textChanged, field, [this, field] { Edited(field); });
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        edited = QObject::connect(plain, &QPlainTextEdit::textChanged, field, [this, field] { Edited(field); });
    }
    held_.push_back({field, edited, 0});
}

void LongTextFields::Edited(QWidget* field)
{
    if (showing_)
        return;
    // A commit writes into the text the rest was held from: the rest is
    // taken before the first edit can reach it.
    if (Kept* k = Find(field); k && !k->Rest)
        k->Rest = k->Source->substr(std::min(k->RestBegin, k->Source->size()));
    QLineEdit* line = LineOf(field);
    const auto h = std::find_if(held_.begin(), held_.end(), [field](const Held& held) { return held.Field == field; });
    if (!line || h == held_.end())
        return;
    const qsizetype before = h->Length;
    h->Length = line->text().size();
    // Typing lengthens the field by a character at a time and stays shown
    // as it is; a paste past what the field shows whole is shown as any
    // long text is.
    if (h->Length > kLineUnits && h->Length - before > 1)
        Show(field, Text(field));
}

void LongTextFields::Show(QWidget* field, std::shared_ptr<const std::string> text)
{
    Hold(field);
    std::erase_if(kept_, [field](const Kept& k) { return k.Field == field; });
    const std::string_view whole = text ? std::string_view(*text) : std::string_view();
    const std::string_view part = ShownPartIn(field, whole);
    QString shown = QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size()));
    const bool cut = part.size() < whole.size();
    if (cut)
        shown += Mark();
    {
        showing_ = true;
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{showing_};
        SetFieldText(field, shown);
    }
    if (QLineEdit* line = LineOf(field))
        for (Held& h : held_)
            if (h.Field == field)
                h.Length = line->text().size();
    if (cut)
        kept_.push_back({field, std::move(text), part.size(), std::nullopt});
}

void LongTextFields::Show(QWidget* field, std::string text)
{
    Show(field, std::make_shared<const std::string>(std::move(text)));
}

std::string LongTextFields::Text(const QWidget* field) const
{
    const QString shown = FocusWatcher::Text(field);
    const auto k = std::find_if(kept_.begin(), kept_.end(), [field](const Kept& kept) { return kept.Field == field; });
    const qsizetype mark = k == kept_.end() ? -1 : shown.lastIndexOf(Mark());
    if (mark < 0)
        return shown.toStdString();
    std::string text = shown.left(mark).toStdString();
    if (k->Rest)
        text += *k->Rest;
    else
        text.append(*k->Source, std::min(k->RestBegin, k->Source->size()));
    text += shown.mid(mark + Mark().size()).toStdString();
    return text;
}
