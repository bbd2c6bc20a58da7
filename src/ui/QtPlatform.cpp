#include "ui/QtPlatform.h"

#include "ui/WaylandSelection.h"
#include "ui/X11Selection.h"

#include "common/FreedMemory.h"
#include "common/InstalledPaths.h"
#include "common/Tone.h"
#include "ui/QtPdf.h"
#include "ui/QtSerialPort.h"
#include "ui/SessionHandover.h"
#include "ui/ShownText.h"
#include "ui/TextDrop.h"
#include "ui/TextPaste.h"
#include "ui/WindowRegistry.h"
#include "ui/WindowStacking.h"
#include "ui/WindowSystemOnly.h"

#include <QAbstractEventDispatcher>
#include <QAbstractFileIconProvider>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QBackingStore>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHash>
#include <QLibrary>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <spawn.h>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#ifdef VANTOREL_HAVE_XCB
#include <xcb/xcb.h>
#endif

#ifdef VANTOREL_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

extern char** environ;

namespace {

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

std::string folderOf(QStandardPaths::StandardLocation location)
{
    const QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty() || !QDir().mkpath(path))
        return {};
    return QDir::cleanPath(path).toStdString();
}

} // namespace

QtPlatform::QtPlatform() : clockScale_(ClockScale())
{
    clock_.start();
    WatchInputTimes();
}

int64_t QtPlatform::ClockScale()
{
    const char* scale = std::getenv("VANTOREL_CLOCK_SCALE");
    return scale ? std::clamp<int64_t>(std::atoll(scale), 1, 1000) : 1;
}

int QtPlatform::TimerMs(int ms) { return static_cast<int>(std::max<int64_t>(1, ms / ClockScale())); }

QtPlatform::~QtPlatform()
{
    EndWaiting();
    dropAnswered();
}

QWidget* QtPlatform::dialogParent()
{
    return MessageParent();
}

int QtPlatform::execDialog(QDialog& dialog)
{
    TextPaste::WatchFields(&dialog);
    OpenAboveWindowsKeptAbove(&dialog);
    if (StandsOverWithoutRaising(&dialog)) {
        // Qt still places it in its parent's middle; without a transient
        // parent it is a dialog of the whole application to the window
        // manager, which then restacks none of the windows. Asked for its
        // native id, a dialog with a parent would make every part of that
        // parent (content, menu bar) a native window as well, unless told
        // not to.
        const bool kept = QCoreApplication::testAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
        QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, true);
        dialog.winId();
        QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, kept);
        dialog.windowHandle()->setTransientParent(nullptr);
    }
    const KeysBackToOpener back(&dialog);
    return dialog.exec();
}

namespace {

// The widest a message box's text may be: what Qt lets a message box take
// (the screen's width up to 1024, beyond that 480 less, at most 1000), less
// the box's margins.
int MessageWidthLimit(const QScreen* screen)
{
    const int width = screen->availableGeometry().width();
    return (width <= 1024 ? width : std::min(width - 480, 1000)) - 100;
}

// `text` laid out to fit a box on `screen`: a word (a path, say) wider than
// the box loses its middle to "…", whole where it fits, and the lines beyond
// what the screen's height holds beside the box's other parts are left out.
QString FittedToScreen(const QString& text, const QFont& font, const QScreen* screen, int otherRows)
{
    if (!screen)
        return text;
    const QFontMetrics metrics(font);
    const int width = std::max(MessageWidthLimit(screen), 8 * metrics.averageCharWidth());
    const int rows = std::max(2, screen->availableGeometry().height() / std::max(1, metrics.lineSpacing()) - otherRows);
    QStringList lines;
    int used = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        QStringList words = line.split(QLatin1Char(' '));
        for (QString& word : words)
            if (metrics.horizontalAdvance(word) > width)
                word = metrics.elidedText(word, Qt::ElideMiddle, width);
        const QString fitted = words.join(QLatin1Char(' '));
        const int needs = std::max(1, (metrics.horizontalAdvance(fitted) + width - 1) / width);
        if (used + needs > rows) {
            lines << QStringLiteral("…");
            break;
        }
        used += needs;
        lines << fitted;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void QtPlatform::MsgBox(const std::string& text)
{
    // A message quoting a long name is laid out to a screen's worth.
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), QString(), QMessageBox::Ok,
                    dialogParent());
    box.setText(FittedToScreen(ShownText(text), box.font(), box.screen(), 8));
    // Qt wraps a message at 500 pixels unless a word is wider: a list of long
    // lines (the losses of a save) wraps each line and runs off a short
    // screen. A message of several lines takes its longest line's width, up
    // to what Qt lets a message box take (the screen's width up to 1024,
    // beyond that 480 less, at most 1000), less the box's margins.
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label && box.screen() && label->text().contains(QLatin1Char('\n'))) {
        const int limit = MessageWidthLimit(box.screen());
        const QFontMetrics metrics(label->font());
        int widest = 0;
        for (const QString& line : label->text().split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        label->setMinimumWidth(std::clamp(widest, 0, limit));
    }
    execDialog(box);
}

