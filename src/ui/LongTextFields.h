#pragma once
// Fields that show the start of a stored text too long to lay out whole: each
// keeps what it did not show, so that an edit of what it shows is written
// back followed by the rest, and a long text is never cut by an edit.
#include <QString>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class QWidget;

class LongTextFields {
public:
    // A text area shows at most this many characters of a text.
    static constexpr std::size_t kAreaChars = 1000000;

    // Shows `text` from its start in a line field, an editable box or a text
    // area: whole where the field holds it, otherwise its first characters
    // (a line field's first ShownChars, leaving room to type), the rest kept
    // with the text, which is held rather than copied. A field these show
    // gets its text only through them.
    void Show(QWidget* field, std::shared_ptr<const std::string> text);
    void Show(QWidget* field, std::string text);

    // The text `field` stands for: what it shows now, edited or not, followed
    // by what it did not show of the text it was given.
    std::string Text(const QWidget* field) const;

private:
    struct Kept {
        const QWidget* Field;
        std::shared_ptr<const std::string> Source;
        std::size_t TailBytes;  // the end of Source that was not shown
    };
    std::vector<Kept> kept_;
};
