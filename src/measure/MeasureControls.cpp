/*
 * Drives the repeat-count field, the production-date field and the signal tones for whichever
 * window passes in its widgets. No state is kept here: the field's text is the only record,
 * MeasureRules decides what that text means, and the result is written back. The arrows only
 * change the text, so a window learns of the new count when its text-changed handler calls
 * CountChanged.
 */
#include "measure/MeasureControls.h"

#include "common/Platform.h"
#include "measure/MeasureRules.h"
#include "specimen/SpecModule.h"

#include <QLabel>
#include <QLineEdit>
#include "ui/QtText.h"

namespace MeasureControls {

namespace {

const QColor kPlaceholderGrey(160, 160, 160);
constexpr int64_t kSignalTicks = 30;


QString Placeholder()
{
    return QString::fromUtf8(MeasureRules::kDatePlaceholder.data(),
                             static_cast<qsizetype>(MeasureRules::kDatePlaceholder.size()));
}

void SetFieldColor(QLineEdit* field, const QColor& color)
{
    QPalette p = field->palette();
    p.setColor(QPalette::Text, color);
    field->setPalette(p);
}

} // namespace

void NotePlayer::PlayNote(int note, int velocity) { platform().PlayNote(note, velocity); }

void PlaySignal(NotePlayer& player, bool sound, int note)
{
    if (!sound)
        return;
    player.PlayNote(note, 127);
    // The tone sounds for as long as this wait lasts, so the caller goes on only after it;
    // velocity 0 then ends the note.
    SpecModule::Wait(kSignalTicks);
    player.PlayNote(note, 0);
}

int64_t CountChanged(QLineEdit* count, QLabel* progress)
{
    const int64_t n = MeasureRules::RepeatCount(S(count->text()));
    // Writing the normalised text back raises the change once more, with no change.
    count->setText(Q(std::to_string(n)));
    progress->setText(QStringLiteral("Measure 1 of ") + count->text());
    return n;
}

void CountDown(QLineEdit* count) { count->setText(Q(MeasureRules::CountAfterDown(S(count->text())))); }

void CountUp(QLineEdit* count) { count->setText(Q(MeasureRules::CountAfterUp(S(count->text())))); }

void PrepareDateField(QLineEdit* date)
{
    date->setPlaceholderText(Placeholder());
    SetFieldColor(date, kPlaceholderGrey);
}

void DateFieldOpened(QLineEdit* date)
{
    if (!MeasureRules::IsDatePlaceholder(S(date->text())))
        SetFieldColor(date, Qt::black);
}

void DateFieldFocused(QLineEdit* date)
{
    SetFieldColor(date, Qt::black);
    if (MeasureRules::IsDatePlaceholder(S(date->text())))
        date->clear();
}

void DateFieldLeft(QLineEdit* date)
{
    if (auto normalised = MeasureRules::NormaliseProductionDate(S(date->text()))) {
        date->setText(Q(*normalised));
        return;
    }
    // The placeholder goes in as real text, not only as the hint, so later reads of the field must
    // test IsDatePlaceholder.
    SetFieldColor(date, kPlaceholderGrey);
    date->setText(Placeholder());
}

} // namespace MeasureControls
