/*
 * Builds the dialog that picks what a difference export contains and passes the picks on. The
 * check boxes are created from a table of places, and each is tied by its object name to an entry
 * of DiffExportChecks, which supplies its caption and the option it stands for. Options reads the
 * controls back into a DiffExportOptions through the same names, and "Done" gives that to an open
 * Difference window before closing. The boxes must exist before Check is used, since it searches
 * the children of the data group.
 */
#include "difference/WinDiffExport.h"

#include "difference/WinDifference.h"
#include "ui/FormControls.h"
#include "ui/SingleWindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <cstring>

namespace {

SingleWindow<WinDiffExport> gWinDiffExportInstance;

// Place of each check box in window coordinates: left, top, width.
struct CheckPlace {
    // Doubles as the object name of the box and as the key into DiffExportChecks, so both tables
    // must spell it alike.
    const char* Name;
    int Left, Top, Width;
};
// Each entry of DiffExportChecks needs a place here, because Options and the two select buttons
// use the box that Check finds without testing for null. Rows lie 25 apart, from 125 down to 325.
constexpr CheckPlace kPlaces[] = {
    {"ChkdE1976", 20, 125, 65},       {"ChkdE1994", 90, 125, 65},      {"ChkdECMC", 160, 125, 65},
    {"ChkdE2000", 230, 125, 65},      {"ChkSpectrum", 20, 150, 85},    {"ChkXYZ", 20, 175, 85},
    {"ChkxyY", 115, 175, 85},         {"ChkSpectralSum", 210, 175, 85}, {"ChkLab", 20, 200, 85},
    {"ChkLCHab", 115, 200, 85},       {"ChkLabCh", 210, 200, 85},      {"ChkLuv", 20, 225, 85},
    {"ChkLChuv", 115, 225, 85},       {"ChkLuvChs", 210, 225, 85},     {"ChkJCh", 20, 250, 85},
    {"ChkJab", 115, 250, 85},         {"ChkJChab", 210, 250, 85},      {"ChkICCT", 20, 275, 85},
    {"ChkStatusV", 115, 275, 85},     {"ChkISO1", 210, 275, 85},       {"ChkISO2", 20, 300, 85},
    {"ChkStatusA", 115, 300, 85},     {"ChkStatusE", 210, 300, 85},    {"ChkStatusI", 20, 325, 85},
    {"ChkStatusM", 115, 325, 85},     {"ChkStatusT", 210, 325, 85},
};

// "Select All" leaves the parts of the combined groups clear.
bool SelectAllTicks(const char* name)
{
    // LabCh, LuvChs and JChab are not in this list and so get ticked, which keeps the same
    // quantities from being picked twice.
    for (const char* part : {"ChkLab", "ChkLCHab", "ChkLuv", "ChkLChuv", "ChkJCh", "ChkJab"})
        if (std::strcmp(name, part) == 0)
            return false;
    return true;
}

} // namespace

// The constructor is protected; the lambda may call it because it is written inside a member
// function.
WinDiffExport* WinDiffExport::Instance() { return gWinDiffExportInstance.Instance([] { return new WinDiffExport; }); }

WinDiffExport* WinDiffExport::Existing() { return gWinDiffExportInstance.Existing(); }

WinDiffExport::WinDiffExport()
    : AppWindow(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("WinDiffExport"));
    // Closing destroys the dialog and its choices with it, while hiding keeps both. This is the
    // difference between "Done" and "Cancel".
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
}

void WinDiffExport::Layout()
{
    setWindowTitle(QStringLiteral("Export Differences"));
    SetContentSize(320, 400, false);
    SetBackgroundColor(Qt::white);
}

