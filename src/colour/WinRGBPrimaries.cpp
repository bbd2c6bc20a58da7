/*
 * Builds the window in which a custom RGB space is typed in, beeps at doubtful entries as fields
 * are left, and accepts the values through Done only when CheckCustomRGBSpace finds nothing wrong.
 * The texts of the fields are the only record of the values: they are parsed afresh each time they
 * are needed. The focus checks merely warn and change nothing; the decision lies with Done. The
 * acceptance signal carries no data, so its receiver has to ask the window for the values.
 */
#include "colour/WinRGBPrimaries.h"

#include "colour/RgbSpaces.h"
#include "common/NumberFormat.h"
#include "common/Platform.h"
#include "ui/FieldLeaving.h"
#include "ui/LineEdit.h"
#include "ui/SingleWindow.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {
SingleWindow<WinRGBPrimaries> gWinRGBPrimaries;

// Starts from the widget's own font, so the family stays and only size and weight change.
QFont SmallFont(const QWidget* w, bool bold)
{
    QFont font = w->font();
    font.setPointSize(10);
    font.setBold(bold);
    return font;
}

QLabel* PrimariesLabel(QWidget* parent, const char* text, int left, int top, int height, Qt::Alignment align,
                  const QColor& colour)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    // A right-aligned caption keeps its right edge and has room to the left for its bold text.
    const int grow = (align & Qt::AlignRight) ? 20 : 0;
    // Left edge and width change by the same amount, so the right edge stays put. "Red:" with left
    // 20 runs from 0 to 65 instead of 20 to 65, ending 10 pixels before its field at 75.
    label->setGeometry(left - grow, top, 45 + grow, height);
    label->setAlignment(align | Qt::AlignVCenter);
    label->setFont(SmallFont(label, true));
    // palette() gives a copy to work on, so the new colour takes effect only once it is set back
    // on the label.
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    return label;
}

QLineEdit* PrimariesField(QWidget* parent, const char* text, int left, int top)
{
    auto* field = new LineEdit(QString::fromUtf8(text), parent);
    field->setGeometry(left, top, 45, 18);
    field->setFont(SmallFont(field, false));
    field->setFrame(true);
    return field;
}

// The focus checks and Done both read through here, so they judge a text by the same number.
double ReadNumber(const QLineEdit* field)
{
    return ValLocal(field->text().toStdString());
}
} // namespace

WinRGBPrimaries* WinRGBPrimaries::Instance()
{
    // The constructor is private; the lambda may call it because it stands inside a member
    // function.
    return gWinRGBPrimaries.Instance([] { return new WinRGBPrimaries; });
}

WinRGBPrimaries::WinRGBPrimaries()
    : AppWindow(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("WinRGBPrimaries"));
    // Closing destroys the window and its fields with it, so a pointer from Instance must not be
    // used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Custom RGB"));
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // white set below would not show.
    Content()->setAutoFillBackground(true);
    QPalette pal = Content()->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Content()->setPalette(pal);
    // The controls below are placed at fixed pixel positions within this 200 by 221 area, so
    // moving or adding one means checking the size too.
    SetContentSize(200, 221, false);

    QWidget* c = Content();
    const QColor black(0, 0, 0);
    StaticText7 = PrimariesLabel(c, "x", 75, 9, 16, Qt::AlignHCenter, black);
    StaticText6 = PrimariesLabel(c, "y", 135, 9, 16, Qt::AlignHCenter, black);
    StaticText5 = PrimariesLabel(c, "Red:", 20, 30, 18, Qt::AlignRight, QColor(239, 0, 0));
    FldRx = PrimariesField(c, "0.0000", 75, 30);
    FldRy = PrimariesField(c, "0.0000", 135, 30);
    StaticText4 = PrimariesLabel(c, "Green:", 20, 55, 18, Qt::AlignRight, QColor(0, 192, 0));
    FldGx = PrimariesField(c, "0.0000", 75, 55);
    FldGy = PrimariesField(c, "0.0000", 135, 55);
    StaticText3 = PrimariesLabel(c, "Blue:", 20, 80, 18, Qt::AlignRight, QColor(0, 0, 255));
    FldBx = PrimariesField(c, "0.0000", 75, 80);
    FldBy = PrimariesField(c, "0.0000", 135, 80);
    StaticText2 = PrimariesLabel(c, "White:", 20, 105, 18, Qt::AlignRight, black);
    FldWx = PrimariesField(c, "0.0000", 75, 105);
    FldWy = PrimariesField(c, "0.0000", 135, 105);

    Separator1 = new QFrame(c);
    Separator1->setFrameShape(QFrame::HLine);
    Separator1->setFrameShadow(QFrame::Sunken);
    Separator1->setGeometry(10, 130, 180, 4);

    StaticText1 = PrimariesLabel(c, "Gamma:", 50, 140, 18, Qt::AlignRight, black);
    FldGamma = PrimariesField(c, "2.2", 105, 140);
    FldGamma->setAlignment(Qt::AlignRight);

    BtnDone = new QPushButton(QStringLiteral("Done"), c);
    BtnDone->setGeometry(60, 181, 80, 20);
    BtnDone->setAutoDefault(false);
    BtnDone->setDefault(false);
    connect(BtnDone, &QPushButton::clicked, this, [this] { BtnDone_Action(); });

    // Tab order is set pair by pair, nine links for ten controls. Done follows the blue y field,
    // and the white and gamma fields come after it.
    QWidget* order[] = {FldRx, FldRy, FldGx, FldGy, FldBx, FldBy, BtnDone, FldWx, FldWy, FldGamma};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // Without the filter a field's loss of focus would never reach eventFilter. A new field needs
    // an entry here and a branch there.
    for (QLineEdit* field : {FldRx, FldRy, FldGx, FldGy, FldBx, FldBy, FldWx, FldWy, FldGamma})
        field->installEventFilter(this);
}

