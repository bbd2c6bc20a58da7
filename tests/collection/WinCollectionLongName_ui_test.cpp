// A specimen whose name runs to tens of megabytes: the window lays out and
// measures only what a screen can show of it, and the specimen keeps it whole.
#include "common/Sanitizers.h"
#include "common/ShownText.h"
#include "ui/FocusWatcher.h"
#include "ui/LongTextFields.h"
#include "ui/ShownText.h"
#include "graph/Graph2D.h"
#include "ImportWindowFixture.h"
#include "support/OwnProcess.h"
#include "support/RepeatedText.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QPlainTextEdit>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace {

class LongNameTest : public ImportWindowTest {};

constexpr char kChildFile[] = "VANTOREL_LONG_NAME_FILE";
constexpr char kChildRoom[] = "VANTOREL_LONG_NAME_ROOM";

// Tens of megabytes, in words, so that a text layout has work to do.
std::string LongName()
{
    const std::string word = "Tile\xC3\xA9 ";  // a two-byte character in each word
    std::string name;
    name.reserve(30u << 20);
    while (name.size() + word.size() <= (30u << 20))
        name += word;
    return name;
}

} // namespace

TEST_F(LongNameTest, TheListAndTheGraphShowAScreensWorthAndTheSpecimenKeepsItsWholeName)
{
    const std::string name = LongName();
    QPointer<WinCollection> w = ImportInto("munki.csv", "Name,L*,a*,b*,380 nm,390 nm\n" + name + ",50,0,0,0.5,0.5\n",
                                           &WinCollection::ImportColorMunki);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->RowCount(), 1);
    w->resize(1200, 800);
    Select(*w, {0});
    QApplication::processEvents();
    w->SpectrumGraph->WaitForPicture();
    QApplication::processEvents();

    // The list's cell and the graph's title: the name's first characters.
    const QString shown = w->ListModel()->data(w->ListModel()->index(0, 1), Qt::DisplayRole).toString();
    EXPECT_EQ(static_cast<std::size_t>(shown.size()), ShownChars);
    EXPECT_TRUE(QString::fromStdString(name).startsWith(shown));
    EXPECT_LE(w->SpectrumGraph->TitleText.size(), 4 * ShownChars);
    EXPECT_EQ(name.compare(0, w->SpectrumGraph->TitleText.size(), w->SpectrumGraph->TitleText), 0);
    // Sizing the row measures the shown part only.
    w->LstId->resizeRowToContents(0);
    w->LstId->resizeColumnToContents(1);
    EXPECT_GT(w->LstId->rowHeight(0), 0);

    // The inspector's field shows a line's worth and the mark of the rest.
    EXPECT_EQ(w->FldIdentifier1->text(), ShownText(name) + LongTextFields::MarkOf(w->FldIdentifier1));
    EXPECT_EQ(w->Collection().spec[0]->Id1, name);

    // Editing another field writes that field only.
    w->BtnEdit_Action();
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w->FldIdentifier2, &in);
    w->FldIdentifier2->setText("second");
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w->FldIdentifier2, &out);
    QApplication::sendEvent(w->FldIdentifier1, &in);
    QApplication::sendEvent(w->FldIdentifier1, &out);
    w->BtnEdit_Action();
    QApplication::processEvents();
    EXPECT_EQ(w->Collection().spec[0]->Id2, "second");
    EXPECT_EQ(w->Collection().spec[0]->Id1, name);
}

// Texts longer than their fields show: a character typed at the start of
// each, the focus moved away, and the specimen holds that character followed
// by the whole text; a field the focus only passes through writes nothing.
TEST_F(LongNameTest, AnEditOfALongTextKeepsWhatTheFieldDidNotShow)
{
    const auto repeated = [](const std::string& piece, std::size_t times) {
        std::string text;
        for (std::size_t i = 0; i < times; ++i)
            text += piece;
        return text;
    };
    const std::string note = repeated("A line \xC3\xA9 of the note.\n", 3000000 / 20);  // 20 characters
    const std::string id = repeated("Tile \xC3\xA9 ", 100000 / 7);
    const std::string material = repeated("paper ", 100000 / 6);
    WinCollection* w = NewWindow("long");
    auto s = std::make_shared<Specimen>();
    s->Id1 = id;
    s->Id2 = id;
    s->Note = note;
    s->AcquireNote = note;
    s->Material = material;
    s->AcquireDate = "2021-03-04 " + material;
    w->AddSpecimen(s);
    w->ResetListModified();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    Select(*w, {0});
    w->BtnEdit_Action();
    EXPECT_LT(w->FldInfoNotes->toPlainText().size(), static_cast<qsizetype>(note.size()));

    // Leaving a field: the focus goes to the next one, as Tab takes it.
    const auto typeAtStart = [](QWidget* field) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(field, 'X');
    };
    typeAtStart(w->FldIdentifier1);
    w->FldIdentifier2->setFocus();  // passed through, not typed into
    typeAtStart(w->FldInfoNotes);
    typeAtStart(w->FldMaterial);
    typeAtStart(w->FldAcquireNotes);
    // A creation date with a time keeps its text: typed after the mark, at
    // the end of the whole text.
    w->FldCreated->setFocus();
    QTest::keyClick(w->FldCreated, Qt::Key_End);
    QTest::keyClick(w->FldCreated, 'X');
    w->FldIdentifier3->setFocus();
    QApplication::processEvents();

    const Specimen& got = *w->Collection().spec[0];
    EXPECT_TRUE(got.Id1 == "X" + id) << got.Id1.substr(0, 20) << ", " << got.Id1.size();
    EXPECT_TRUE(got.Id2 == id) << got.Id2.substr(0, 20) << ", " << got.Id2.size();
    EXPECT_TRUE(got.Note == "X" + note) << got.Note.substr(0, 20) << ", " << got.Note.size();
    EXPECT_TRUE(got.Material == "X" + material) << got.Material.substr(0, 20) << ", " << got.Material.size();
    EXPECT_TRUE(got.AcquireNote == "X" + note) << got.AcquireNote.substr(0, 20) << ", " << got.AcquireNote.size();
    EXPECT_TRUE(got.AcquireDate == "2021-03-04 " + material + "X") << got.AcquireDate.substr(0, 20) << ", " << got.AcquireDate.size();
    EXPECT_TRUE(w->ListModified());

    // The edited texts edited again: the kept rest follows them once.
    typeAtStart(w->FldInfoNotes);
    w->FldIdentifier3->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(w->Collection().spec[0]->Note == "XX" + note) << w->Collection().spec[0]->Note.substr(0, 20) << ", " << w->Collection().spec[0]->Note.size();
}

