/*
 * Turns a light type, a starting temperature, an increment and a quantity into a run of light
 * source specimens. The Create button, which Return in a field also clicks, starts
 * BtnCreate_Action. It checks the inputs, builds the whole run with MakeLightSourceSpecimen in a
 * local list, and only then hands the specimens one by one to a collection window. While they are
 * added, that window's UpdateInProgress flag is raised, and UpdateGuard lowers it at the end.
 */
#include "collection/WinMakeLightSource.h"

#include "collection/CollectionWindows.h"
#include "collection/WinCollection.h"
#include "colour/ColorModule.h"
#include "common/BinaryIO.h"
#include "common/NumberFormat.h"
#include "common/Platform.h"
#include "specimen/Specimen.h"
#include "ui/LineEdit.h"
#include "ui/SingleWindow.h"

#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <string>
#include <vector>

namespace {
SingleWindow<WinMakeLightSource> gWinMakeLightSource;

// Clears a window's bulk-update flag however the loop that set it ends.
class UpdateGuard {
public:
    // Keeps a reference to the caller's pointer, not a copy, so the destructor acts on whichever
    // window the pointer names by then.
    explicit UpdateGuard(QPointer<WinCollection>& w) : w_(w) {}
    ~UpdateGuard()
    {
        // QPointer becomes null when its window is destroyed, so a window closed in the meantime
        // is skipped.
        if (w_)
            w_->UpdateInProgress = false;
    }
    // A copy would lower the flag when it died, while the loop was still adding.
    UpdateGuard(const UpdateGuard&) = delete;
    UpdateGuard& operator=(const UpdateGuard&) = delete;

private:
    QPointer<WinCollection>& w_;
};
} // namespace

WinMakeLightSource* WinMakeLightSource::Instance()
{
    // The constructor is private; the lambda may call it because it is written inside a member
    // function.
    return gWinMakeLightSource.Instance([] { return new WinMakeLightSource; });
}

WinMakeLightSource::WinMakeLightSource()
    : AppWindow(Qt::Window)
{
    setObjectName(QStringLiteral("WinMakeLightSource"));
    setWindowTitle(QStringLiteral("Create Light Source"));
    SetContentSize(316, 240, true);
    setMinimumSize(64, 64);
    CreateControls();
}

void WinMakeLightSource::CreateControls()
{
    QWidget* c = Content();
    GroupBox1 = new QGroupBox(QStringLiteral("Type"), c);
    GroupBox1->setGeometry(20, 14, 276, 60);
    // The radio buttons sit in the group box; their positions are the window's.
    RdoPlanckian = new QRadioButton(QStringLiteral("Planckian"), GroupBox1);
    RdoPlanckian->setGeometry(53 - 20, 40 - 14, 100, 20);
    // Radio buttons under one parent exclude each other, so the handler needs to ask only whether
    // this one is checked.
    RdoPlanckian->setChecked(true);
    RdoDSeries = new QRadioButton(QStringLiteral("D-Series"), GroupBox1);
    RdoDSeries->setGeometry(179 - 20, 40 - 14, 100, 20);

    auto label = [c](const char* text, int left, int top, int width, bool right) {
        auto* l = new QLabel(QString::fromUtf8(text), c);
        l->setGeometry(left, top, width, 20);
        l->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        return l;
    };
    auto field = [c](const char* text, int top) {
        auto* f = new LineEdit(QString::fromUtf8(text), c);
        f->setGeometry(140, top, 80, 20);
        return f;
    };
    LblCCT = label("Initial CCT", 15, 96, 120, true);
    FldInitialCCT = field("", 96);
    LblCCT2 = label("K", 225, 95, 20, false);
    LblCCT1 = label("Increment", 15, 125, 120, true);
    FldCCTInc = field("", 125);
    LblCCT3 = label("K", 225, 125, 20, false);
    LblCCT4 = label("Quantity to Create", 15, 155, 120, true);
    FldNumIllum = field("1", 155);

    BtnCreate = new QPushButton(QStringLiteral("Create"), c);
    BtnCreate->setGeometry(115, 200, 80, 20);
    BtnCreate->setDefault(true);
    BtnCreate->setAutoDefault(true);
    connect(FldInitialCCT, &QLineEdit::returnPressed, BtnCreate, &QPushButton::click);
    connect(FldCCTInc, &QLineEdit::returnPressed, BtnCreate, &QPushButton::click);
    connect(FldNumIllum, &QLineEdit::returnPressed, BtnCreate, &QPushButton::click);
    connect(BtnCreate, &QPushButton::clicked, this, &WinMakeLightSource::BtnCreate_Action);

    // Keyboard order: initial CCT, type, Create, increment, quantity.
    setTabOrder(FldInitialCCT, RdoPlanckian);
    setTabOrder(RdoPlanckian, RdoDSeries);
    setTabOrder(RdoDSeries, BtnCreate);
    setTabOrder(BtnCreate, FldCCTInc);
    setTabOrder(FldCCTInc, FldNumIllum);
}