bool WinRGBPrimaries::eventFilter(QObject* watched, QEvent* event)
{
    // Focus moving to another control; leaving the whole window does not count.
    if (event->type() == QEvent::FocusOut) {
        // The cast is valid only because the type was tested first: a FocusOut event is a
        // QFocusEvent.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason)
            FieldLeaving::Check(watched, event, [this, watched] {
                // One filter serves nine fields, so the field is found by comparing pointers; an
                // object that is none of them triggers nothing.
                if (watched == FldRx) FldRx_LostFocus();
                else if (watched == FldRy) FldRy_LostFocus();
                else if (watched == FldGx) FldGx_LostFocus();
                else if (watched == FldGy) FldGy_LostFocus();
                else if (watched == FldBx) FldBx_LostFocus();
                else if (watched == FldBy) FldBy_LostFocus();
                else if (watched == FldWx) FldWx_LostFocus();
                else if (watched == FldWy) FldWy_LostFocus();
                else if (watched == FldGamma) FldGamma_LostFocus();
            });
    }
    // The event is passed on after the check rather than swallowed here, so the field can still
    // process its loss of focus.
    return AppWindow::eventFilter(watched, event);
}

void WinRGBPrimaries::checkChromaticity(QLineEdit* field)
{
    // Only an exact zero beeps, which includes the initial "0.0000". A negative number or one
    // above 1 passes silently here and is left to the check behind Done.
    if (ReadNumber(field) == 0.0)
        platform().Beep();
}

void WinRGBPrimaries::FldRx_LostFocus() { checkChromaticity(FldRx); }
void WinRGBPrimaries::FldRy_LostFocus() { checkChromaticity(FldRy); }
void WinRGBPrimaries::FldGx_LostFocus() { checkChromaticity(FldGx); }
void WinRGBPrimaries::FldGy_LostFocus() { checkChromaticity(FldGy); }
void WinRGBPrimaries::FldBx_LostFocus() { checkChromaticity(FldBx); }
void WinRGBPrimaries::FldBy_LostFocus() { checkChromaticity(FldBy); }
void WinRGBPrimaries::FldWx_LostFocus() { checkChromaticity(FldWx); }
void WinRGBPrimaries::FldWy_LostFocus() { checkChromaticity(FldWy); }

void WinRGBPrimaries::FldGamma_LostFocus()
{
    // Unlike the chromaticities, a negative gamma beeps as well as zero; the initial 2.2 stays
    // quiet.
    if (ReadNumber(FldGamma) <= 0.0)
        platform().Beep();
}

std::array<double, 9> WinRGBPrimaries::Values() const
{
    // BtnDone_Action passes these on by index, and all nine are doubles, so a changed order would
    // still compile and would mix up the coordinates.
    return {ReadNumber(FldRx), ReadNumber(FldRy), ReadNumber(FldGx), ReadNumber(FldGy), ReadNumber(FldBx),
            ReadNumber(FldBy), ReadNumber(FldWx), ReadNumber(FldWy), ReadNumber(FldGamma)};
}

void WinRGBPrimaries::BtnDone_Action()
{
    const std::array<double, 9> v = Values();
    const std::string problem = ColorModule::CheckCustomRGBSpace(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
    // An empty text means the values passed. Otherwise the early return skips both the signal and
    // the close, which keeps the typed texts for correction.
    if (!problem.empty()) {
        platform().MsgBox("These values cannot make a custom RGB space. " + problem);
        return;
    }
    // The signal goes out before the close, so a directly connected receiver can still read Values
    // from fields that exist.
    emit CustomSpaceAccepted();
    close();
}