MsgButton QtPlatform::ShowMessageDialog(const MessageDialog& dialog)
{
    QMessageBox box(dialogParent());
    switch (dialog.Icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Note: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Caution: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Stop: box.setIcon(QMessageBox::Critical); break;
    }
    box.setWindowTitle(dialog.Title.empty() ? QApplication::applicationName() : qs(dialog.Title));
    // A message quoting a long name, a path above all, fits the screen.
    const QScreen* screen = box.screen();
    const QString message = ShownText(dialog.Message);
    const QString explanation = ShownText(dialog.Explanation);
    // The title, the buttons and the margins take some rows of their own.
    constexpr int kOtherRows = 10;
    const QString fittedMessage = FittedToScreen(message, box.font(), screen, kOtherRows);
    box.setText(fittedMessage);
    if (!dialog.Explanation.empty())
        box.setInformativeText(
            FittedToScreen(explanation, box.font(), screen, kOtherRows + static_cast<int>(fittedMessage.count(u'\n')) + 1));
    QPushButton* action = box.addButton(qs(dialog.ActionCaption), QMessageBox::AcceptRole);
    QPushButton* cancel = nullptr;
    QPushButton* alternate = nullptr;
    if (dialog.AlternateVisible)
        alternate = box.addButton(qs(dialog.AlternateCaption), QMessageBox::DestructiveRole);
    if (dialog.CancelVisible) {
        cancel = box.addButton(qs(dialog.CancelCaption), QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
    }
    box.setDefaultButton(action);
    execDialog(box);
    QAbstractButton* clicked = box.clickedButton();
    if (clicked && clicked == alternate)
        return MsgButton::Alternate;
    if (clicked && clicked == action)
        return MsgButton::Action;
    // Closing the box any other way counts as Cancel where there is one.
    return cancel ? MsgButton::Cancel : MsgButton::Action;
}

char QtPlatform::localeDecimalSeparator()
{
    const QString text = QLocale().toString(1.1, 'f', 1);
    return text.size() >= 2 && text.at(1) == QLatin1Char(',') ? ',' : '.';
}

QString QtPlatform::nameFilters(const std::vector<FileType>& types)
{
    QStringList filters;
    for (const FileType& t : types) {
        QStringList patterns;
        for (const std::string& ext : t.Extensions)
            patterns << "*" + qs(ext);
        if (patterns.isEmpty())
            patterns << "*";
        filters << qs(t.Name) + " (" + patterns.join(' ') + ")";
    }
    if (filters.isEmpty())
        filters << QObject::tr("All files (*)");
    return filters.join(";;");
}

namespace {

// Types and icons by name alone. Qt's own provider asks the MIME database,
// which reads a file whose name says nothing; a read of /proc/kmsg never
// returns, and the dialog asks from the window's thread.
class NameOnlyIconProvider : public QAbstractFileIconProvider {
public:
    QIcon icon(IconType type) const override { return QAbstractFileIconProvider::icon(type); }

    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isDir())
            return icon(info.isRoot() ? Drive : Folder);
        return ByName(info).Icon;
    }

    QString type(const QFileInfo& info) const override
    {
        if (!info.isFile())
            return QAbstractFileIconProvider::type(info);  // never reads the entry
        return ByName(info).Type;
    }

private:
    struct Named {
        QIcon Icon;
        QString Type;
    };

    // The database matches a name against every pattern it knows, each a
    // regular expression made afresh, for the icon and again for the type,
    // and the theme's folders are searched for the icon's files; a folder
    // that changes while the dialog shows it is listed again whole. What a
    // name gives is kept, under the icon theme it was found in, so each
    // name is looked up once a dialog.
    Named ByName(const QFileInfo& info) const
    {
        const QString name = info.fileName();
        const QString theme = QIcon::themeName();
        const std::lock_guard<std::mutex> lock(mutex_);
        if (theme != theme_ || named_.size() >= kNamesKept) {
            named_.clear();
            theme_ = theme;
        }
        if (const auto kept = named_.constFind(name); kept != named_.constEnd())
            return *kept;
        const QMimeType mime = mimes_.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
        const QIcon themed = QIcon::fromTheme(mime.iconName());
        const Named named{themed.isNull() ? icon(File) : themed, mime.comment().isEmpty() ? mime.name() : mime.comment()};
        named_.insert(name, named);
        return named;
    }

    static constexpr qsizetype kNamesKept = 4096;
    QMimeDatabase mimes_;
    mutable std::mutex mutex_;
    mutable QString theme_;
    mutable QHash<QString, Named> named_;
};

// A dialog's provider, which lasts as long as the dialog's model and keeps
// no icon beyond the dialog, nor beyond the application.
class DialogIconProvider : public QObject {
public:
    explicit DialogIconProvider(QFileDialog* dialog) : QObject(dialog) { dialog->setIconProvider(&provider_); }

private:
    NameOnlyIconProvider provider_;
};

} // namespace

std::unique_ptr<QFileDialog> QtPlatform::NewFileDialog(QWidget* parent, const QString& title, const QString& folder,
                                                       const QString& filters)
{
    auto dialog = std::make_unique<QFileDialog>(parent, title, folder, filters);
    // A desktop's native dialog would list with its own provider.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    new DialogIconProvider(dialog.get());
    return dialog;
}

std::unique_ptr<QFileDialog> QtPlatform::nextFileDialog(const QString& title, const QString& filters)
{
    dropAnswered();
    return NewFileDialog(dialogParent(), title, DialogFolder(), filters);
}