void WinDiffExport::CreateControls()
{
    using FormControls::Make;
    QWidget* c = Content();
    const QPoint window(0, 0);

    // Both groups share left edge 10 and width 300; only top and height vary.
    auto group = [c, window](const char* name, const char* title, int top, int height) {
        auto* g = Make<QGroupBox>(c, name, window, 10, top, 300, height);
        g->setTitle(QString::fromUtf8(title));
        g->setFont(FormControls::SmallSystem(10, true));
        return g;
    };
    GrpSpecimensToExport = group("GrpSpecimensToExport", "Specimens to Export", 10, 50);
    // The group's own corner in window coordinates, handed to Make so that the children can be
    // given window coordinates too: RdoAll at 75, 30 lies 65 right of and 20 below this corner.
    const QPoint specimens(10, 10);
    RdoAll = Make<QRadioButton>(GrpSpecimensToExport, "RdoAll", specimens, 75, 30, 80, 20);
    RdoAll->setText(QStringLiteral("All"));
    // Radio buttons with the same parent exclude each other in Qt, so choosing RdoSelected clears
    // this one, and Options needs to read only RdoAll.
    RdoAll->setChecked(true);
    RdoSelected = Make<QRadioButton>(GrpSpecimensToExport, "RdoSelected", specimens, 180, 30, 80, 20);
    RdoSelected->setText(QStringLiteral("Selected"));

    GrpDataToExport = group("GrpDataToExport", "Data to Export", 70, 285);
    const QPoint data(10, 70);
    BtnAll = Make<QPushButton>(GrpDataToExport, "BtnAll", data, 45, 90, 80, 20);
    BtnAll->setText(QStringLiteral("Select All"));
    BtnReset = Make<QPushButton>(GrpDataToExport, "BtnReset", data, 195, 90, 80, 20);
    BtnReset->setText(QStringLiteral("Deselect All"));
    // A default-constructed options object decides the first ticks, so the initial choice is
    // changed in that struct and not here.
    DiffExportOptions first;
    for (const CheckPlace& p : kPlaces) {
        auto* box = Make<QCheckBox>(GrpDataToExport, p.Name, data, p.Left, p.Top, p.Width, 20);
        // A place whose name is in no entry of DiffExportChecks still gets its box, but without
        // caption or tick.
        for (const DiffExportCheck& check : DiffExportChecks())
            if (std::strcmp(check.Name, p.Name) == 0) {
                box->setText(QString::fromUtf8(check.Caption));
                box->setChecked(first.*check.Option);
            }
    }
    // Fills the named members from the boxes made above, so a member and Check with the same name
    // lead to the same widget. A name with no box would leave its member null.
    const std::pair<QCheckBox**, const char*> members[] = {
        {&ChkdE1976, "ChkdE1976"},   {&ChkdE1994, "ChkdE1994"},   {&ChkdECMC, "ChkdECMC"},
        {&ChkdE2000, "ChkdE2000"},   {&ChkSpectrum, "ChkSpectrum"}, {&ChkXYZ, "ChkXYZ"},
        {&ChkxyY, "ChkxyY"},         {&ChkSpectralSum, "ChkSpectralSum"}, {&ChkLab, "ChkLab"},
        {&ChkLCHab, "ChkLCHab"},     {&ChkLabCh, "ChkLabCh"},     {&ChkLuv, "ChkLuv"},
        {&ChkLChuv, "ChkLChuv"},     {&ChkLuvChs, "ChkLuvChs"},   {&ChkJCh, "ChkJCh"},
        {&ChkJab, "ChkJab"},         {&ChkJChab, "ChkJChab"},     {&ChkICCT, "ChkICCT"},
        {&ChkStatusV, "ChkStatusV"}, {&ChkISO1, "ChkISO1"},       {&ChkISO2, "ChkISO2"},
        {&ChkStatusA, "ChkStatusA"}, {&ChkStatusE, "ChkStatusE"}, {&ChkStatusI, "ChkStatusI"},
        {&ChkStatusM, "ChkStatusM"}, {&ChkStatusT, "ChkStatusT"}};
    for (const auto& [member, name] : members)
        *member = Check(name);
    // Never shown: the spectrum has no column in any export.
    ChkSpectrum->hide();
    // Disabled as well as hidden, and left out of the keyboard order below.
    ChkSpectrum->setEnabled(false);

    BtnCancel = Make<QPushButton>(c, "BtnCancel", window, 48, 365, 69, 20);
    BtnCancel->setText(QStringLiteral("Cancel"));
    BtnCancel->setFont(FormControls::SmallSystem(11));
    BtnDone = Make<QPushButton>(c, "BtnDone", window, 198, 365, 69, 20);
    BtnDone->setText(QStringLiteral("Done"));
    BtnDone->setFont(FormControls::SmallSystem(11));
    BtnDone->setDefault(true);
    BtnDone->setAutoDefault(true);
    BtnCancel->setAutoDefault(false);

    connect(BtnCancel, &QPushButton::clicked, this, &WinDiffExport::BtnCancel_Action);
    connect(BtnDone, &QPushButton::clicked, this, &WinDiffExport::BtnDone_Action);
    connect(BtnAll, &QPushButton::clicked, this, &WinDiffExport::BtnAll_Action);
    connect(BtnReset, &QPushButton::clicked, this, &WinDiffExport::BtnReset_Action);

    // Keyboard order: the buttons, the rows choice, the quantities, then the totals.
    QWidget* order[] = {BtnCancel,  BtnDone,    RdoAll,     RdoSelected, ChkXYZ,     ChkxyY,     ChkLab,
                        ChkLCHab,   ChkLabCh,   ChkLuv,     ChkLChuv,    ChkLuvChs,  ChkJCh,     ChkJab,
                        ChkJChab,   ChkICCT,    ChkStatusV, ChkISO1,     ChkISO2,    ChkStatusA, ChkStatusE,
                        ChkStatusI, ChkStatusM, ChkStatusT, ChkSpectralSum, BtnAll,  BtnReset,   ChkdE1976,
                        ChkdE1994,  ChkdECMC,   ChkdE2000};
    // setTabOrder links two widgets at a time, so the chain is built from neighbouring pairs:
    // BtnCancel to BtnDone, BtnDone to RdoAll and so on.
    for (std::size_t k = 1; k < std::size(order); ++k)
        setTabOrder(order[k - 1], order[k]);
}

