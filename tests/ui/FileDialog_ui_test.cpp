// The application's file dialogs: where they open, and a listing that never
// reads a file's contents.
#include "ui/QtPlatform.h"
#include "ui/WindowRegistry.h"

#include "support/AnotherProgramsOffer.h"
#include "support/Files.h"
#include "support/SmallMachine.h"
#include "support/TempFolder.h"
#include "testing/RecordingPlatform.h"
#include "ui/TextMemory.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

// Runs `answer` on the file dialog once it shows inside the call `open`, then
// gives what `open` returned.
std::string AnsweringDialog(const std::function<void(QFileDialog&)>& answer, const std::function<std::string()>& open)
{
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                poll.stop();
                answer(*d);
                return;
            }
        if (waited.elapsed() > 20000) {
            poll.stop();
            ADD_FAILURE() << "no file dialog showed";
        }
    });
    poll.start(10);
    return open();
}

QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

const std::vector<FileType> kText = {{"Text Files", {".txt"}}};

// Qt's file dialogs keep what they remember in the user's settings: here in
// a folder of the test's own.
class OwnDialogSettings {
public:
    explicit OwnDialogSettings(const TempFolder& folder)
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Q(folder.Path()));
    }
    ~OwnDialogSettings()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
};

// How many of this process's inotify watches are on `folder`: a folder the
// file system model follows is watched, on Linux, through inotify.
int WatchesOn(const std::filesystem::path& folder)
{
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return -1;
    int n = 0;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(fd.path(), error).string() != "anon_inode:inotify")
            continue;
        std::ifstream fdinfo("/proc/self/fdinfo/" + fd.path().filename().string());
        for (std::string line; std::getline(fdinfo, line);) {
            const std::size_t at = line.find(" ino:");
            if (line.rfind("inotify ", 0) == 0 && at != std::string::npos &&
                std::stoull(line.substr(at + 5), nullptr, 16) == info.st_ino)
                ++n;
        }
    }
    return n;
}

} // namespace

// A save that fails must not lead the next dialog where it failed (a
// read-only folder, /proc): only a file read or written moves the dialogs.
TEST(FileDialogs, OnlyAFileUsedMovesTheNextDialogToItsFolder)
{
    TempFolder temp("dialogs");
    std::filesystem::create_directories(temp / "failed");
    std::filesystem::create_directories(temp / "written");
    QtPlatform p;
    QString first, second, third;
    const std::string chosen = AnsweringDialog(
        [&](QFileDialog& d) {
            first = d.directory().absolutePath();
            d.selectFile(QString::fromStdString((temp / "failed" / "x.txt").string()));
            QMetaObject::invokeMethod(&d, "accept");
        },
        [&] { return p.SaveFileDialog("Export", "x.txt", {{"Text Files", {".txt"}}}); });
    EXPECT_EQ(chosen, (temp / "failed" / "x.txt").string());

    // Nothing was written there: the next dialog opens where the first did.
    AnsweringDialog(
        [&](QFileDialog& d) {
            second = d.directory().absolutePath();
            d.reject();
        },
        [&] { return p.OpenFileDialog("Import", {{"Text Files", {".txt"}}}); });
    EXPECT_EQ(second.toStdString(), first.toStdString());

    p.FileUsed((temp / "written" / "y.txt").string());
    AnsweringDialog(
        [&](QFileDialog& d) {
            third = d.directory().absolutePath();
            d.reject();
        },
        [&] { return p.SaveFileDialog("Export", "y.txt", {{"Text Files", {".txt"}}}); });
    EXPECT_EQ(third.toStdString(), (temp / "written").string());
}

