#include "ui/QtPlatform.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QEventLoop>
#include <QLocale>
#include <QMimeData>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

TEST(QtPlatform, WaitLetsTheTicksPassWithoutRunningTimers)
{
    QtPlatform p;
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    const int64_t start = p.Ticks();
    p.WaitTicks(3);
    EXPECT_GE(p.Ticks() - start, 3);
    EXPECT_FALSE(fired); // no handler re-entered during the wait
    QApplication::processEvents();
    EXPECT_TRUE(fired);
}

namespace {
struct PaintCounter : QWidget {
    int paints = 0;
    void paintEvent(QPaintEvent*) override { ++paints; }
};
} // namespace

TEST(QtPlatform, WaitKeepsWindowsPainted)
{
    QtPlatform p;
    PaintCounter w;
    w.show();
    QApplication::processEvents();
    const int before = w.paints;
    w.update();
    p.WaitTicks(0);
    EXPECT_GT(w.paints, before);
}

// Waits one after another are one wait to the user: past half a second the
// busy cursor shows, until the event loop is idle again.
TEST(QtPlatform, ALongWaitShowsTheBusyCursorUntilTheEventLoopIsIdle)
{
    QtPlatform p;
    PaintCounter w;
    w.show();
    QApplication::processEvents();
    p.WaitTicks(12); // 0.2 s
    EXPECT_FALSE(p.BusyCursorShown());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // A repaint asked for in between is drawn within the wait, not after it.
    const int before = w.paints;
    w.update();
    p.WaitTicks(30); // 0.7 s in all
    EXPECT_GT(w.paints, before);
    EXPECT_TRUE(p.BusyCursorShown());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    QEventLoop idle;
    QTimer::singleShot(10, &idle, &QEventLoop::quit);
    idle.exec();
    EXPECT_FALSE(p.BusyCursorShown());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // A short wait after that is a new one: no busy cursor.
    p.WaitTicks(12);
    EXPECT_FALSE(p.BusyCursorShown());
}

TEST(QtPlatform, ClipboardTextRoundTrips)
{
    QtPlatform p;
    p.SetClipboardText("Id1\tGr\xC3\xBCn\r\n");
    EXPECT_EQ(p.ClipboardText(), "Id1\tGr\xC3\xBCn\r\n");
    // Other readers take it as text as well.
    const QMimeData* held = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->hasText());
    EXPECT_EQ(held->text(), QString::fromUtf8("Id1\tGr\xC3\xBCn\r\n"));
    EXPECT_EQ(held->data(QStringLiteral("text/plain")), QByteArray("Id1\tGr\xC3\xBCn\r\n"));
}

// A paste reads the application's own copy where the clipboard holds it, not
// a copy of it; another program's text comes as UTF-8 all the same.
TEST(QtPlatform, ItsOwnClipboardTextIsReadWhereItLies)
{
    QtPlatform p;
    const std::string text = "Id1\tGr\xC3\xBCn\f";
    p.SetClipboardText(text);
    const QByteArray held = QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain"));
    std::string read;
    const char* at = nullptr;
    EXPECT_EQ(Platform::ClipboardRead::Read, p.ReadClipboardText([&](std::string_view t) {
        read = t;
        at = t.data();
    }));
    EXPECT_EQ(read, text);
    EXPECT_EQ(at, held.constData());

    QGuiApplication::clipboard()->setText(QString::fromUtf8("Gr\xC3\xBCn"));
    EXPECT_EQ(Platform::ClipboardRead::Read, p.ReadClipboardText([&](std::string_view t) { read = t; }));
    EXPECT_EQ(read, "Gr\xC3\xBCn");

    QGuiApplication::clipboard()->clear();
    bool called = false;
    EXPECT_EQ(Platform::ClipboardRead::Empty, p.ReadClipboardText([&](std::string_view) { called = true; }));
    EXPECT_FALSE(called);
}

TEST(QtPlatform, SpecialFoldersExistAndDiffer)
{
    QStandardPaths::setTestModeEnabled(true);
    QtPlatform p;
    const std::string prefs = p.PreferencesFolder();
    const std::string data = p.ApplicationDataFolder();
    QStandardPaths::setTestModeEnabled(false);
    ASSERT_FALSE(prefs.empty());
    ASSERT_FALSE(data.empty());
    EXPECT_NE(prefs, data);
    EXPECT_TRUE(QDir(QString::fromStdString(prefs)).exists());
    EXPECT_TRUE(QDir(QString::fromStdString(data)).exists());
}

