// The specimen information inspector: one table of its controls, which
// drives how a specimen is shown in them, how an edit in them reaches the
// selected specimens, their Tab order and their lock; and the controls'
// handlers, each a row's entry point.
#include "collection/WinCollection.h"

#include "collection/CollectionRecordFields.h"
#include "collection/DateParse.h"
#include "common/NumberFormat.h"
#include "common/Platform.h"
#include "common/SharedText.h"
#include "specimen/Specimen.h"
#include "ui/ShownText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using Field = WinCollection::InspectorField;
using W = WinCollection;

template <auto Control>
QWidget* ControlOf(const WinCollection& w)
{
    return w.*Control;
}

constexpr Field TextField(QWidget* (*control)(const WinCollection&), SpecimenTextField SpecimenTexts::* member,
                          const char* record, int filling, void (W::*lost)(), void (W::*got)() = nullptr)
{
    return {control, member, nullptr, record, filling, true, lost, got};
}

// Filling is the order a specimen's values are put into the fields in,
// which is not the panel's.
constexpr Field kInspector[] = {
    TextField(ControlOf<&W::FldIdentifier1>, &Specimen::Id1, "first identifier", 1, &W::FldIdentifier1_LostFocus),
    TextField(ControlOf<&W::FldIdentifier2>, &Specimen::Id2, "second identifier", 2, &W::FldIdentifier2_LostFocus),
    TextField(ControlOf<&W::FldIdentifier3>, &Specimen::Id3, "third identifier", 3, &W::FldIdentifier3_LostFocus),
    TextField(ControlOf<&W::FldMaterial>, &Specimen::Material, "material", 5, &W::FldMaterial_LostFocus),
    TextField(ControlOf<&W::FldManufacturer>, &Specimen::Manufacturer, "manufacturer", 6, &W::FldManufacturer_LostFocus),
    TextField(ControlOf<&W::FldModel>, &Specimen::Model, "model", 7, &W::FldModel_LostFocus),
    TextField(ControlOf<&W::FldProdDate>, &Specimen::ProductionDate, "production date", 9, &W::FldProdDate_LostFocus,
         &W::FldProdDate_GotFocus),
    TextField(ControlOf<&W::FldSerialNum>, &Specimen::SerialNumber, "serial number", 8, &W::FldSerialNum_LostFocus),
    TextField(ControlOf<&W::FldOriginator>, &Specimen::Originator, "originator", 10, &W::FldOriginator_LostFocus),
    TextField(ControlOf<&W::FldCreated>, &Specimen::AcquireDate, "acquisition date", 4, &W::FldCreated_LostFocus,
         &W::FldCreated_GotFocus),
    TextField(ControlOf<&W::CmbSurface>, &Specimen::Surface, "surface", 12, &W::CmbSurface_LostFocus),
    TextField(ControlOf<&W::FldInfoNotes>, &Specimen::Note, "note", 11, &W::FldInfoNotes_LostFocus),
    TextField(ControlOf<&W::FldInstrument>, &Specimen::Instrument, "instrument", 13, &W::FldInstrument_LostFocus),
    TextField(ControlOf<&W::FldInstrSerNum>, &Specimen::InstrSerNum, "instrument serial number", 14,
         &W::FldInstrSerNum_LostFocus),
    {ControlOf<&W::PopType>, nullptr, &Specimen::Type, "spectrum type", 0, false, nullptr, nullptr},
    TextField(ControlOf<&W::FldGeometry>, &Specimen::Geometry, "geometry", 16, &W::FldGeometry_LostFocus),
    TextField(ControlOf<&W::FldAperture>, &Specimen::Aperture, "aperture", 17, &W::FldAperture_LostFocus),
    TextField(ControlOf<&W::FldFilter>, &Specimen::Filter, "filter", 15, &W::FldFilter_LostFocus),
    TextField(ControlOf<&W::FldLightSource>, &Specimen::InstrIlluminant, "instrument illuminant", 18,
         &W::FldLightSource_LostFocus),
    // The count is shown in decimal digits, and a paste is kept as any field's.
    {ControlOf<&W::FldNMeasure>, nullptr, &Specimen::NMeasurements, "number of readings", 20, true,
     &W::FldNMeasure_LostFocus, nullptr},
    TextField(ControlOf<&W::CmbBacking>, &Specimen::Backing, "backing", 19, &W::CmbBacking_LostFocus),
    TextField(ControlOf<&W::FldAcquireNotes>, &Specimen::AcquireNote, "acquisition note", 21, &W::FldAcquireNotes_LostFocus),
};
constexpr std::size_t kFields = std::size(kInspector);

// Each row names the document field of the very member it shows.
constexpr bool NamesItsMember(const Field& f)
{
    for (const CollectionFormat::RecordField& r : CollectionFormat::kFields)
        if (std::string_view(r.Name) == f.Record)
            return f.Text ? r.Text == f.Text : r.Number == f.Number;
    return false;
}
static_assert(std::all_of(std::begin(kInspector), std::end(kInspector), NamesItsMember));