void QtPlatform::setAside(std::unique_ptr<QFileDialog> dialog)
{
    dropAnswered();
    // A dialog set aside is no window of the application's any more: a new
    // window named like it ("Open") is not taken for a second one.
    windowRegistry().dismiss(dialog.get());
    // Its pop-ups (the name field's completions) are windows of their own,
    // which hiding it leaves on the screen; a modal dialog's are the only ones.
    for (QWidget* popup = QApplication::activePopupWidget(); popup;) {
        popup->close();
        QWidget* next = QApplication::activePopupWidget();
        popup = next == popup ? nullptr : next;
    }
    // Nor does the keyboard focus stay in it: a widget gone has none.
    if (QWidget* focus = QApplication::focusWidget(); focus && dialog->isAncestorOf(focus))
        focus->clearFocus();
    // Nor does it follow the folders it showed: hidden, a change there would
    // still be listed again and sorted on the window's thread.
    for (QFileSystemModel* model : dialog->findChildren<QFileSystemModel*>())
        model->setOption(QFileSystemModel::DontWatchForChanges);
    answered_ = dialog.release();
    if (!quitWatch_ && QCoreApplication::instance()) {
        quitWatch_ = std::make_unique<QObject>();
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, quitWatch_.get(),
                         [this] { dropAnswered(); });
    }
    if (quitWatch_)
        QTimer::singleShot(kAnsweredKeptMs, quitWatch_.get(), [this, answered = answered_] {
            if (!answered || answered_ != answered)
                return;
            // What it held leaves the process, its listing thread's heap among it.
            const GivingBackFreedHeapEnds givingBack(true);
            dropAnswered();
        });
}

void QtPlatform::dropAnswered()
{
    // Widgets outlive no application: without one, the dialog is left alone.
    if (answered_ && QCoreApplication::instance())
        delete answered_.data();
}

std::string QtPlatform::OpenFileDialog(const std::string& title, const std::vector<FileType>& types)
{
    std::unique_ptr<QFileDialog> dialog = nextFileDialog(qs(title), nameFilters(types));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    const bool accepted = execDialog(*dialog) == QDialog::Accepted;
    const QStringList chosen = dialog->selectedFiles();
    setAside(std::move(dialog));
    if (!accepted || chosen.isEmpty())
        return {};
    return chosen.front().toStdString();
}

std::string QtPlatform::SaveFileDialog(const std::string& title, const std::string& suggestedName,
                                       const std::vector<FileType>& types)
{
    const QString filters = nameFilters(types);
    // A suggested name is a name, never a path into another folder.
    QString name = qs(suggestedName);
    name.replace('/', '-');
    std::unique_ptr<QFileDialog> dialog = nextFileDialog(qs(title), filters);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->selectFile(name);
    const bool accepted = execDialog(*dialog) == QDialog::Accepted;
    const QStringList chosen = dialog->selectedFiles();
    const QString filter = dialog->selectedNameFilter();
    setAside(std::move(dialog));
    if (!accepted || chosen.isEmpty())
        return {};
    return pathWithExtension(chosen.front(), types, static_cast<int>(filters.split(";;").indexOf(filter)), name)
        .toStdString();
}

void QtPlatform::FileUsed(const std::string& path)
{
    if (!path.empty())
        lastFolder_ = QFileInfo(qs(path)).absolutePath();
}

QString QtPlatform::pathWithExtension(const QString& path, const std::vector<FileType>& types, int chosen,
                                     const QString& suggestedName)
{
    auto lists = [](const FileType& type, const QString& name) {
        for (const auto* list : {&type.Extensions, &type.AlsoKept})
            for (const std::string& e : *list)
                if (!e.empty() && name.endsWith(qs(e), Qt::CaseInsensitive))
                    return true;
        return false;
    };
    // A typed extension of any offered type decides: "graph.png" stays PNG
    // whichever filter was chosen.
    for (const FileType& type : types)
        if (lists(type, path))
            return path;
    if (chosen < 0 || chosen >= static_cast<int>(types.size()))
        return path;
    const FileType& type = types[static_cast<std::size_t>(chosen)];
    // A name typed without one takes the extension the dialog suggested,
    // where the chosen type keeps it: "x" of a ".tsv" export is "x.tsv".
    const QString suggested = QFileInfo(suggestedName).fileName();
    const qsizetype dot = suggested.lastIndexOf('.');
    if (dot > 0 && lists(type, suggested))
        return path + suggested.mid(dot);
    return type.Extensions.empty() ? path : path + qs(type.Extensions.front());
}

bool QtPlatform::SelectColor(Color& color, const std::string& prompt)
{
    QColorDialog dialog(QColor(color.r, color.g, color.b), dialogParent());
    if (!prompt.empty())
        dialog.setWindowTitle(qs(prompt));
    if (execDialog(dialog) != QDialog::Accepted)
        return false;
    const QColor chosen = dialog.selectedColor();
    if (!chosen.isValid())
        return false;
    color = Color(static_cast<uint8_t>(chosen.red()), static_cast<uint8_t>(chosen.green()),
                  static_cast<uint8_t>(chosen.blue()));
    return true;
}

QPrinter& QtPlatform::printer()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

