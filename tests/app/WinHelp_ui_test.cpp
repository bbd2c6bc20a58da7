// The help window shows the manual the build makes, inside its own viewer,
// and the manual names every command of the menu bar.
#include "app/HelpViewer.h"
#include "app/WinHelp.h"
#include "app/ReportingApplication.h"
#include "charts/ChartFile.h"
#include "reports/ReportText.h"
#include "search/SearchResultGroup.h"
#include "specimen/RGBChart.h"
#include "specimen/SpecimenMemory.h"
#include "ui/TextMemory.h"
#include "common/InstalledPaths.h"
#include "ui/MenuBar1.h"
#include "ui/MenuModel.h"
#include "OnTheApplication.h"
#include "support/AppWindowTest.h"
#include "support/TopLevelWindows.h"
#include "testing/RecordingPlatform.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPdfDocument>
#include <QPainter>
#include <QPdfPageNavigator>
#include <QPdfWriter>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kBuiltManual = VANTOREL_MANUAL_PATH;

class HelpWindow : public OnTheApplication<AppWindowTest> {
protected:
    void SetUp() override
    {
        OnTheApplication::SetUp();
        ASSERT_TRUE(fs::is_regular_file(kBuiltManual)) << kBuiltManual;
        program = rec.ApplicationFolder();
        PutViewer();
    }
    void TearDown() override
    {
        DeleteAllWindows();
        OnTheApplication::TearDown();
    }

    // The manual put where the lookup finds it; `installed`: the data
    // folder beside the program's, as an installed system has it.
    void PutManual(bool installed, const fs::path& from = kBuiltManual)
    {
        fs::path folder = installed ? program.parent_path() / "share" / "vantorel6" : program;
        fs::create_directories(folder);
        fs::copy_file(from, folder / WinHelp::ManualName, fs::copy_options::overwrite_existing);
    }

    // The viewer's module where the program's private libraries lie, as the
    // build and the install put it.
    void PutViewer()
    {
        const fs::path folder = InstalledLibraryFolder();
        fs::create_directories(folder);
        fs::create_symlink(HELP_VIEWER_MODULE, folder / fs::path(HELP_VIEWER_MODULE).filename());
    }

    static WinHelp* Help()
    {
        EXPECT_TRUE(app()->_HelpHelp_Action());
        WinHelp* w = WinHelp::Instance();
        QApplication::processEvents();
        return w;
    }

    static void CloseHelp(WinHelp* w)
    {
        QPointer<WinHelp> gone(w);
        w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(gone.isNull());
    }

    fs::path program;
};

// What the viewer's page area shows, as the window is drawn. (A grab of the
// viewport alone paints it without the view's own painting.)
QImage Viewport(HelpViewer* viewer)
{
    QWidget* port = viewer->viewport();
    const QRect where(port->mapTo(viewer->window(), QPoint(0, 0)), port->size());
    return viewer->window()->grab(where).toImage().convertToFormat(QImage::Format_Grayscale8);
}

// The viewer's visible pixels once its pages are drawn (they render in the
// background), within five seconds.
QImage ShownPixels(HelpViewer* viewer)
{
    QImage shown;
    QElapsedTimer timer;
    timer.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        shown = Viewport(viewer);
        int dark = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                dark += qGray(shown.pixel(x, y)) < 128;
        if (dark > 50)
            break;
    } while (timer.elapsed() < 5000);
    return shown;
}

// Page 0 as the document itself renders it at the width the viewer gives it,
// against what the viewer shows at that place: the mean difference of grey.
double DifferenceFromFirstPage(HelpViewer* viewer, const QImage& shown)
{
    QPdfDocument* doc = viewer->document();
    const QMargins margins = viewer->documentMargins();
    const int width = viewer->viewport()->width() - margins.left() - margins.right();
    const QSizeF points = doc->pagePointSize(0);
    const QSize size(width, qRound(points.height() * width / points.width()));
    // Rendered on nothing: the paper's white is the viewer's to paint.
    QImage page(size, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter(&page).drawImage(0, 0, doc->render(0, size));
    page = page.convertToFormat(QImage::Format_Grayscale8);
    const int rows = std::min(shown.height() - margins.top(), page.height());
    double sum = 0;
    int count = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x, ++count)
            sum += std::abs(qGray(shown.pixel(x + margins.left(), y + margins.top())) - qGray(page.pixel(x, y)));
    return count ? sum / count : 255;
}

bool AllOneColour(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
    return true;
}