// The rows in the order a specimen is shown in; each place taken once.
constexpr std::array<std::size_t, kFields - 1> kFilling = [] {
    std::array<std::size_t, kFields - 1> order{};
    for (std::size_t k = 0; k < kFields; ++k)
        if (kInspector[k].Filling > 0)
            order[static_cast<std::size_t>(kInspector[k].Filling - 1)] = k;
    return order;
}();
static_assert([] {
    std::array<int, kFields> taken{};
    for (const Field& f : kInspector)
        ++taken[static_cast<std::size_t>(f.Filling)];
    return std::all_of(taken.begin(), taken.end(), [](int n) { return n == 1; });
}());

} // namespace

std::span<const WinCollection::InspectorField> WinCollection::InspectorTable() { return kInspector; }

const WinCollection::InspectorField& WinCollection::InspectorRow(const WinCollection& w, const QWidget* control)
{
    for (const Field& f : kInspector)
        if (f.Control(w) == control)
            return f;
    throw std::logic_error("not a control of the inspector: " + control->objectName().toStdString());
}

std::vector<QWidget*> WinCollection::InspectorFields() const
{
    std::vector<QWidget*> controls;
    for (const Field& f : kInspector)
        controls.push_back(f.Control(*this));
    return controls;
}

void WinCollection::ConnectInspector()
{
    for (const Field& f : kInspector) {
        if (!f.LostFocus)
            continue;
        const auto lost = f.LostFocus;
        const auto got = f.GotFocus;
        focus_.Watch(f.Control(*this), [this, lost] { (this->*lost)(); },
                     got ? FocusWatcher::Handler([this, got] { (this->*got)(); }) : nullptr);
    }
    // Tab walks the inspector top to bottom, then to its Edit button, which
    // a click does not focus; the form makes its controls in another order.
    BtnEdit->setFocusPolicy(Qt::TabFocus);
    const std::vector<QWidget*> inspector = InspectorFields();
    for (std::size_t k = 1; k < inspector.size(); ++k)
        setTabOrder(inspector[k - 1], inspector[k]);
    setTabOrder(inspector.back(), BtnEdit);
}

void WinCollection::FillInspector(const std::shared_ptr<Specimen>& shown)
{
    // Each field shows the start of its text; a note area holds any note a
    // person writes or an instrument leaves whole, a line field a line's
    // worth, and an edit keeps what they do not show. The specimen shown
    // anew keeps each field's undo until another is shown.
    const bool again = inspected_.lock() == shown;
    inspected_ = shown;
    for (const std::size_t k : kFilling) {
        const Field& f = kInspector[k];
        if (f.Text)
            longTexts_.Show(f.Control(*this), std::make_shared<const std::string>((shown.get()->*f.Text).str()), again);
        else
            longTexts_.Show(f.Control(*this), std::to_string(shown.get()->*f.Number), again);
    }
}

void WinCollection::SetInspectorEditable(bool editable)
{
    // The fields that are typed into first, then the choices.
    for (const bool choices : {false, true})
        for (const Field& f : kInspector) {
            QWidget* c = f.Control(*this);
            const bool choice = qobject_cast<QComboBox*>(c) != nullptr;
            if (choice != choices)
                continue;
            if (auto* e = qobject_cast<QLineEdit*>(c))
                e->setReadOnly(!editable);
            else if (auto* p = qobject_cast<QPlainTextEdit*>(c))
                p->setReadOnly(!editable);
            else if (auto* t = qobject_cast<QTextEdit*>(c))
                t->setReadOnly(!editable);
            else
                c->setEnabled(editable);
        }
}

// --- The commits ---

int64_t WinCollection::CommitText(QWidget* field)
{
    if (Selection_In_Progress || !ToolEditValue || !FieldChanged(field))
        return 0;
    const auto member = InspectorRow(*this, field).Text;
    // Held once, however many specimens are selected: a long Note goes into
    // each of them.
    const SharedText text(FieldText(field));
    return EditSelected([&](Specimen& s) { s.*member = text; });
}

void WinCollection::FldIdentifier2_LostFocus() { CommitText(FldIdentifier2); }
void WinCollection::FldIdentifier3_LostFocus() { CommitText(FldIdentifier3); }
void WinCollection::FldMaterial_LostFocus() { CommitText(FldMaterial); }
void WinCollection::FldManufacturer_LostFocus() { CommitText(FldManufacturer); }
void WinCollection::FldModel_LostFocus() { CommitText(FldModel); }
void WinCollection::FldSerialNum_LostFocus() { CommitText(FldSerialNum); }
void WinCollection::FldOriginator_LostFocus() { CommitText(FldOriginator); }
void WinCollection::CmbSurface_LostFocus() { CommitText(CmbSurface); }
void WinCollection::FldInfoNotes_LostFocus() { CommitText(FldInfoNotes); }
void WinCollection::FldInstrument_LostFocus() { CommitText(FldInstrument); }
void WinCollection::FldInstrSerNum_LostFocus() { CommitText(FldInstrSerNum); }
void WinCollection::FldGeometry_LostFocus() { CommitText(FldGeometry); }
void WinCollection::FldAperture_LostFocus() { CommitText(FldAperture); }
void WinCollection::FldFilter_LostFocus() { CommitText(FldFilter); }
void WinCollection::FldLightSource_LostFocus() { CommitText(FldLightSource); }
void WinCollection::CmbBacking_LostFocus() { CommitText(CmbBacking); }
void WinCollection::FldAcquireNotes_LostFocus() { CommitText(FldAcquireNotes); }