// The setup text: page size id, orientation, then the margins in points.
void QtPlatform::applySetup(const std::string& setup)
{
    const QStringList parts = qs(setup).split('\t');
    if (parts.size() != 6)
        return;
    bool ok[6];
    const int sizeId = parts[0].toInt(&ok[0]);
    const int orientation = parts[1].toInt(&ok[1]);
    const double l = parts[2].toDouble(&ok[2]), t = parts[3].toDouble(&ok[3]);
    const double r = parts[4].toDouble(&ok[4]), b = parts[5].toDouble(&ok[5]);
    if (!std::all_of(ok, ok + 6, [](bool v) { return v; }) || sizeId < 0 || sizeId > QPageSize::LastPageSize)
        return;
    QPrinter& p = printer();
    p.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(sizeId)));
    p.setPageOrientation(orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    p.setPageMargins(QMarginsF(l, t, r, b), QPageLayout::Point);
}

std::string QtPlatform::currentSetup() const
{
    const QPageLayout layout = printer_->pageLayout();
    const QMarginsF m = layout.margins(QPageLayout::Point);
    return QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6")
        .arg(static_cast<int>(layout.pageSize().id()))
        .arg(layout.orientation() == QPageLayout::Landscape ? 1 : 0)
        .arg(m.left())
        .arg(m.top())
        .arg(m.right())
        .arg(m.bottom())
        .toStdString();
}

bool QtPlatform::PageSetupDialog(std::string& setup)
{
    applySetup(setup);
    QPageSetupDialog dialog(&printer(), dialogParent());
    if (execDialog(dialog) != QDialog::Accepted)
        return false;
    setup = currentSetup();
    return true;
}

bool QtPlatform::PrintDialog(std::string& setup)
{
    applySetup(setup);
    QPrintDialog dialog(&printer(), dialogParent());
    if (execDialog(dialog) != QDialog::Accepted)
        return false;
    setup = currentSetup();
    return true;
}

void QtPlatform::Beep()
{
    QApplication::beep();
}

namespace {

// The sound card through ALSA. A note is written whole into the card's
// buffer when it starts, so it sounds on while the application waits, and
// is cut when it ends. A machine without a sound output is found once and
// plays nothing from then on.
class SoundCardTones : public ToneOutput {
public:
    ~SoundCardTones() override { Stop(); }
    bool Start(double frequency, double amplitude) override
    {
        Stop();
#ifdef VANTOREL_HAVE_ALSA
        if (unavailable_)
            return false;
        // ALSA reports a missing card on stderr; the beep stands in quietly.
        snd_lib_error_set_handler(&Quiet);
        if (snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
            pcm_ = nullptr;
            unavailable_ = true;
            return false;
        }
        const std::vector<int16_t> samples = Tone::Synthesize(frequency, kLongestMs, kRate, amplitude);
        if (snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1,
                               kLongestMs * 1000) < 0
            || snd_pcm_writei(pcm_, samples.data(), static_cast<snd_pcm_uframes_t>(samples.size())) < 0) {
            Stop();
            unavailable_ = true;
            return false;
        }
        return true;
#else
        (void)frequency;
        (void)amplitude;
        return false;
#endif
    }
    void Stop() override
    {
#ifdef VANTOREL_HAVE_ALSA
        if (pcm_) {
            snd_pcm_drop(pcm_);
            snd_pcm_close(pcm_);
            pcm_ = nullptr;
        }
#endif
    }

private:
#ifdef VANTOREL_HAVE_ALSA
    static void Quiet(const char*, int, const char*, int, const char*, ...) {}
    static constexpr int kRate = 48000;
    static constexpr int kLongestMs = 2000; // a note longer than this ends early
    snd_pcm_t* pcm_ = nullptr;
    bool unavailable_ = false;
#endif
};

// Loud enough to be heard at full velocity, short of clipping.
constexpr double kFullVolume = 0.5;

} // namespace

ToneOutput& QtPlatform::tones()
{
    if (toneOutput_)
        return *toneOutput_;
    if (!soundCard_)
        soundCard_ = std::make_unique<SoundCardTones>();
    return *soundCard_;
}

// A note sounds as a sine of its pitch; without a sound output, as the beep.
void QtPlatform::PlayNote(int note, int velocity)
{
    if (note < 0 || note > 127 || velocity < 0 || velocity > 127)
        return;
    if (velocity == 0) {
        tones().Stop();
        return;
    }
    if (!tones().Start(Tone::NoteFrequency(note), kFullVolume * velocity / 127.0))
        Beep();
}

std::string QtPlatform::ClipboardText()
{
    return QGuiApplication::clipboard()->text().toStdString();
}

namespace {

// The user's input while another program's text comes in: Esc gives the
// read up; every other key, click and the window manager's close is
// dropped, never carried out once the read ends, and the window's losing
// the keyboard is not seen by its controls. Painting and the window
// system's own events (its ping, others asking for our selections) go on.
class ReadingInput : public QObject {
public:
    bool abandoned = false;

    // What was to be deleted meanwhile goes once the read is over: the menu
    // or the field that asked for it is still there when it returns.
    ~ReadingInput() override
    {
        for (const QPointer<QObject>& object : deletes_)
            if (object)
                QCoreApplication::postEvent(object.data(), new QDeferredDeleteEvent);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DeferredDelete:
            deletes_.emplace_back(watched);
            return true;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                abandoned = true;
            return true;
        case QEvent::Close:
            return event->spontaneous();
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::FocusAboutToChange:
            // The window losing the keyboard for a moment (on Wayland the
            // read's own surface takes it) runs no field's leaving check,
            // which could show a message in the middle of the read.
            return static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
        }
    }

private:
    std::vector<QPointer<QObject>> deletes_;
};