// Looks by object name among the children of the data group only, and gives null when no check box
// has that name.
QCheckBox* WinDiffExport::Check(const char* name) const
{
    return GrpDataToExport->findChild<QCheckBox*>(QString::fromUtf8(name));
}

// Reads the widgets at the moment of the call and stores nothing. RdoAll false stands for the
// selected rows.
DiffExportOptions WinDiffExport::Options() const
{
    DiffExportOptions o;
    o.RdoAll = RdoAll->isChecked();
    for (const DiffExportCheck& check : DiffExportChecks())
        o.*check.Option = Check(check.Name)->isChecked();
    return o;
}

void WinDiffExport::BtnDone_Action()
{
    // A Difference window closed meanwhile has nothing to export; none is opened for it.
    if (WinDifference* w = WinDifference::Existing())
        w->ExportDiff(Options());
    // Comes last because closing discards the controls that Options reads. The next Instance then
    // starts again from the first choices.
    close();
}

// Only hides: the choices are there again next time, and "Done" stays usable.
void WinDiffExport::BtnCancel_Action() { hide(); }

// Sets every option's box one way or the other, so a part such as ChkLab that was ticked by hand
// is cleared by "Select All".
void WinDiffExport::BtnAll_Action()
{
    for (const DiffExportCheck& check : DiffExportChecks())
        Check(check.Name)->setChecked(SelectAllTicks(check.Name));
}

// Leaves the choice between all and selected rows as it is.
void WinDiffExport::BtnReset_Action()
{
    for (const DiffExportCheck& check : DiffExportChecks())
        Check(check.Name)->setChecked(false);
}