void WinCollection::FldIdentifier1_LostFocus()
{
    // The list rows show the new identifier through the session's notice.
    if (CommitText(FldIdentifier1) > 0) {
        focus_.LeaveDroppedFields(FldIdentifier1);
        SelectSpecimen();
    }
}

void WinCollection::FldNMeasure_LostFocus()
{
    if (!ToolEditValue || !FieldChanged(FldNMeasure))
        return;
    const auto member = InspectorRow(*this, FldNMeasure).Number;
    const int64_t n = TruncateToInt64(ValLocal(FldNMeasure->text().toStdString()));
    EditSelected([&](Specimen& s) { s.*member = n; });
}

void WinCollection::PopType_Change()
{
    // Showing a specimen sets the popup too; only a choice of the user is an edit.
    if (Selection_In_Progress || !ToolEditValue)
        return;
    static const char* const words[] = {"Emissive-Light", "Emissive-Monitor", "Observer", "Reflective",
                                        "Transmissive"};
    const auto member = InspectorRow(*this, PopType).Number;
    const QString chosen = PopType->currentText();
    const auto setType = [&](Specimen& s) {
        for (int t = 0; t < 5; ++t)
            if (chosen == QLatin1String(words[t]))
                s.*member = t;
    };
    if (EditSelected(setType) == 0)
        return;
    RecalcColorimetry();
    UpdateListColorBoxes();
    UpdateChromaticityGraph();
    UpdateSpectrumGraph();
}

// --- The date fields ---

namespace {

// A date field's "YYYY-MM-DD" shows grey until the field is entered, which
// clears it for typing.
void DateFieldFocused(LineTextField* field)
{
    QPalette pal = field->palette();
    pal.setColor(QPalette::Text, Qt::black);
    field->setPalette(pal);
    if (field->text() == QLatin1String("YYYY-MM-DD"))
        field->clear();
}

void DateFieldOpened(LineTextField* field)
{
    QPalette pal = field->palette();
    pal.setColor(QPalette::Text, field->text() == QLatin1String("YYYY-MM-DD") ? QColor(160, 160, 160) : Qt::black);
    field->setPalette(pal);
}

// The text field's and the stored date's part in a date commit.
struct DateCommit {
    LineTextField* Field;
    bool* NotProcessed;
    bool KeepLongText;  // a creation date with a time keeps the text as typed
};

void CommitDate(WinCollection& w, const DateCommit& d)
{
    if (d.Field->text().isEmpty()) {
        d.Field->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
        return;
    }
    if (!w.FieldChanged(d.Field))
        return;
    const std::string t = w.FieldText(d.Field);
    std::string normalised;
    if (ParseDateISO8601(t, normalised)) {
        // Longer than ten characters, counted as the field counts them.
        const std::string v = d.KeepLongText && ShownText(t, 11).size() > 10 ? t : normalised;
        const auto member = WinCollection::InspectorRow(w, d.Field).Text;
        w.ShowInField(d.Field, v);
        const SharedText shared(v);
        w.EditSelected([&](Specimen& s) { s.*member = shared; });
        *d.NotProcessed = true;
        return;
    }
    if (*d.NotProcessed) {
        w.ShowInField(d.Field, std::string());
        *d.NotProcessed = false;  // emptying the field is not new typing
        d.Field->setFocus();
        platform().MsgBox("Could not convert the text to a valid date.");
    }
}

} // namespace

void WinCollection::FldCreated_GotFocus() { DateFieldFocused(FldCreated); }
void WinCollection::FldProdDate_GotFocus() { DateFieldFocused(FldProdDate); }
void WinCollection::FldCreated_Open() { DateFieldOpened(FldCreated); }
void WinCollection::FldProdDate_Open() { DateFieldOpened(FldProdDate); }

void WinCollection::FldCreated_TextChange() { CreatedNotProcessed = true; }
void WinCollection::FldProdDate_TextChange() { ProdNotProcessed = true; }

void WinCollection::FldCreated_LostFocus()
{
    if (Selection_In_Progress || !ToolEditValue)
        return;
    CommitDate(*this, {FldCreated, &CreatedNotProcessed, true});
}

void WinCollection::FldProdDate_LostFocus()
{
    if (Selection_In_Progress || !ToolEditValue)
        return;
    CommitDate(*this, {FldProdDate, &ProdNotProcessed, false});
}