// The window system's time of the last key or click, which asks for
// another program's text: an owner may refuse a request of a later time.
class InputTimes : public QObject {
public:
    uint32_t last = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            if (event->spontaneous())
                last = static_cast<uint32_t>(static_cast<QInputEvent*>(event)->timestamp());
            break;
        default:
            break;
        }
        return false;
    }
};

// Qt's Wayland client, whose objects take the calls its event thread posts
// them (the compositor's events to dispatch, a window's frame done): learnt
// as those calls come, so that a read's wait can hand out these and nothing
// else posted.
class QtWaylandObjects : public QObject {
public:
    bool Known() const
    {
        return std::any_of(known_.begin(), known_.end(), [](const QPointer<QObject>& o) { return !o.isNull(); });
    }

    void HandOutPosted()
    {
        // A copy: a call handed out may let one of them go.
        const std::vector<QPointer<QObject>> objects = known_;
        for (const QPointer<QObject>& object : objects)
            if (object)
                QCoreApplication::sendPostedEvents(object.data(), QEvent::MetaCall);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MetaCall || !watched ||
            std::strncmp(watched->metaObject()->className(), "QtWaylandClient::", 17) != 0)
            return false;
        if (std::find(known_.begin(), known_.end(), watched) == known_.end()) {
            std::erase_if(known_, [](const QPointer<QObject>& o) { return o.isNull(); });
            known_.emplace_back(watched);
        }
        return false;
    }

private:
    std::vector<QPointer<QObject>> known_;
};

// Another program's text as Qt's platform plugin reads it. The Wayland
// plugin reads the offer whole into one array: taken as it is, without a
// QString and a UTF-8 copy of that. It grows the array by copying it into
// one twice the size: those it leaves behind, below the size mapped apart,
// go back to the system now. Offscreen and elsewhere, the platform's text.
QByteArray QtClipboardBytes(QClipboard::Mode mode)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        GivingBackFreedHeapEnds givingBack(true);
        return OfferedTextBytes(clipboard->mimeData(mode));
    }
    return clipboard->text(mode).toUtf8();
}

// What a read of another program's text handed `read`; nullopt where there
// was no connection of ours to read it.
std::optional<Platform::ClipboardRead> TextReadOf(SelectionRead got, const SpecimenMemory::IncomingText& text,
                                                  const std::function<void(std::string_view)>& read)
{
    switch (got) {
    case SelectionRead::Read:
        read(text.Text());
        return Platform::ClipboardRead::Read;
    case SelectionRead::TooLarge:
        return Platform::ClipboardRead::TooLarge;
    case SelectionRead::Empty:
        return Platform::ClipboardRead::Empty;
    case SelectionRead::Abandoned:
        return Platform::ClipboardRead::Abandoned;
    case SelectionRead::Unavailable:
        break;
    }
    return std::nullopt;
}

// What a read of another program's form handed over.
Platform::FormatRead FormatReadOf(SelectionRead got, const SpecimenMemory::IncomingText& pieces)
{
    switch (got) {
    case SelectionRead::Read:
        return pieces.Stopped() ? Platform::FormatRead::Stopped : Platform::FormatRead::Read;
    case SelectionRead::TooLarge:
        return Platform::FormatRead::Stopped;
    case SelectionRead::Empty:
        return Platform::FormatRead::Empty;
    case SelectionRead::Abandoned:
        return Platform::FormatRead::Abandoned;
    case SelectionRead::Unavailable:
        break;
    }
    return Platform::FormatRead::Unavailable;
}

// Another program's drops over XDND, as they come to Qt: the time of the
// last, which the drop's data is asked for at. Qt hands a drop to its
// window while it handles that drop's message.
class XdndDrops : public QObject, public QAbstractNativeEventFilter {
public:
    bool dropped = false;
    uint32_t time = 0;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
#if defined(VANTOREL_HAVE_XCB) && QT_CONFIG(xcb)
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* m = static_cast<const xcb_client_message_event_t*>(message);
        if (m->format != 32)
            return false;
        Intern();
        if (m->type == drop_) {
            dropped = true;
            time = m->data.data32[2];
        } else if (m->type == enter_ || m->type == leave_) {
            dropped = false;
        }
#else
        (void)type;
        (void)message;
#endif
        return false;
    }

private:
#if defined(VANTOREL_HAVE_XCB) && QT_CONFIG(xcb)
    void Intern()
    {
        if (drop_ != XCB_NONE)
            return;
        auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t* c = x11 ? x11->connection() : nullptr;
        if (!c)
            return;
        const auto atom = [c](const char* name) {
            xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
                c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
            const xcb_atom_t a = r ? r->atom : XCB_NONE;
            std::free(r);
            return a;
        };
        drop_ = atom("XdndDrop");
        enter_ = atom("XdndEnter");
        leave_ = atom("XdndLeave");
    }
    xcb_atom_t drop_ = XCB_NONE, enter_ = XCB_NONE, leave_ = XCB_NONE;
#endif
};

} // namespace

