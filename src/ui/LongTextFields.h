#pragma once
// Fields that show the start of a stored text too long to lay out whole.
// Such a field shows that start followed by the mark "…", which stands for
// the rest: while the field holds the mark, the rest is written where the
// mark stands; a field whose mark is gone (selected with everything and
// replaced or cleared, deleted, a pop-up choice) holds its whole text. The
// fields follow each edit, so a "…" typed or pasted is a character like any
// other, and a copy, cut or drag of the mark carries the rest it stands for.
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
    // holds it. Where the user did not edit, the stored characters stand as
    // they were, also those a text area hands back changed (a non-breaking
    // space, CR LF, CR, U+2028).
    std::string Text(const QWidget* field) const;

    // Whether the field showed the mark and no longer holds it.
    bool MarkTaken(const QWidget* field) const;

private:
    struct Kept {
        const QWidget* Field;
        std::shared_ptr<const std::string> Source;
        std::size_t ShownBytes = 0;  // of the source, from its start
        bool Cut = false;            // the field shows the mark
        QString Baseline;            // the field's text as the control gave it back once shown
        // Taken once the field is edited: a commit writes into the very
        // string they were held from.
        std::optional<std::string> Shown;
        std::optional<std::string> Rest;
        // Following the edits of a field that showed the mark.
        QString Previous;    // the field's text before the edit
        qsizetype Mark = -1;  // where the mark stands in it; -1 once gone
        struct {
            qsizetype At = -1;  // where the edit that took the mark began
            QString Text;       // what it took
            qsizetype Offset = 0;  // of the mark in that
        } Taken;
    };
    struct Held {
        QWidget* Field;
        QMetaObject::Connection Edited;
        QMetaObject::Connection Wrapped;  // a text area's wrapping for what is pasted
        qsizetype Length = 0;  // of the line field's text, to tell a paste from typing
    };
    void Hold(QWidget* field);
    void Edited(QWidget* field);
    void Follow(Kept& k, QWidget* field);
    // What a copy of the field's selection from `from` to `to` holds, its
    // text `copied` as the control gave it: the rest of the text in place of
    // the mark where the selection holds it, otherwise nothing.
    std::optional<QString> CopyOf(const QWidget* field, qsizetype from, qsizetype to, const QString& copied) const;
    void Copied(int mode);
    void Dragged(QWidget* field, QObject* drag);
    Kept* Find(const QWidget* field);
    const Kept* Find(const QWidget* field) const;
    std::string_view StoredShown(const Kept& k) const;
    std::string_view StoredRest(const Kept& k) const;

    std::vector<Kept> kept_;
    std::vector<Held> held_;
    std::unique_ptr<QObject> watcher_;  // sees drags begin in the fields
    QMetaObject::Connection copied_;
    bool showing_ = false;
    bool copying_ = false;
};