TEST(QtPlatform, FunctionsLoadByNameFromALibrary)
{
    QtPlatform p;
    EXPECT_EQ(p.OpenLibrary("libvantorel-no-such-library.so"), nullptr);
    LibraryHandle lib = p.OpenLibrary("libm.so.6");
    ASSERT_NE(lib, nullptr);
    auto cosine = reinterpret_cast<double (*)(double)>(p.FindSymbol(lib, "cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(p.FindSymbol(lib, "no_such_symbol_here"), nullptr);
    p.CloseLibrary(lib);
    EXPECT_EQ(p.FindSymbol(nullptr, "cos"), nullptr);
}

TEST(QtPlatform, DecimalSeparatorFollowsTheUserLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(QtPlatform::localeDecimalSeparator(), ',');
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(QtPlatform::localeDecimalSeparator(), '.');
    QLocale::setDefault(saved);
}

TEST(QtPlatform, FileTypesBecomeNameFilters)
{
    EXPECT_EQ(QtPlatform::nameFilters({{"Vantorel", {".vantorel"}}, {"JPEG", {".jpg", ".jpeg"}}}),
              "Vantorel (*.vantorel);;JPEG (*.jpg *.jpeg)");
    EXPECT_EQ(QtPlatform::nameFilters({}), "All files (*)");
}

TEST(QtPlatform, ATypedKnownExtensionDecidesOverTheChosenType)
{
    const std::vector<FileType> types = {{"JPEG", {".jpg", ".jpeg"}}, {"PNG", {".png"}}, {"All", {}}};
    struct Case {
        const char* typed;
        int chosen;
        const char* saved;
    } cases[] = {
        {"/pictures/graph.png", 0, "/pictures/graph.png"},    // PNG typed, JPEG chosen
        {"/pictures/graph.PNG", 0, "/pictures/graph.PNG"},
        {"/pictures/graph.jpeg", 1, "/pictures/graph.jpeg"},
        {"/pictures/graph", 0, "/pictures/graph.jpg"},         // no extension: the chosen type's
        {"/pictures/graph.txt", 1, "/pictures/graph.txt.png"},  // unknown extension: the chosen type's
        {"/pictures/graph", 2, "/pictures/graph"},              // a type without extensions adds none
        {"/pictures/graph", -1, "/pictures/graph"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtPlatform::pathWithExtension(QString::fromLatin1(c.typed), types, c.chosen),
                  QString::fromLatin1(c.saved))
            << c.typed << " " << c.chosen;

    // Extensions a type also keeps stay as typed, though the filter does not list them.
    const std::vector<FileType> pictures = {{"JPEG", {".jpg"}, {".tif", ".gif"}}, {"PNG", {".png"}, {".tif", ".gif"}}};
    const Case kept[] = {
        {"/pictures/chroma.tif", 0, "/pictures/chroma.tif"},
        {"/pictures/chroma.GIF", 1, "/pictures/chroma.GIF"},
        {"/pictures/chroma", 1, "/pictures/chroma.png"},
        {"/pictures/chroma.bmp", 0, "/pictures/chroma.bmp.jpg"},
    };
    for (const Case& c : kept)
        EXPECT_EQ(QtPlatform::pathWithExtension(QString::fromLatin1(c.typed), pictures, c.chosen),
                  QString::fromLatin1(c.saved))
            << c.typed << " " << c.chosen;

    // A name typed without an extension takes the suggested name's where the
    // chosen type lists it; a period in a suggested name is no extension else.
    const struct Suggested {
        const char* suggested;
        int chosen;
        const char* saved;
    } suggested[] = {
        {"Untitled.png", 1, "/pictures/x.png"},
        {"Untitled.png", 0, "/pictures/x.jpg"},  // another type chosen
        {"Untitled.tif", 1, "/pictures/x.tif"},  // kept by the chosen type
        {"Set 1.2", 0, "/pictures/x.jpg"},
        {"/home/me.d/x", 1, "/pictures/x.png"},
    };
    for (const Suggested& c : suggested)
        EXPECT_EQ(QtPlatform::pathWithExtension("/pictures/x", pictures, c.chosen, QString::fromLatin1(c.suggested)),
                  QString::fromLatin1(c.saved))
            << c.suggested << " " << c.chosen;
}
