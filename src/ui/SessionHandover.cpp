#include "ui/SessionHandover.h"

#include "common/Sanitizers.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

#include <cstdlib>
#include <cstring>

#include <spawn.h>
#include <sys/wait.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace session {

QString FileUri(const std::string& absolutePath) { return QString::fromStdString(FileUriOf(absolutePath)); }

std::string PathOfUri(const QString& uri) { return PathOfFileUri(uri.toUtf8().toStdString()); }

std::string AbsoluteArgument(const std::string& argument, const std::string& folder)
{
    if (!argument.empty() && argument.front() == '/')
        return argument;
    return folder + (folder.empty() || folder.back() != '/' ? "/" : "") + argument;
}

QByteArray EncodeRequest(const std::vector<std::string>& documents)
{
    return QByteArray::fromStdString(EncodedRequest(documents));
}

Decoded DecodeRequest(const QByteArray& bytes, std::vector<std::string>& documents, std::uint64_t& count)
{
    return DecodeRequest(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), documents,
                         count);
}

Decoded DecodeRequest(const QByteArray& bytes, std::vector<std::string>& documents)
{
    std::uint64_t count = 0;
    return DecodeRequest(bytes, documents, count);
}

QString OwnApplicationKey()
{
    const std::string display = DisplayOf([](const char* name) { return std::getenv(name); });
    return QString::fromStdString(ApplicationKey(MachineId(), display));
}

} // namespace session

namespace {

using session::kAnswerMs;

// The user at the other end of a local socket is this process's.
bool SameUser(qintptr descriptor)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == getuid();
}