void QtPlatform::WatchInputTimes()
{
    if (inputTimes_ || !qApp)
        return;
    auto times = std::make_unique<InputTimes>();
    qApp->installEventFilter(times.get());
    inputTimes_ = std::move(times);
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        auto drops = std::make_unique<XdndDrops>();
        qApp->installNativeEventFilter(drops.get());
        xdndDrops_ = std::move(drops);
    } else if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        auto wayland = std::make_unique<QtWaylandObjects>();
        qApp->installEventFilter(wayland.get());
        waylandObjects_ = std::move(wayland);
    }
}

std::optional<uint32_t> QtPlatform::XdndDropTime() const
{
    const auto* drops = static_cast<const XdndDrops*>(xdndDrops_.get());
    if (!drops || !drops->dropped)
        return std::nullopt;
    return drops->time;
}

uint32_t QtPlatform::LastInputTime() const
{
    return inputTimes_ ? static_cast<const InputTimes*>(inputTimes_.get())->last : 0;
}

std::string QtPlatform::DisplayName()
{
#if defined(VANTOREL_HAVE_XCB) && QT_CONFIG(xcb)
    if (auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        return X11DisplayName(x11->display());
#endif
    return {};
}

bool QtPlatform::ReadsForeign(ClipboardKind)
{
    const QString platform = QGuiApplication::platformName();
    // On Wayland the primary selection too, where the compositor has one:
    // elsewhere the read finds none and Qt's is left.
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

SelectionRead QtPlatform::ReadForeign(ClipboardKind kind, SpecimenMemory::IncomingText& text, const char* form)
{
    return ReadForeignWaiting([&](const SelectionWait& wait) {
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            const std::string display = DisplayName();
            // A paste may read two forms (the styled, then the plain one): an
            // owner that left the first unanswered is not waited for again
            // for the same key or click.
            const uint32_t time = LastInputTime();
            if (time != 0 && unanswered_ && unanswered_->first == kind && unanswered_->second == time)
                return SelectionRead::Empty;
            bool silent = false;
            const SelectionRead read = ReadX11Selection(kind == ClipboardKind::Selection ? "PRIMARY" : "CLIPBOARD",
                                                        text, wait, display.empty() ? nullptr : display.c_str(),
                                                        time, form, &silent);
            unanswered_.reset();
            if (silent)
                unanswered_.emplace(kind, time);
            return read;
        }
        if (ReadsForeign(kind))
            return ReadWaylandSelection(text, wait, form, kind == ClipboardKind::Selection);
        return SelectionRead::Unavailable;
    });
}

SelectionRead QtPlatform::ReadForeignDrop(uint32_t time, SpecimenMemory::IncomingText& text, const char* form)
{
    // Read while Qt hands the drop over, from inside its XDND handling: the
    // source waits for the answer Qt sends once the drop's handler returns,
    // and needs nothing else of our loop meanwhile.
    return ReadForeignWaiting([&](const SelectionWait& wait) {
        const std::string display = DisplayName();
        return ReadX11Selection("XdndSelection", text, wait, display.empty() ? nullptr : display.c_str(), time,
                                form);
    });
}

SelectionRead QtPlatform::ReadForeignWaiting(const std::function<SelectionRead(const SelectionWait&)>& reading)
{
    if (reading_)
        return SelectionRead::Empty;
    ReadingInput input;
    std::optional<WindowSystemOnly> quiet;
    // Undone however the read ends, a throw from it (memory run short)
    // included: a read left marked as running would refuse every later one.
    struct Reading {
        QtPlatform& platform;
        ReadingInput& input;
        std::optional<WindowSystemOnly>& quiet;
        ~Reading()
        {
            platform.quiet_ = false;
            quiet.reset();
            if (qApp)
                qApp->removeEventFilter(&input);
            platform.EndWaiting();
            platform.reading_ = false;
        }
    };
    reading_ = true;
    if (qApp)
        qApp->installEventFilter(&input);
    // Qt's loop is told to hand out the window system's events alone. On
    // Wayland they reach the application as calls posted to Qt's own client,
    // which the wait hands out itself: without having seen that client's
    // objects, the loop is left whole.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb") ||
        (platform.startsWith(QLatin1String("wayland")) && waylandObjects_ &&
         static_cast<const QtWaylandObjects*>(waylandObjects_.get())->Known()))
        quiet.emplace();
    quiet_ = quiet && quiet->Holding();
    BeginWaiting();
    const Reading undo{*this, input, quiet};
    const SelectionWait wait{[this] { return Ticks(); },
                             [this, &input] {
                                 AnswerMeanwhile();
                                 return !input.abandoned;
                             }};
    const SelectionRead got = reading(wait);
    // What was given up to the end is dropped with the rest.
    if (got != SelectionRead::Unavailable)
        AnswerMeanwhile();
    return got;
}

bool QtPlatform::ForeignOfferThere(ClipboardKind kind)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    const std::string display = DisplayName();
    return X11SelectionOwned(kind == ClipboardKind::Selection ? "PRIMARY" : "CLIPBOARD",
                             display.empty() ? nullptr : display.c_str());
}

