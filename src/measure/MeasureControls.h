#pragma once
// What the specimen and the chart measuring windows' controls share: the
// repeat-count field with its arrows, the production-date field, and the two
// signal tones.
#include <QColor>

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

} // namespace MeasureControls