// What the desktop's launcher gave this start, for the running one to use
// when it comes to the front.
QVariantMap PlatformData()
{
    QVariantMap data;
    if (const QByteArray id = qgetenv("DESKTOP_STARTUP_ID"); !id.isEmpty())
        data.insert(QStringLiteral("desktop-startup-id"), QString::fromUtf8(id));
    if (const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN"); !token.isEmpty())
        data.insert(QStringLiteral("activation-token"), QString::fromUtf8(token));
    return data;
}

// The session bus. Asked first, Qt makes the thread that serves its buses,
// and ends that thread only as the process exits: LeakSanitizer's check
// there can find the thread's bookkeeping not yet let go.
QDBusConnection SessionBus()
{
    const LeaksNotReported qtsBusThread;
    return QDBusConnection::sessionBus();
}

// The environment a process of this user's started with; empty for
// another user's process or one that has gone.
std::vector<std::string> EnvironmentOf(quint32 pid)
{
    const QByteArray folder = "/proc/" + QByteArray::number(pid);
    struct stat info {};
    if (pid == 0 || stat(folder.constData(), &info) != 0 || info.st_uid != getuid())
        return {};
    QFile file(QString::fromLatin1(folder + "/environ"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A process's environment is bounded by the system's argument limit.
    const QByteArray all = file.read(8 * 1024 * 1024);
    std::vector<std::string> environment;
    for (const QByteArray& entry : all.split('\0'))
        if (!entry.isEmpty())
            environment.push_back(entry.toStdString());
    return environment;
}

// The key of the application of the display `environment` names; empty
// where it names none (a compositor that set its display after it started,
// a process with no display).
QString KeyOf(const std::vector<std::string>& environment)
{
    const std::string display = session::DisplayOf([&](const char* name) -> const char* {
        const std::size_t length = std::strlen(name);
        for (const std::string& entry : environment)
            if (entry.size() > length && entry.compare(0, length, name) == 0 && entry[length] == '=')
                return entry.c_str() + length + 1;
        return nullptr;
    });
    if (display.empty())
        return {};
    return QString::fromStdString(session::ApplicationKey(session::MachineId(), display));
}

// The process at the other end of a call on the bus.
quint32 CallerPid(const QDBusConnection& bus, const QString& sender)
{
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"));
    ask << sender;
    const QDBusMessage reply = bus.call(ask, QDBus::Block, 2000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return 0;
    return reply.arguments().constFirst().toUInt();
}

// Marks a call one display's application passes on to another's.
constexpr const char* kPassedOn = "org.vantorel.passed-on";

// The launcher's tokens are this start's to pass on once: a program started
// from it later must not come with them.
void ForgetLaunchTokens()
{
    qunsetenv("DESKTOP_STARTUP_ID");
    qunsetenv("XDG_ACTIVATION_TOKEN");
}

// The call that hands `documents` to the application holding `name`: Open,
// or Activate where there are none.
QDBusMessage OpenCall(const QString& name, const std::vector<std::string>& documents)
{
    QDBusMessage call = QDBusMessage::createMethodCall(name, QLatin1String(session::kObjectPath),
                                                       QLatin1String(session::kInterface),
                                                       documents.empty() ? QStringLiteral("Activate")
                                                                         : QStringLiteral("Open"));
    if (!documents.empty()) {
        QStringList uris;
        for (const std::string& d : documents)
            uris << session::FileUri(d);
        call << uris;
    }
    return call;
}

} // namespace

// The freedesktop application interface on the session bus. The bus lets
// only the user's own processes onto a session bus, so every caller is one.
// A call from another display's launcher (the plain id is this one's) goes
// on to that display's application.
class ApplicationInterface : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit ApplicationInterface(SessionHandover& owner) : owner_(owner) {}

public slots:
    Q_SCRIPTABLE void Activate(const QVariantMap& platform_data) { Take({}, platform_data); }
    Q_SCRIPTABLE void Open(const QStringList& uris, const QVariantMap& platform_data)
    {
        if (static_cast<std::size_t>(uris.size()) > session::kMostDocuments &&
            (platform_data.contains(QLatin1String(kPassedOn)) || !FromAnotherDisplay())) {
            owner_.Receive({}, platform_data, static_cast<std::uint64_t>(uris.size()));
            return;
        }
        std::vector<std::string> documents;
        for (const QString& uri : uris)
            documents.push_back(session::PathOfUri(uri));
        Take(std::move(documents), platform_data);
    }
    // The application offers no actions.
    Q_SCRIPTABLE void ActivateAction(const QString& action_name, const QVariantList& parameter,
                                     const QVariantMap& platform_data)
    {
        Q_UNUSED(parameter);
        Q_UNUSED(platform_data);
        sendErrorReply(QDBusError::NotSupported, QStringLiteral("No action named \"%1\".").arg(action_name));
    }

private:
    // The caller's display, where it names another than this application's.
    bool FromAnotherDisplay(QString* key = nullptr, std::vector<std::string>* environment = nullptr)
    {
        std::vector<std::string> callers = EnvironmentOf(CallerPid(connection(), message().service()));
        const QString callersKey = KeyOf(callers);
        if (callersKey.isEmpty() || callersKey == owner_.Key())
            return false;
        if (key)
            *key = callersKey;
        if (environment)
            *environment = std::move(callers);
        return true;
    }
    void Take(std::vector<std::string> documents, const QVariantMap& platformData)
    {
        QString key;
        std::vector<std::string> environment;
        // One passed on from another display's application is this one's:
        // asking its caller's display would send it back.
        if (!platformData.contains(QLatin1String(kPassedOn)) && FromAnotherDisplay(&key, &environment))
            owner_.PassOn(key, environment, documents, platformData);
        else
            owner_.Receive(std::move(documents), platformData);
    }

    SessionHandover& owner_;
};

SessionHandover::SessionHandover(QString runtimeFolder, QString key)
    : runtimeFolder_(std::move(runtimeFolder)), key_(key.isEmpty() ? session::OwnApplicationKey() : std::move(key))
{
    retry_ = new QTimer(this);
    retry_->setSingleShot(true);
    connect(retry_, &QTimer::timeout, this, &SessionHandover::Deliver);
}

SessionHandover::~SessionHandover() { Leave(); }

QString SessionHandover::BusName(const QString& key)
{
    return QLatin1String(session::kApplicationId) + u'.' + key;
}

QString SessionHandover::SocketPath() const
{
    // Qt's runtime folder is the user's own: XDG_RUNTIME_DIR where it is a
    // folder of the user's alone, else /tmp/runtime-<user>, which every
    // session of the user shares; the key in the name keeps the displays apart.
    QString folder = runtimeFolder_;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return {};
    // Only a folder no one else may enter or place a socket in.
    struct stat info {};
    if (stat(QFile::encodeName(folder).constData(), &info) != 0 || info.st_uid != getuid() ||
        (info.st_mode & (S_IRWXG | S_IRWXO)) != 0 || !S_ISDIR(info.st_mode))
        return {};
    return folder + u'/' + BusName(key_) + QStringLiteral(".socket");
}

Platform::SessionStart SessionHandover::Join(const std::vector<std::string>& documents, Handed handed,
                                             std::string& said)
{
    handed_ = std::move(handed);
    // Only the running application knows this start's folder by its name.
    std::vector<std::string> absolute;
    const std::string folder = QFile::encodeName(QDir::currentPath()).toStdString();
    for (const std::string& d : documents)
        absolute.push_back(session::AbsoluteArgument(d, folder));
    bool noBus = false;
    const Platform::SessionStart onBus = JoinBus(absolute, said, noBus);
    if (!noBus)
        return onBus;
    return JoinSocket(absolute, said);
}

Platform::SessionStart SessionHandover::JoinBus(const std::vector<std::string>& documents, std::string& said,
                                                bool& noBus)
{
    QDBusConnection bus = SessionBus();
    if (!bus.isConnected()) {
        noBus = true;
        return Platform::SessionStart::First;
    }
    const QString id = QLatin1String(session::kApplicationId);
    const QString own = BusName(key_);
    const QString path = QLatin1String(session::kObjectPath);
    // In place before the name, so that a call made as soon as the name is
    // ours finds it.
    auto object = std::make_unique<ApplicationInterface>(*this);
    bus.registerObject(path, QLatin1String(session::kInterface), object.get(), QDBusConnection::ExportScriptableSlots);
    // Two starts at once: the bus gives the name to one of them; the other
    // hands its documents to it. A holder that goes meanwhile is tried again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (bus.registerService(own)) {
            // The plain id, which the desktop calls, goes to the next of the
            // displays' applications in the queue as each one quits.
            bus.interface()->registerService(id, QDBusConnectionInterface::QueueService,
                                             QDBusConnectionInterface::DontAllowReplacement);
            busObject_ = std::move(object);
            road_ = QStringLiteral("bus");
            return Platform::SessionStart::First;
        }
        QDBusMessage call = OpenCall(own, documents);
        call << PlatformData();
        QElapsedTimer asked;
        asked.start();
        const QDBusMessage reply = bus.call(call, QDBus::Block, kAnswerMs);
        if (reply.type() == QDBusMessage::ReplyMessage) {
            ForgetLaunchTokens();
            return Platform::SessionStart::HandedOver;
        }
        const QString error = reply.errorName();
        // One that left the bus before it answered (it was quitting) is no
        // application any more: the name is free again.
        const bool leftUnanswered = error == QLatin1String("org.freedesktop.DBus.Error.NoReply") &&
                                    asked.elapsed() < kAnswerMs / 2;
        if (!leftUnanswered && error != QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") &&
            error != QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
            said = "The running application did not take the documents: " + reply.errorMessage().toStdString();
            return Platform::SessionStart::Unanswered;
        }
    }
    // A bus that neither gives the name nor knows its holder: the socket decides.
    bus.unregisterObject(path);
    noBus = true;
    return Platform::SessionStart::First;
}