std::shared_ptr<Specimen> WinMakeLightSource::MakeLightSourceSpecimen(bool planckian, double T,
                                                                      const std::string& date)
{
    std::vector<double> spd(ColorModule::kGridSize);
    if (planckian)
        ColorModule::CreatePlanckianIlluminant(T, spd);
    else
        ColorModule::CreateDIlluminant(T, spd);

    auto s = std::make_shared<Specimen>();
    // The pattern has no decimal places: a Planckian at 2700 K is named P2700.
    s->Id1 = (planckian ? "P" : "D") + Format(T, "####0");
    s->Type = 0;
    // Sample i belongs to 380 + i nm, so both ends included there are (780 - 380) / 1 + 1 = 401
    // samples.
    s->DataStart = 380;
    s->DataEnd = 780;
    s->DataInc = 1;
    s->NumData = 401;
    s->AcquireDate = date;
    for (int i = 0; i < ColorModule::kGridSize; ++i)
        s->DataOriginal.at(i) = spd[i];
    // Comes after the range and samples are filled in, as it prepares the 1 nm data from them.
    s->Init1nmData();
    return s;
}

void WinMakeLightSource::BtnCreate_Action()
{
    const double T0 = ValLocal(FldInitialCCT->text().toStdString());
    const int64_t N = TruncateToInt64(ValLocal(FldNumIllum->text().toStdString()));
    const double step = ValLocal(FldCCTInc->text().toStdString());

    // An infinite temperature or step makes lights of NaN.
    if (!FiniteAbove(T0, 0)) {
        platform().MsgBox("Error: CCT values must be greater than 0.");
        return;
    }
    // Required even for a quantity of 1, where the step affects no light.
    if (!FiniteAbove(step, 0)) {
        platform().MsgBox("Error: CCT increment values must be greater than 0.");
        return;
    }
    // This check also protects the later cast to size_t, where a negative count would wrap to a
    // huge one.
    if (N <= 0) {
        platform().MsgBox("Error: Number of illuminants to generate must be greater than 0.");
        return;
    }
    if (N > kMaxQuantity) {
        platform().MsgBox("Error: Number of illuminants to generate must not be more than 1000.");
        return;
    }

    const bool planckian = RdoPlanckian->isChecked();
    // Read once, so a run that passes midnight still carries a single date.
    const std::string date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    // Every light is made before any is added, so that a temperature the sum of
    // the steps takes past the largest double, or a spectrum no document can
    // store (a Planckian below about 80 K), adds none.
    std::vector<std::shared_ptr<Specimen>> lights;
    lights.reserve(static_cast<std::size_t>(N));
    double T = T0;
    for (int64_t k = 1; k <= N; ++k) {
        if (!std::isfinite(T)) {
            platform().MsgBox("Error: The CCT of illuminant " + std::to_string(k) + " is too large to hold.");
            return;
        }
        auto s = MakeLightSourceSpecimen(planckian, T, date);
        for (int i = 0; i < ColorModule::kGridSize; ++i)
            if (!HeldAsSingle(s->DataOriginal[i])) {
                platform().MsgBox("Error: The illuminant \"" + s->Id1 + "\" has a value at " +
                                  std::to_string(380 + i) + " nm too large to hold.");
                return;
            }
        lights.push_back(std::move(s));
        // With 2700, a step of 100 and a quantity of 3, the lights are at 2700, 2800 and 2900. The
        // sum after the last light is never tested, because the loop ends first.
        T += step;
    }

    QPointer<WinCollection> w;
    // Declared after w, so it is destroyed first and its reference is still valid on every way
    // out, exceptions included.
    UpdateGuard guard(w);
    for (auto& s : lights) {
        // The front collection is looked up for every specimen; with none open a
        // new one is made, as File New would, so no specimen is lost.
        WinCollection* front = FrontCollection();
        // With no front collection, the window used for the previous specimen is taken again if
        // still visible; otherwise each specimen could open a window of its own.
        if (!front)
            front = (w && w->isVisible()) ? w.data() : NewCollectionWindow();
        // The guard lowers the flag only on the last window, so one left partway through has to be
        // released here.
        if (w && w != front)
            w->UpdateInProgress = false;
        w = front;
        w->DeselectAll();
        // Raised on every pass because w may have just changed; it stays up between specimens
        // going to the same window.
        w->UpdateInProgress = true;
        w->AddSpecimen(s);
    }
}
