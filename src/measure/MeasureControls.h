#pragma once
// What the specimen and the chart measuring windows' controls share: the
// repeat-count field with its arrows, the production-date field, and the two
// signal tones.
#include "collection/CollectionWidgets.h"
#include "ui/FieldLeaving.h"

#include <QColor>
#include <QEvent>
#include <QLineEdit>
#include <QObject>

#include <cstdint>

class QLabel;
class QLineEdit;

namespace MeasureControls {

// The platform's note player: notes go through the platform's seam.
struct NotePlayer {
    int Instrument = 99;
    void PlayNote(int note, int velocity);
};

// The note after a reading that leaves the specimen incomplete, and the one
// when it completes.
inline constexpr int kNextNote = 90;
inline constexpr int kDoneNote = 72;
// Plays the note for half a second when `sound` is set.
void PlaySignal(NotePlayer& player, bool sound, int note);

// The count field's text changed: the field shows the count it stands for,
// the label "Measure 1 of " and the count. Returns the count.
int64_t CountChanged(QLineEdit* count, QLabel* progress);
// The arrows step the field's count within 1 to 99.
void CountDown(QLineEdit* count);
void CountUp(QLineEdit* count);

// The date field as the form makes it: empty, the placeholder as hint, grey.
void PrepareDateField(QLineEdit* date);
// Its open, focus-in and focus-out handling: a typed date is normalised, a
// refused one becomes the grey placeholder, which focus clears again.
void DateFieldOpened(QLineEdit* date);
void DateFieldFocused(QLineEdit* date);
void DateFieldLeft(QLineEdit* date);

// Wires a window's shared fields to its handlers: the count field and its
// arrows, and the date field, whose focus events the window watches (so that
// the window's own watching sees the field too); then opens the date field.
template <typename W>
void ConnectSharedFields(W* w)
{
    QObject::connect(w->FldNMeasure, &QLineEdit::textChanged, w, [w] { w->FldNMeasure_TextChange(); });
    QObject::connect(w->UpDnNMeasure, &CollectionWidgets::UpDownArrows::Down, w, [w] { w->UpDnNMeasure_Down(); });
    QObject::connect(w->UpDnNMeasure, &CollectionWidgets::UpDownArrows::Up, w, [w] { w->UpDnNMeasure_Up(); });
    w->FldProdDate->installEventFilter(w);
    w->FldProdDate_Open();
}

// The date field's part of a window's event watching.
template <typename W>
void WatchDateField(W* w, const QObject* watched, const QEvent* event)
{
    if (watched != w->FldProdDate)
        return;
    if (event->type() == QEvent::FocusIn)
        w->FldProdDate_GotFocus();
    else
        FieldLeaving::Check(watched, event, [w] { w->FldProdDate_LostFocus(); });
}

} // namespace MeasureControls