Platform::SessionStart SessionHandover::JoinSocket(const std::vector<std::string>& documents, std::string& said)
{
    const QString path = SocketPath();
    if (path.isEmpty())
        return Platform::SessionStart::First; // no folder of the user's own: an application alone
    // Between the look for a running application and the listening, no other
    // start may look: two starts at once would both listen.
    QLockFile lock(path + QStringLiteral(".lock"));
    for (int attempt = 0;; ++attempt) {
        if (!lock.tryLock(kAnswerMs)) {
            said = "Another start of the application did not finish: " +
                   QFile::encodeName(lock.fileName()).toStdString();
            return Platform::SessionStart::Unanswered;
        }
        QLocalSocket peer;
        peer.connectToServer(path);
        if (!peer.waitForConnected(2000))
            break;
        if (!SameUser(peer.socketDescriptor())) {
            said = "The application's socket belongs to another user: " + QFile::encodeName(path).toStdString();
            return Platform::SessionStart::Unanswered;
        }
        peer.write(session::EncodeRequest(documents));
        lock.unlock();
        QElapsedTimer asked;
        asked.start();
        while (peer.bytesToWrite() > 0 && peer.waitForBytesWritten(kAnswerMs)) {
        }
        if (peer.bytesAvailable() > 0 || peer.waitForReadyRead(kAnswerMs))
            if (peer.read(1) == "k") {
                ForgetLaunchTokens();
                return Platform::SessionStart::HandedOver;
            }
        // One that let go of the request at once was quitting: look again.
        if (attempt >= 4 || asked.elapsed() >= kAnswerMs / 2) {
            said = "The running application did not take the documents.";
            return Platform::SessionStart::Unanswered;
        }
    }
    // None answers: the socket is a crashed application's, or none is there.
    QLocalServer::removeServer(path);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path)) {
        server_.reset();
        return Platform::SessionStart::First;
    }
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (server_ && server_->hasPendingConnections())
            ServeConnection(server_->nextPendingConnection());
    });
    road_ = QStringLiteral("socket");
    return Platform::SessionStart::First;
}

