#include "ui/LongTextFields.h"

#include "ui/FocusWatcher.h"
#include "ui/ShownText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>
#include <string_view>

namespace {

// The part of `text` a field shows.
std::string_view ShownPartIn(const QWidget* field, std::string_view text)
{
    const QLineEdit* line = qobject_cast<const QLineEdit*>(field);
    if (auto* box = qobject_cast<const QComboBox*>(field))
        line = box->lineEdit();
    if (!line)
        return ShownPart(text, LongTextFields::kAreaChars);
    // Whole where the field's length limit (in UTF-16 units) holds it.
    const auto limit = static_cast<std::size_t>(std::max(line->maxLength(), 0));
    if (text.size() <= limit)
        return text;
    if (const std::string_view part = ShownPart(text, limit); part.size() == text.size()
        && static_cast<std::size_t>(QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size())).size()) <= limit)
        return text;
    // Cut at half the limit at most, so that typing still has room and a
    // character of two units cannot take it past the limit.
    return ShownPart(text, std::min(ShownChars, limit / 2));
}

} // namespace

void LongTextFields::Show(QWidget* field, std::shared_ptr<const std::string> text)
{
    std::erase_if(kept_, [field](const Kept& k) { return k.Field == field; });
    const std::string_view whole = text ? std::string_view(*text) : std::string_view();
    const std::string_view part = ShownPartIn(field, whole);
    const QString shown = QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size()));
    if (part.size() < whole.size())
        kept_.push_back({field, std::move(text), whole.size() - part.size()});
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

void LongTextFields::Show(QWidget* field, std::string text)
{
    Show(field, std::make_shared<const std::string>(std::move(text)));
}

std::string LongTextFields::Text(const QWidget* field) const
{
    std::string text = FocusWatcher::Text(field).toStdString();
    const auto k = std::find_if(kept_.begin(), kept_.end(), [field](const Kept& kept) { return kept.Field == field; });
    // Every commit writes the tail back after the field's text, so the text
    // it came from still ends with it.
    if (k != kept_.end() && k->Source->size() >= k->TailBytes)
        text.append(*k->Source, k->Source->size() - k->TailBytes, k->TailBytes);
    return text;
}