TEST_F(HelpWindow, ShowsTheManualsFirstPageFromBesideTheProgramOrTheDataFolder)
{
    for (bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "installed" : "beside the program");
        fs::remove_all(program.parent_path() / "share");
        fs::remove(program / WinHelp::ManualName);
        PutManual(installed);
        WinHelp* w = Help();
        HelpViewer* viewer = w->HTMLViewer1;
        ASSERT_NE(viewer->document(), nullptr);
        EXPECT_GT(viewer->document()->pageCount(), 10);
        EXPECT_TRUE(viewer->document()->getAllText(0).text().contains("Vantorel Manual"));
        const QImage shown = ShownPixels(viewer);
        EXPECT_LT(DifferenceFromFirstPage(viewer, shown), 8.0);
        EXPECT_TRUE(rec.Messages.empty());
        CloseHelp(w);
    }
}

TEST_F(HelpWindow, KeepsItsMarginsOfTwentyAndFourteenAsItIsResized)
{
    WinHelp* w = Help();
    for (QSize size : {QSize(500, 300), QSize(900, 700), QSize(120, 90)}) {
        w->Content()->resize(size);
        QApplication::processEvents();
        const QRect viewer = w->HTMLViewer1->geometry();
        EXPECT_EQ(viewer.left(), 20);
        EXPECT_EQ(viewer.top(), 14);
        EXPECT_EQ(w->Content()->width() - viewer.right() - 1, 20);
        EXPECT_EQ(w->Content()->height() - viewer.bottom() - 1, 20);
    }
}

TEST_F(HelpWindow, ASecondHelpKeepsTheReadersPlace)
{
    PutManual(false);
    WinHelp* w = Help();
    HelpViewer* viewer = w->HTMLViewer1;
    viewer->resize(480, 600);
    ShownPixels(viewer);
    QScrollBar* bar = viewer->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum() / 3);
    const int place = bar->value();
    QSignalSpy loads(viewer->document(), &QPdfDocument::statusChanged);

    EXPECT_EQ(Help(), w);
    EXPECT_EQ(w->HTMLViewer1, viewer);
    EXPECT_EQ(bar->value(), place);
    EXPECT_EQ(loads.count(), 0);
}

TEST_F(HelpWindow, WithNoManualIsEmptyAndSilentAndAHelpAfterACloseLoadsItAfresh)
{
    WinHelp* w = Help();
    EXPECT_EQ(w->HTMLViewer1->document(), nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(AllOneColour(Viewport(w->HTMLViewer1)));
    EXPECT_TRUE(rec.Messages.empty());

    // Put in place while the window is open: only a new window looks again.
    PutManual(false);
    EXPECT_EQ(Help(), w);
    EXPECT_EQ(w->HTMLViewer1->document(), nullptr);
    CloseHelp(w);
    w = Help();
    ASSERT_NE(w->HTMLViewer1->document(), nullptr);
    EXPECT_LT(DifferenceFromFirstPage(w->HTMLViewer1, ShownPixels(w->HTMLViewer1)), 8.0);

    // A manual replaced and the window opened again shows the new one.
    const fs::path other = program.parent_path() / "other.pdf";
    {
        QPdfWriter writer(QString::fromStdString(other.string()));
        QPainter painter(&writer);
        painter.drawText(QPointF(100, 100), QStringLiteral("Another manual"));
    }
    CloseHelp(w);
    PutManual(false, other);
    w = Help();
    ASSERT_NE(w->HTMLViewer1->document(), nullptr);
    EXPECT_EQ(w->HTMLViewer1->document()->pageCount(), 1);
    EXPECT_TRUE(rec.Messages.empty());
}

TEST_F(HelpWindow, ADamagedManualLeavesTheViewerEmptyWithNoMessage)
{
    fs::create_directories(program);
    std::FILE* f = std::fopen((program / WinHelp::ManualName).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("%PDF-1.4 not really", f);
    std::fclose(f);
    WinHelp* w = Help();
    EXPECT_EQ(w->HTMLViewer1->document(), nullptr);
    EXPECT_TRUE(rec.Messages.empty());
}

TEST_F(HelpWindow, EditSelectAllThenCopyPutsTheManualsTextOnTheClipboardAndCutAndPasteDoNothing)
{
    PutManual(false);
    WinHelp* w = Help();
    HelpViewer* viewer = w->HTMLViewer1;
    viewer->setFocus();
    ASSERT_EQ(w->focusWidget(), viewer);
    MenuBar1& bar = MenuBar1::Instance();
    rec.Clipboard = "before";
    EXPECT_TRUE(bar.Dispatch("EditCopy", w));
    EXPECT_EQ(rec.Clipboard, "before");  // nothing selected yet
    EXPECT_FALSE(bar.Dispatch("EditCut", w));
    EXPECT_FALSE(bar.Dispatch("EditPaste", w));
    EXPECT_EQ(rec.Clipboard, "before");
    EXPECT_TRUE(bar.Dispatch("EditSelectAll", w));
    EXPECT_TRUE(bar.Dispatch("EditCopy", w));
    EXPECT_NE(rec.Clipboard.find("Vantorel Manual"), std::string::npos);
    QPdfDocument* doc = viewer->document();
    // The last page's text, its number under it aside.
    QString last = doc->getAllText(doc->pageCount() - 1).text().simplified();
    last.chop(QString::number(doc->pageCount()).size());
    EXPECT_NE(QString::fromStdString(rec.Clipboard).simplified().indexOf(last.trimmed().right(40)), -1);

    // The text as the manual reads: LF line ends, a word broken at its
    // hyphen whole, and no page's number among the lines.
    const QString copied = QString::fromStdString(rec.Clipboard);
    EXPECT_FALSE(copied.contains(QLatin1Char('\r')));
    EXPECT_FALSE(copied.contains(QChar(0xFFFE)));
    EXPECT_TRUE(copied.contains("/usr/lib/x86_64-linux-gnu/vantorel6/simulated"));
    const QStringList lines = copied.split(QLatin1Char('\n'));
    for (int page = 1; page <= doc->pageCount(); ++page)
        EXPECT_FALSE(lines.contains(QString::number(page))) << page;
}

TEST_F(HelpWindow, WithoutItsViewersModuleSaysSoInTheWindowAndAHelpAfterACloseTriesAgain)
{
    PutManual(false);
    const fs::path module = InstalledLibraryFolder() / fs::path(HELP_VIEWER_MODULE).filename();
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "not a library" : "missing");
        fs::remove(module);
        if (damaged) {
            std::FILE* f = std::fopen(module.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fputs("not a library", f);
            std::fclose(f);
        }
        WinHelp* w = Help();
        EXPECT_EQ(w->HTMLViewer1, nullptr);
        ASSERT_NE(w->Unavailable, nullptr);
        EXPECT_TRUE(w->Unavailable->isVisible());
        const QString text = w->Unavailable->text();
        EXPECT_TRUE(text.startsWith("The manual cannot be shown: its viewer could not be loaded.")) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromStdString(module.string()))) << text.toStdString();
        EXPECT_TRUE(rec.Messages.empty());
        rec.Clipboard = "before";
        MenuBar1::Instance().Dispatch("EditSelectAll", w);
        MenuBar1::Instance().Dispatch("EditCopy", w);
        EXPECT_EQ(rec.Clipboard, "before");
        CloseHelp(w);
    }
    fs::remove(module);
    PutViewer();
    WinHelp* w = Help();
    EXPECT_EQ(w->Unavailable, nullptr);
    ASSERT_NE(w->HTMLViewer1, nullptr);
    ASSERT_NE(w->HTMLViewer1->document(), nullptr);
    EXPECT_LT(DifferenceFromFirstPage(w->HTMLViewer1, ShownPixels(w->HTMLViewer1)), 8.0);
}