Platform::FormatRead QtPlatform::ReadClipboardFormat(std::string_view format,
                                                    const std::function<bool(std::string_view)>& more,
                                                    ClipboardKind kind)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QClipboard::Mode mode = kind == ClipboardKind::Selection ? QClipboard::Selection : QClipboard::Clipboard;
    if (mode == QClipboard::Selection && !clipboard->supportsSelection())
        return FormatRead::Empty;
    const bool own = mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
    // Only our own reads hand the form over as it comes.
    if (own || !ReadsForeign(kind))
        return FormatRead::Unavailable;
    SpecimenMemory::IncomingText pieces(more);
    const std::string form(format);
    return FormatReadOf(ReadForeign(kind, pieces, form.c_str()), pieces);
}

Platform::ClipboardRead QtPlatform::ReadClipboardText(const std::function<void(std::string_view)>& read,
                                                      ClipboardKind kind, std::optional<char> through)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QClipboard::Mode mode = kind == ClipboardKind::Selection ? QClipboard::Selection : QClipboard::Clipboard;
    if (mode == QClipboard::Selection && !clipboard->supportsSelection())
        return ClipboardRead::Empty;
    // Our own text is still the UTF-8 it was set as: the array shares those
    // bytes.
    QByteArray bytes;
    const bool own = mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
    if (mode == QClipboard::Clipboard && ownClipboard_ && clipboard->mimeData() == ownClipboard_.data()) {
        bytes = ownClipboard_->data(QStringLiteral("text/plain"));
    } else if (!own && ReadsForeign(kind)) {
        // Another program's, over a connection of our own: Qt's read would
        // hold it several times (over X11 its bytes, a QString of them and
        // that as UTF-8; over Wayland an array grown by copying it) before
        // anyone could count it, and would keep the windows from answering
        // while it comes. Our own selection is left to Qt, which answers for
        // it only from this thread's event loop.
        SpecimenMemory::IncomingText text(through);
        if (const std::optional<ClipboardRead> got = TextReadOf(ReadForeign(kind, text), text, read))
            return *got;
        bytes = QtClipboardBytes(mode);
    } else {
        bytes = QtClipboardBytes(mode);
    }
    if (bytes.isEmpty())
        return ClipboardRead::Empty;
    read(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return ClipboardRead::Read;
}

std::optional<Platform::ClipboardRead> QtPlatform::ReadDropText(const std::function<void(std::string_view)>& read,
                                                               std::optional<char> through)
{
    // Over X11 our own counted read of the drop's selection, at the drop's
    // time; Qt's would hold the text whole (and a QString of it) first.
    const std::optional<uint32_t> time = XdndDropTime();
    if (!time)
        return std::nullopt;
    SpecimenMemory::IncomingText text(through);
    return TextReadOf(ReadForeignDrop(*time, text, nullptr), text, read);
}

Platform::FormatRead QtPlatform::ReadDropFormat(std::string_view format,
                                               const std::function<bool(std::string_view)>& more)
{
    const std::optional<uint32_t> time = XdndDropTime();
    if (!time)
        return FormatRead::Unavailable;
    SpecimenMemory::IncomingText pieces(more);
    const std::string form(format);
    return FormatReadOf(ReadForeignDrop(*time, pieces, form.c_str()), pieces);
}

std::unique_ptr<PdfDocument> QtPlatform::NewPdfDocument(double pageWidth, double pageHeight)
{
    return std::make_unique<QtPdfDocument>(pageWidth, pageHeight);
}

void QtPlatform::SetClipboardText(const std::string& text)
{
    // Kept as the UTF-8 it comes in, half the room the same text takes as a
    // QString (a copy of 10,000 specimens is megabytes, held until the next
    // copy); Qt hands it to every reader as text all the same.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain"), QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    QGuiApplication::clipboard()->setMimeData(data);
    ownClipboard_ = data;
}

std::string QtPlatform::PreferencesFolder()
{
    return folderOf(QStandardPaths::GenericConfigLocation);
}

std::string QtPlatform::ApplicationDataFolder()
{
    return folderOf(QStandardPaths::GenericDataLocation);
}

bool QtPlatform::KnowsWindowPlaces()
{
    // Qt's wayland plugins ("wayland", "wayland-egl", ...) see every window at
    // the place it asked for, or at none.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"), Qt::CaseInsensitive);
}

std::string QtPlatform::ApplicationFolder()
{
    return QCoreApplication::applicationDirPath().toStdString();
}

int64_t QtPlatform::Ticks()
{
    return clock_.elapsed() * 60 * clockScale_ / 1000;
}

void QtPlatform::WaitTicks(int64_t ticks)
{
    constexpr int64_t longest = int64_t(1) << 40; // keeps the arithmetic in range
    const qint64 end = clock_.elapsed() + std::clamp<int64_t>(ticks, 0, longest) * 1000 / 60 / clockScale_;
    BeginWaiting();
    for (;;) {
        // Only repaints run: no input, no timer, no posted call, so no handler
        // is entered again. Windows uncovered meanwhile get their last picture
        // back, since the events that would ask for it are not handled now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        const qint64 now = clock_.elapsed();
        if (now - lastRedraw_ >= kRedrawEveryMs) {
            lastRedraw_ = now;
            RedrawWindows();
        }
        ShowBusyCursorWhenDue();
        const qint64 left = end - clock_.elapsed();
        if (left <= 0)
            break;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 10)));
    }
}