// In a process of its own under an address-space limit: File > Import of a
// file with one long name into a shown window, its row sized and its graph
// drawn, within a small multiple of the file's size. Laying out the whole
// name took over seven times the file in the list and nineteen in the graph.
TEST_F(LongNameTest, ALongNameImportsIntoAShownWindowWithinAFewTimesTheFilesSize)
{
#if defined(VANTOREL_ASAN)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit under an address-space limit";
#endif
    if (qEnvironmentVariableIsSet(kChildFile)) {
        const std::string file = qEnvironmentVariable(kChildFile).toStdString();
        unsigned long long pages = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%llu", &pages) != 1)
                pages = 0;
            std::fclose(f);
        }
        const rlimit cap{pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE))
                             + qEnvironmentVariable(kChildRoom).toULongLong(),
                         RLIM_INFINITY};
        ASSERT_EQ(::setrlimit(RLIMIT_AS, &cap), 0);
        QPointer<WinCollection> w = NewWindow("munki.csv");
        w->resize(1200, 800);
        w->show();
        w->Session().SetFile(file);
        w->ImportColorMunki();
        ASSERT_TRUE(w);
        ASSERT_EQ(w->RowCount(), 1) << rec.MessageTexts().size();
        Select(*w, {0});
        QApplication::processEvents();
        w->SpectrumGraph->WaitForPicture();
        QApplication::processEvents();
        w->LstId->resizeRowToContents(0);
        w->LstId->resizeColumnToContents(1);
        return;
    }
    // 100 MB of name: big enough that the whole name laid out does not fit.
    const std::filesystem::path file = dir / "munki.csv";
    {
        std::ofstream out(file, std::ios::binary);
        out << "Name,L*,a*,b*,380 nm,390 nm\n";
        const std::string word = "Tile ";
        for (std::size_t n = 0; n < (std::size_t{100} << 20); n += word.size())
            out << word;
        out << ",50,0,0,0.5,0.5\n";
        ASSERT_TRUE(out.flush());
    }
    const uint64_t size = std::filesystem::file_size(file);
    // Room for the threads as well (Qt's painting and ours start some on a
    // busy machine, 8 MB of stack each): a thread that cannot be made under
    // the limit leaves Qt's painting waiting for good. One malloc arena keeps
    // each thread from reserving 64 MB more.
    ExpectPassesInAProcessOfItsOwn({{kChildFile, QString::fromStdString(file.string())},
                                    {kChildRoom, QString::number(5 * size + (uint64_t{512} << 20))},
                                    {"MALLOC_ARENA_MAX", "1"}});
}