// The manual's text as pdftotext reads it (of one page where `page` is
// given), every run of white space one space.
QString ManualText(int page = 0)
{
    QStringList arguments;
    if (page > 0)
        arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    arguments << QString::fromStdString(kBuiltManual.string()) << QStringLiteral("-");
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), arguments);
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    EXPECT_EQ(pdftotext.exitCode(), 0) << pdftotext.readAllStandardError().toStdString();
    // The typesetter joins "ff" and its kin into one glyph: read as the reader does.
    return QString::fromUtf8(pdftotext.readAllStandardOutput()).normalized(QString::NormalizationForm_KC).simplified();
}

// The lines of one page as pdftotext reads them.
QStringList ManualLines(int page)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {"-f", QString::number(page), "-l", QString::number(page),
                                                  QString::fromStdString(kBuiltManual.string()), QStringLiteral("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    return QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QLatin1Char('\n'));
}

TEST_F(HelpWindow, TheManualsContentsGiveThePageEachChapterBeginsOn)
{
    QPdfDocument doc;
    ASSERT_EQ(doc.load(QString::fromStdString(kBuiltManual.string())), QPdfDocument::Error::None);
    // "Contents" and then "<chapter> <page>" lines, up to the first page's end.
    const QStringList lines = doc.getAllText(0).text().split(QRegularExpression("[\\r\\n]+"));
    const qsizetype contents = lines.indexOf("Contents");
    ASSERT_GE(contents, 0);
    int chapters = 0;
    static const QRegularExpression entry("^(.+\\S)\\s+(\\d+)$");
    for (qsizetype i = contents + 1; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = entry.match(lines[i].trimmed());
        if (!m.hasMatch())
            continue;
        ++chapters;
        EXPECT_TRUE(ManualText(m.captured(2).toInt()).startsWith(m.captured(1))) << lines[i].toStdString();
    }
    EXPECT_GT(chapters, 8);
}

// Every message the memory guard can show, as the manual must name it.
TEST_F(HelpWindow, TheManualNamesEveryMemoryMessageAndWhereTheInstrumentLibrariesGo)
{
    const QString text = ManualText();
    const std::vector<std::string> messages = {
        SpecimenMemory::kNotEnoughMessage,
        SpecimenMemory::kImportMessage,
        SpecimenMemory::kCopyMemoryMessage,
        SpecimenMemory::kStorageMessage,
        kReportMemoryMessage,
        kActionMemoryMessage,
        TextMemory::kTooLargeMessage,
        kSearchStorageMessage,
        ChartFile::kRowsMemoryMessage,
        RGBChart::kRGBChartStorageMessage,
        "** Error ** Not enough memory to save the graph.",
        "** Error ** Unable to allocate CRI storage.",
        "Unable to allocate reference specimen storage.",
        "Unable to allocate test specimen storage.",
        "Unable to allocate storage for group",
        "Unable to allocate storage for region",
        "** Error ** There is not enough memory to save the collection.",
        "** Error ** The file",
        "is too large to import.",
        "** Error ** There is not enough memory to import the file",
    };
    for (const std::string& message : messages)
        EXPECT_TRUE(text.contains(QString::fromStdString(message))) << message;
    for (const char* fact : {"VANTOREL_FRAMEWORKS", "/usr/lib/x86_64-linux-gnu/vantorel6/simulated",
                             "/usr/libexec/vantorel6/simctl", "VANTOREL_SIM_CONTROL", "Ctrl+Insert", "Shift+Insert",
                             "is not installed (function Connect)."})
        EXPECT_TRUE(text.contains(QLatin1String(fact))) << fact;
}

// A line at a page's foot is not painted again at the next page's head: the
// readers would give it twice.
TEST_F(HelpWindow, NoLineOfTheManualIsOnTwoPages)
{
    QPdfDocument doc;
    ASSERT_EQ(doc.load(QString::fromStdString(kBuiltManual.string())), QPdfDocument::Error::None);
    auto lines = [](int page) {
        QStringList out;
        for (const QString& line : ManualLines(page))
            if (!line.trimmed().isEmpty() && line.trimmed() != QString::number(page))
                out << line.trimmed();
        return out;
    };
    QStringList before = lines(1);
    for (int page = 2; page <= doc.pageCount(); ++page) {
        const QStringList these = lines(page);
        if (!before.isEmpty() && !these.isEmpty()) {
            EXPECT_NE(before.last(), these.first()) << "pages " << page - 1 << " and " << page;
        }
        before = these;
    }
}

// "File > Import > File..." and its key, for every visible command of a
// window's menu bar, the Window menu's entries for the open windows aside.
std::vector<std::pair<QString, QString>> VisibleCommands(QWidget* window)
{
    std::vector<std::pair<QString, QString>> out;
    std::function<void(QMenu*, const QString&)> walk = [&](QMenu* menu, const QString& path) {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible() || a->text().isEmpty() || a->property("windowEntry").toBool())
                continue;
            const QString caption = path + " > " + QString(a->text()).remove('&');
            if (QMenu* sub = a->menu())
                walk(sub, caption);
            else
                out.emplace_back(caption, a->shortcut().toString(QKeySequence::PortableText));
        }
    };
    auto* bar = window->findChild<QMenuBar*>();
    for (QAction* top : bar ? bar->actions() : QList<QAction*>())
        if (QMenu* menu = top->menu(); menu && top->isVisible())
            walk(menu, QString(top->text()).remove('&'));
    return out;
}

// Every caption of the shared menus as a start gives it: a window an earlier
// test closed may have left its own (a 2D graph's close leaves "Print..").
void StartCaptions()
{
    const MenuModel start;
    MenuModel& live = MenuBar1::Instance().Model();
    std::function<void(const MenuItemData&)> walk = [&](const MenuItemData& item) {
        if (!item.Name.empty())
            live.SetText(item.Name, item.Text);
        for (const MenuItemData& child : item.Children)
            walk(child);
    };
    walk(start.Root());
}

TEST_F(HelpWindow, TheManualNamesEveryVisibleCommandOfTheMenuBarWithItsKey)
{
    StartCaptions();
    app()->Event_Open();
    QWidget* collection = app()->NewCollectionWindow();
    collection->show();
    QApplication::processEvents();
    const auto commands = VisibleCommands(collection);
    ASSERT_GT(commands.size(), 15u);
    const QString text = ManualText();
    for (const auto& [caption, key] : commands) {
        EXPECT_TRUE(text.contains(caption)) << caption.toStdString();
        if (!key.isEmpty()) {
            EXPECT_TRUE(text.contains(caption + " (" + key + ")")) << caption.toStdString() << " " << key.toStdString();
        }
    }
}

} // namespace