void SessionHandover::ServeConnection(QLocalSocket* peer)
{
    if (!peer)
        return;
    connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    if (!SameUser(peer->socketDescriptor())) {
        peer->abort();
        peer->deleteLater();
        return;
    }
    // A peer that sends no whole request in time is let go.
    QTimer::singleShot(kAnswerMs, peer, [peer] { peer->abort(); });
    auto received = std::make_shared<QByteArray>();
    connect(peer, &QLocalSocket::readyRead, this, [this, peer, received] {
        received->append(peer->readAll());
        std::vector<std::string> documents;
        std::uint64_t count = 0;
        const session::Decoded got =
            received->size() > session::kLargestRequest ? session::Decoded::Damaged
                                                        : session::DecodeRequest(*received, documents, count);
        if (got == session::Decoded::Incomplete)
            return;
        if (got == session::Decoded::Whole || got == session::Decoded::TooMany) {
            Receive(std::move(documents), {}, got == session::Decoded::TooMany ? count : 0);
            peer->write("k");
            peer->flush();
            peer->disconnectFromServer();
        } else {
            peer->abort();
        }
    });
}

std::vector<std::vector<std::string>> SessionHandover::Leave()
{
    if (busObject_) {
        QDBusConnection bus = SessionBus();
        bus.unregisterService(QLatin1String(session::kApplicationId));
        bus.unregisterService(BusName(key_));
        bus.unregisterObject(QLatin1String(session::kObjectPath));
        busObject_.reset();
    }
    if (server_) {
        server_->close();
        server_.reset();
    }
    road_.clear();
    retry_->stop();
    // A request refused whole is not asked again.
    std::vector<std::vector<std::string>> untaken;
    for (Request& r : pending_)
        if (r.refused == 0)
            untaken.push_back(std::move(r.documents));
    pending_.clear();
    return untaken;
}

void SessionHandover::Receive(std::vector<std::string> documents, const QVariantMap& platformData,
                              std::uint64_t refused)
{
    Request request;
    request.documents = std::move(documents);
    request.token = platformData.value(QStringLiteral("activation-token")).toString();
    request.refused = refused;
    pending_.push_back(std::move(request));
    retry_->start(0);
}

void SessionHandover::PassOn(const QString& key, const std::vector<std::string>& environment,
                             const std::vector<std::string>& documents, const QVariantMap& platformData)
{
    QDBusConnection bus = SessionBus();
    const QString name = BusName(key);
    const QDBusReply<bool> held = bus.interface()->isServiceRegistered(name);
    if (held.isValid() && held.value()) {
        QDBusMessage call = OpenCall(name, documents);
        QVariantMap passed = platformData;
        passed.insert(QLatin1String(kPassedOn), true);
        call << passed;
        if (bus.send(call))
            return;
    }
    // None runs there: a start of its own on that display, as its launcher
    // would have made it, its token given to it.
    std::vector<std::string> words{QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString()};
    words.insert(words.end(), documents.begin(), documents.end());
    std::vector<std::string> variables;
    for (const std::string& entry : environment)
        if (entry.rfind("XDG_ACTIVATION_TOKEN=", 0) != 0 && entry.rfind("DESKTOP_STARTUP_ID=", 0) != 0)
            variables.push_back(entry);
    if (const QString token = platformData.value(QStringLiteral("activation-token")).toString(); !token.isEmpty())
        variables.push_back("XDG_ACTIVATION_TOKEN=" + token.toStdString());
    if (const QString id = platformData.value(QStringLiteral("desktop-startup-id")).toString(); !id.isEmpty())
        variables.push_back("DESKTOP_STARTUP_ID=" + id.toStdString());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    // Those started before that have ended are let go of.
    std::erase_if(started_, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        Receive(documents, platformData); // better here than nowhere
    else
        started_.push_back(pid);
}

void SessionHandover::Deliver()
{
    if (delivering_)
        return; // the delivery under way takes it when its message is answered
    // Never inside a dialog's or a menu's own event loop.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        retry_->start(100);
        return;
    }
    delivering_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{delivering_};
    while (!pending_.empty()) {
        Request request = std::move(pending_.front());
        pending_.pop_front();
        // Lets Qt's Wayland windows ask the compositor for the front with the
        // launcher's token while this request's windows come up, and no
        // longer: a program started from here later must not carry it.
        if (!request.token.isEmpty())
            qputenv("XDG_ACTIVATION_TOKEN", request.token.toUtf8());
        if (request.refused > 0) {
            MessageDialog box;
            box.Icon = MsgIcon::None;
            box.Message = session::TooManyDocumentsMessage(request.refused);
            platform().ShowMessageDialog(box);
        } else if (handed_) {
            handed_(request.documents);
        }
        qunsetenv("XDG_ACTIVATION_TOKEN");
    }
}

#include "SessionHandover.moc"