// Each long text, edited with real keys and left by moving the focus on:
// what was replaced or cleared is gone, a pop-up choice is that choice, and
// an edit beside the mark keeps the rest in the mark's place.
TEST_F(LongNameTest, AReplacedOrClearedLongTextIsReplacedOrClearedAndAnEditBesideTheMarkKeepsTheRest)
{
    const std::string id = RepeatedToLength("Tile \xC3\xA9 ", 100000);
    const std::string material = RepeatedToLength("paper ", 36000);
    const std::string note = RepeatedToLength("A line \xC3\xA9 of the note.\n", LongTextFields::kAreaChars + 20000);
    const std::string surface = RepeatedToLength("semi ", 40006);
    WinCollection* w = NewWindow("long");
    auto reflective = std::make_shared<Specimen>();
    reflective->Type = SpectrumType::Reflective;  // the surface is shown
    w->AddSpecimen(reflective);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    Select(*w, {0});
    w->BtnEdit_Action();

    using Presses = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;
    const auto keys = [](Presses presses) {
        return [presses = std::move(presses)](QWidget* f) {
            for (const auto& [key, modifiers] : presses)
                QTest::keyClick(f, key, modifiers);
        };
    };
    const auto none = Qt::NoModifier;
    const auto ctrl = Qt::ControlModifier;
    struct Field {
        QWidget* Widget;
        SpecimenTextField Specimen::*Property;
        std::string Text;
    };
    struct Edit {
        const char* What;
        std::function<void(QWidget*)> Do;
        // Of the text and the part of it the field showed.
        std::function<std::string(const std::string&, const std::string&)> Written;
    };
    const std::vector<Edit> edits = {
        {"select all, typed", keys({{Qt::Key_A, ctrl}, {Qt::Key_N, none}, {Qt::Key_E, none}, {Qt::Key_W, none}}),
         [](const std::string&, const std::string&) { return std::string("new"); }},
        {"select all, Delete", keys({{Qt::Key_A, ctrl}, {Qt::Key_Delete, none}}),
         [](const std::string&, const std::string&) { return std::string(); }},
        {"select all, Delete, typed", keys({{Qt::Key_A, ctrl}, {Qt::Key_Delete, none}, {Qt::Key_Q, none}}),
         [](const std::string&, const std::string&) { return std::string("q"); }},
        {"typed at the start", keys({{Qt::Key_Home, ctrl}, {Qt::Key_Home, none}, {Qt::Key_X, none}}),
         [](const std::string& t, const std::string&) { return "x" + t; }},
        {"typed after the mark", keys({{Qt::Key_End, ctrl}, {Qt::Key_End, none}, {Qt::Key_X, none}}),
         [](const std::string& t, const std::string&) { return t + "x"; }},
        {"the mark deleted", keys({{Qt::Key_End, ctrl}, {Qt::Key_End, none}, {Qt::Key_Backspace, none}}),
         [](const std::string&, const std::string& shown) { return shown; }},
    };
    for (const Field& f : {Field{w->FldIdentifier1, &Specimen::Id1, id}, Field{w->FldMaterial, &Specimen::Material, material},
                           Field{w->FldInfoNotes, &Specimen::Note, note}, Field{w->CmbSurface, &Specimen::Surface, surface}}) {
        std::vector<Edit> cases = edits;
        if (f.Widget == w->CmbSurface)
            cases.push_back({"a pop-up choice", [](QWidget* line) { qobject_cast<QComboBox*>(line->parentWidget())->setCurrentIndex(2); },
                             [](const std::string&, const std::string&) { return std::string("Gloss"); }});
        for (const Edit& e : cases) {
            SCOPED_TRACE(f.Widget->objectName().toStdString() + ": " + e.What);
            (*w->Collection().spec[0]).*f.Property = f.Text;
            w->SelectSpecimen();
            QWidget* typed = f.Widget == w->CmbSurface ? w->CmbSurface->Field() : f.Widget;
            const QString field = FocusWatcher::Text(f.Widget);
            ASSERT_TRUE(field.endsWith(LongTextFields::MarkOf(f.Widget)));
            const std::string shown = field.chopped(1).toStdString();
            typed->setFocus();
            e.Do(typed);
            w->FldIdentifier3->setFocus();
            QApplication::processEvents();
            const std::string& got = (*w->Collection().spec[0]).*f.Property;
            const std::string want = e.Written(f.Text, shown);
            EXPECT_TRUE(got == want) << got.size() << " bytes written, " << want.size() << " meant";
        }
    }
}

// A paste longer than a line field lays out is kept whole and shown as any
// long text is; a field filled to Qt's own limit still takes typing.
TEST_F(LongNameTest, ALongPasteIsKeptWholeAndAFullFieldTakesTyping)
{
    WinCollection* w = NewWindow("paste");
    w->AddSpecimen(std::make_shared<Specimen>());
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    Select(*w, {0});
    w->BtnEdit_Action();

    const std::string pasted = RepeatedToLength("Tile \xC3\xA9 ", 100000);
    w->FldIdentifier1->setFocus();
    w->FldIdentifier1->insert(QString::fromStdString(pasted));  // the road of Ctrl+V and a drop
    EXPECT_EQ(w->FldIdentifier1->text(), ShownText(pasted) + LongTextFields::MarkOf(w->FldIdentifier1));
    w->FldIdentifier2->setFocus();
    EXPECT_TRUE(w->Collection().spec[0]->Id1 == pasted) << w->Collection().spec[0]->Id1.size();

    const std::string full(LongTextFields::kLineUnits, 'm');
    w->Collection().spec[0]->Material = full;
    w->SelectSpecimen();
    EXPECT_EQ(w->FldMaterial->text().size(), LongTextFields::kLineUnits);
    w->FldMaterial->setFocus();
    QTest::keyClick(w->FldMaterial, Qt::Key_End);
    QTest::keyClick(w->FldMaterial, Qt::Key_Z);
    w->FldIdentifier2->setFocus();
    EXPECT_TRUE(w->Collection().spec[0]->Material == full + "z") << w->Collection().spec[0]->Material.size();
}
