#pragma once
// Fields that show the start of a stored text too long to lay out whole.
// Such a field shows that start followed by the mark "…", which stands for
// the rest: while the field holds the mark, the rest is written where the
// mark stands; a field whose mark is gone (selected with everything and
// replaced or cleared, deleted, a pop-up choice) holds its whole text.
#include <QMetaObject>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

class LongTextFields {
public:
    // A text area shows at most this many characters of a text.
    static constexpr std::size_t kAreaChars = 1000000;
    // A line field shows a text whole up to this many UTF-16 units (the
    // length Qt gives a line field by default); the fields these show take
    // longer texts as well, so that nothing pasted or typed is cut.
    static constexpr int kLineUnits = 32767;
    // What follows the shown start of a longer text.
    static QString Mark();

    LongTextFields() = default;
    LongTextFields(const LongTextFields&) = delete;
    LongTextFields& operator=(const LongTextFields&) = delete;
    ~LongTextFields();

    // Shows `text` from its start in a line field, an editable box or a text
    // area: whole where the field holds it, otherwise its first characters
    // (a line field's first ShownChars) and the mark, the rest kept with the
    // text, which is held rather than copied until the field is edited. A
    // field these show gets its text only through them. A paste that takes a
    // line field past what it shows whole is shown the same way.
    void Show(QWidget* field, std::shared_ptr<const std::string> text);
    void Show(QWidget* field, std::string text);

    // The text `field` stands for: what it shows now, edited or not, with
    // the rest of the text it was given in place of its mark, if it still
    // holds it.
    std::string Text(const QWidget* field) const;

private:
    struct Kept {
        const QWidget* Field;
        std::shared_ptr<const std::string> Source;
        std::size_t RestBegin;            // the byte where what was not shown begins
        std::optional<std::string> Rest;  // taken once the field is edited
    };
    struct Held {
        QWidget* Field;
        QMetaObject::Connection Edited;
        qsizetype Length = 0;  // of the line field's text, to tell a paste from typing
    };
    void Hold(QWidget* field);
    void Edited(QWidget* field);
    Kept* Find(const QWidget* field);

    std::vector<Kept> kept_;
    std::vector<Held> held_;
    bool showing_ = false;
};