// Reading a file to type it can block for good (/proc/kmsg, a FIFO on
// some systems); the listing names each file's type from its name alone.
TEST(FileDialogs, AFolderIsListedWithoutReadingItsFiles)
{
    TempFolder temp("listing");
    ASSERT_EQ(::mkfifo((temp / "pipe").c_str(), 0600), 0);
    Put(temp / "notes", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");  // a PDF by its contents only
    Put(temp / "chart.pdf", "not a PDF inside");

    const auto dialog = QtPlatform::NewFileDialog(nullptr, "Open", QString::fromStdString(temp.Path().string()),
                                                  "All files (*)");
    dialog->show();
    auto* model = dialog->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    const QModelIndex folder = model->index(QString::fromStdString(temp.Path().string()));
    QElapsedTimer waited;
    waited.start();
    // The pipe is a system file, which the dialog does not list.
    while (model->rowCount(folder) < 2 && waited.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(model->rowCount(folder), 2);

    const auto typeOf = [&](const char* name) {
        return model->type(model->index(QString::fromStdString((temp / name).string()))).toStdString();
    };
    const std::string pdf = typeOf("chart.pdf");
    EXPECT_NE(pdf.find("PDF"), std::string::npos) << pdf;
    EXPECT_EQ(typeOf("notes").find("PDF"), std::string::npos) << typeOf("notes");

    // The window's thread answers while the dialog is up.
    bool answered = false;
    QTimer::singleShot(0, [&] { answered = true; });
    waited.restart();
    while (!answered && waited.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(answered);
    dialog->close();
}

// An answered dialog is torn down when the next one is asked for, with the
// platform, or a while after the answer: not while the caller acts on the
// answer (an open reads its document then). Meanwhile it is hidden and no
// window of the application's, so a document named "Open" is not taken for a
// second one.
TEST(FileDialogs, AnAnsweredDialogGoesWhenTheNextOneIsAskedFor)
{
    TempFolder temp("aside");
    TempFolder config("aside_settings");
    const OwnDialogSettings settings(config);
    Put(temp / "a.txt", "a");
    windowRegistry().install();
    auto p = std::make_unique<QtPlatform>();
    QPointer<QFileDialog> first, second;
    const std::string chosen = AnsweringDialog(
        [&](QFileDialog& d) {
            first = &d;
            // A pop-up of its own is up as the answer comes, as the name
            // field's completions are when a typed name is entered.
            auto* popup = new QMenu(&d);
            popup->addAction("a.txt");
            popup->popup(d.geometry().center());
            // A name is put in the name field only while that has no focus.
            if (QWidget* focus = QApplication::focusWidget())
                focus->clearFocus();
            d.selectFile(Q(temp / "a.txt"));
            QMetaObject::invokeMethod(&d, "accept");
        },
        [&] { return p->OpenFileDialog("Open", kText); });
    EXPECT_EQ(chosen, (temp / "a.txt").string());
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(first->isVisible());
    const std::vector<QWidget*> windows = AllApplicationWindows();
    EXPECT_EQ(std::count(windows.begin(), windows.end(), first.data()), 0);
    EXPECT_FALSE(isApplicationWindow(first));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    bool firstGoneWhenSecondShowed = false;
    AnsweringDialog(
        [&](QFileDialog& d) {
            second = &d;
            firstGoneWhenSecondShowed = first.isNull();
            d.reject();
        },
        [&] { return p->SaveFileDialog("Save As", "x.txt", kText); });
    EXPECT_TRUE(firstGoneWhenSecondShowed);
    ASSERT_FALSE(second.isNull());
    p.reset();
    EXPECT_TRUE(second.isNull());
    qApp->removeEventFilter(&windowRegistry());
}

// With no other dialog asked for, an answered one goes once the event loop
// has run a while after the answer, and with it what it held; a caller that
// acts on the answer longer than that, running no timer (a read), keeps it
// until it is done.
TEST(FileDialogs, AnAnsweredDialogGoesAWhileAfterTheAnswer)
{
    TempFolder temp("kept_while");
    TempFolder config("kept_while_settings");
    const OwnDialogSettings settings(config);
    Put(temp / "a.txt", "a");
    QtPlatform p;
    p.FileUsed((temp / "a.txt").string());
    QPointer<QFileDialog> answered;
    const std::string chosen = AnsweringDialog(
        [&](QFileDialog& d) {
            answered = &d;
            if (QWidget* focus = QApplication::focusWidget())
                focus->clearFocus();
            d.selectFile(Q(temp / "a.txt"));
            QMetaObject::invokeMethod(&d, "accept");
        },
        [&] { return p.OpenFileDialog("Open", kText); });
    EXPECT_EQ(chosen, (temp / "a.txt").string());
    ASSERT_FALSE(answered.isNull());
    // The caller's work outlasts the wait, and no timer runs during it.
    QThread::msleep(QtPlatform::kAnsweredKeptMs + 200);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    EXPECT_FALSE(answered.isNull());
    QElapsedTimer waited;
    waited.start();
    while (!answered.isNull() && waited.elapsed() < QtPlatform::kAnsweredKeptMs + 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(answered.isNull());
    // Gone, it is not torn down twice when the next one is asked for.
    QPointer<QFileDialog> next;
    AnsweringDialog(
        [&](QFileDialog& d) {
            next = &d;
            d.reject();
        },
        [&] { return p.SaveFileDialog("Save As", "x.txt", kText); });
    EXPECT_FALSE(next.isNull());
}

// What a dialog remembers (its view, the folders it went through) reaches
// the next dialog, though the answered one goes only when that is asked for.
TEST(FileDialogs, TheNextDialogStartsFromWhatTheLastOneRemembered)
{
    TempFolder temp("remembered");
    TempFolder config("remembered_settings");
    const OwnDialogSettings settings(config);
    std::filesystem::create_directories(temp / "visited");
    QtPlatform p;
    QFileDialog::ViewMode chosenView = QFileDialog::List;
    AnsweringDialog(
        [&](QFileDialog& d) {
            chosenView = d.viewMode() == QFileDialog::List ? QFileDialog::Detail : QFileDialog::List;
            d.setViewMode(chosenView);
            d.setDirectory(Q(temp / "visited"));
            d.reject();
        },
        [&] { return p.OpenFileDialog("Open", kText); });

    const std::pair<const char*, std::function<std::string()>> next[] = {
        {"save", [&] { return p.SaveFileDialog("Save As", "x.txt", kText); }},
        {"open", [&] { return p.OpenFileDialog("Open", kText); }},
    };
    for (const auto& [kind, ask] : next) {
        QFileDialog::ViewMode view = QFileDialog::List;
        QStringList history;
        AnsweringDialog(
            [&](QFileDialog& d) {
                view = d.viewMode();
                history = d.history();
                d.reject();
            },
            ask);
        EXPECT_EQ(view, chosenView) << kind;
        EXPECT_TRUE(history.contains(Q(temp / "visited"))) << kind << ": " << history.join(", ").toStdString();
    }
}

// Hidden, an answered dialog follows none of the folders it showed: a change
// there would still be listed again and sorted on the window's thread while
// the application is otherwise idle. Answered or cancelled, Open or Save.
TEST(FileDialogs, AnAnsweredDialogFollowsNoFolder)
{
    TempFolder temp("unfollowed");
    TempFolder config("unfollowed_settings");
    const OwnDialogSettings settings(config);
    Put(temp / "a.txt", "a");
    QtPlatform p;
    p.FileUsed((temp / "a.txt").string());
    const std::pair<const char*, std::function<std::string()>> asks[] = {
        {"open answered", [&] { return p.OpenFileDialog("Open", kText); }},
        {"save cancelled", [&] { return p.SaveFileDialog("Save As", "x.txt", kText); }},
    };
    for (const auto& [kind, ask] : asks) {
        SCOPED_TRACE(kind);
        std::filesystem::remove(temp / "b.txt");
        QPointer<QFileDialog> dialog;
        QPointer<QFileSystemModel> model;
        int watchedWhileShown = 0;
        const std::string chosen = AnsweringDialog(
            [&](QFileDialog& d) {
                dialog = &d;
                model = d.findChild<QFileSystemModel*>();
                QElapsedTimer waited;
                waited.start();
                // Answered once the folder is listed, and so followed.
                while (model && model->rowCount(model->index(Q(temp.Path()))) < 1 && waited.elapsed() < 20000)
                    QApplication::processEvents(QEventLoop::AllEvents, 50);
                watchedWhileShown = WatchesOn(temp.Path());
                // Should the answer not take, the call still returns.
                QTimer::singleShot(5000, &d, [&d] { d.reject(); });
                if (d.acceptMode() == QFileDialog::AcceptOpen) {
                    // A name is put in the name field only while that has no focus.
                    if (QWidget* focus = QApplication::focusWidget())
                        focus->clearFocus();
                    d.selectFile(Q(temp / "a.txt"));
                    QMetaObject::invokeMethod(&d, "accept");
                } else {
                    d.reject();
                }
            },
            ask);
        if (std::string(kind) == "open answered") {
            EXPECT_EQ(chosen, (temp / "a.txt").string());
        }
        ASSERT_FALSE(dialog.isNull());
        ASSERT_FALSE(model.isNull());
        const QModelIndex folder = model->index(Q(temp.Path()));
        ASSERT_EQ(model->rowCount(folder), 1);

        // Followed while shown, and no longer once hidden: a change there
        // goes unseen.
        EXPECT_GE(watchedWhileShown, 1);
        EXPECT_EQ(WatchesOn(temp.Path()), 0);
        Put(temp / "b.txt", "b");
        QApplication::processEvents();
        EXPECT_EQ(model->rowCount(folder), 1);
    }
}

// The name field of Qt's file dialog takes a paste by the one counted road of
// the application's own fields: a text the memory cannot hold is refused
// with the message and leaves the name as it was, one that fits goes in,
// and its context menu reads none of another program's offer.
TEST(FileDialogs, TheNameFieldTakesAPasteCountedAsEveryFieldOfOursDoes)
{
    RecordingPlatform rec;
    setPlatform(&rec);
    QtPlatform p;
    QString refusedName, takenName;
    std::vector<std::string> refusal;
    int reads = -1;
    AnsweringDialog(
        [&](QFileDialog& d) {
            auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name) {
                ADD_FAILURE() << "no name field";
                d.reject();
                return;
            }
            name->setFocus();
            name->setText(QStringLiteral("kept"));
            QGuiApplication::clipboard()->setText(QString(2000, u'7'));
            {
                const SmallMachine small(1);
                QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
            }
            refusal = rec.MessageTexts();
            refusedName = name->text();
            QGuiApplication::clipboard()->setText(QStringLiteral("-pasted"));
            QTest::keyClick(name, Qt::Key_End);
            QTest::keyClick(name, Qt::Key_Insert, Qt::ShiftModifier);
            takenName = name->text();
            CountingOffer* offer = OfferAsAnotherProgram(rec);
            QContextMenuEvent open(QContextMenuEvent::Keyboard, QPoint(2, 2), name->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(name, &open);
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                menu->close();
            reads = offer->Reads;
            d.reject();
        },
        [&] { return p.SaveFileDialog("Export", "x.txt", kText); });
    setPlatform(nullptr);
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(refusal, std::vector<std::string>{TextMemory::kTooLargeMessage});
    EXPECT_EQ(refusedName.toStdString(), "kept");
    EXPECT_EQ(takenName.toStdString(), "kept-pasted");
    EXPECT_EQ(reads, 0);
}