void QtPlatform::BeginWaiting()
{
    // Waits that follow one another without the event loop going idle are one
    // wait to the user: the busy cursor comes once they pass half a second.
    if (waitingSince_ >= 0)
        return;
    waitingSince_ = clock_.elapsed();
    // A wait shorter than the busy cursor's delay (a measuring window's
    // poll, say) keeps what the user typed meanwhile: to the user the
    // windows answered.
    busy_.emplace(kBusyAfterMs);
    if (!idleWatch_ && QAbstractEventDispatcher::instance()) {
        idleWatch_ = std::make_unique<QObject>();
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                         idleWatch_.get(), [this] { EndWaiting(); });
    }
}

void QtPlatform::ShowBusyCursorWhenDue()
{
    if (busyCursor_ || waitingSince_ < 0 || clock_.elapsed() - waitingSince_ < kBusyAfterMs ||
        !qobject_cast<QApplication*>(qApp))
        return;
    busyCursor_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Shown now, not when the loop next runs; sent, not synced: a
    // sync would handle every pending event, the user's clicks and
    // the timers among them, in the middle of the wait.
    flushWindowSystem();
}

void QtPlatform::AnswerMeanwhile()
{
    // The window system's events run, the input filtered out by the caller;
    // no timer fires and nothing posted is handed out (no deferred delete,
    // no queued call), so no window's own work starts in the middle of the
    // read. Where the loop cannot be told so, the posted events run, the
    // deletes among them held by the caller.
    // On Wayland the compositor's events come first, as Qt's client is
    // handed the calls its event thread posted it.
    if (quiet_ && waylandObjects_)
        static_cast<QtWaylandObjects*>(waylandObjects_.get())->HandOutPosted();
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers);
    if (quiet_) {
        // The repaints asked for meanwhile, alone of what was posted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
    ShowBusyCursorWhenDue();
}

void QtPlatform::flushWindowSystem()
{
#if defined(VANTOREL_HAVE_XCB) && QT_CONFIG(xcb)
    if (!qApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr)
        xcb_flush(connection);
#endif
}

void QtPlatform::RedrawWindows()
{
    if (!qobject_cast<QApplication*>(qApp))
        return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->isMinimized() || !window->windowHandle())
            continue;
        if (QBackingStore* store = window->backingStore())
            store->flush(QRegion(window->rect()), window->windowHandle());
    }
}

void QtPlatform::EndWaiting()
{
    waitingSince_ = -1;
    busy_.reset();
    if (busyCursor_) {
        busyCursor_ = false;
        QApplication::restoreOverrideCursor();
    }
}

std::vector<std::string> QtPlatform::SerialPortNames()
{
    return QtSerialPort::PortNames();
}

std::unique_ptr<SerialTransport> QtPlatform::NewSerialPort()
{
    return std::make_unique<QtSerialPort>();
}

Platform::SessionStart QtPlatform::JoinSession(const std::vector<std::string>& documents,
                                               std::function<void(const std::vector<std::string>&)> handed,
                                               std::string& said)
{
    session_ = std::make_unique<SessionHandover>();
    const SessionStart start = session_->Join(documents, std::move(handed), said);
    if (start != SessionStart::First)
        session_.reset();
    return start;
}

// Gone before the application object is, with what it serves through.
void QtPlatform::LeaveSession()
{
    if (!session_)
        return;
    const std::vector<std::vector<std::string>> untaken = session_->Leave();
    session_.reset();
    // What a later start handed over while this one was quitting (its save
    // prompt up, say) was taken: a start of its own opens it, the session's
    // application from now on.
    const QByteArray program = QFile::encodeName(QCoreApplication::applicationFilePath());
    for (const std::vector<std::string>& documents : untaken) {
        std::vector<std::string> words{program.toStdString()};
        words.insert(words.end(), documents.begin(), documents.end());
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    }
}

LibraryHandle QtPlatform::OpenLibrary(const std::string& nameOrPath)
{
    const QString name = qs(nameOrPath);
    QStringList candidates;
    if (QFileInfo(name).isAbsolute()) {
        candidates << name;
    } else {
        // The application's own libraries come first, then the system's.
        const QString own = qs(InstalledLibraryFolder());
        if (!own.isEmpty())
            candidates << QDir(own).filePath(name);
        candidates << name;
    }
    for (const QString& candidate : candidates) {
        // One object per library, kept while the program runs: instrument
        // libraries are opened at every call and never unloaded.
        auto found = libraries_.find(candidate);
        if (found != libraries_.end() && found->second->isLoaded())
            return found->second.get();
        auto lib = std::make_unique<QLibrary>(candidate);
        if (lib->load()) {
            QLibrary* raw = lib.get();
            libraries_[candidate] = std::move(lib);
            return raw;
        }
    }
    return nullptr;
}

void* QtPlatform::FindSymbol(LibraryHandle library, const std::string& symbol)
{
    if (!library)
        return nullptr;
    return reinterpret_cast<void*>(static_cast<QLibrary*>(library)->resolve(symbol.c_str()));
}

void QtPlatform::CloseLibrary(LibraryHandle library)
{
    if (!library)
        return;
    auto* lib = static_cast<QLibrary*>(library);
    for (auto it = libraries_.begin(); it != libraries_.end(); ++it) {
        if (it->second.get() == lib) {
            lib->unload();
            libraries_.erase(it);
            return;
        }
    }
}
