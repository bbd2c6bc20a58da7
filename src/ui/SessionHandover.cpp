#include "ui/SessionHandover.h"

#include "common/Sanitizers.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace session {

QString FileUri(const std::string& absolutePath)
{
    const QByteArray bytes = QByteArray::fromStdString(absolutePath);
    return QStringLiteral("file://") + QString::fromLatin1(bytes.toPercentEncoding("/"));
}

std::string PathOfUri(const QString& uri)
{
    static const QString scheme = QStringLiteral("file://");
    if (!uri.startsWith(scheme, Qt::CaseInsensitive))
        return uri.toStdString();
    const QString rest = uri.mid(scheme.size());
    const qsizetype slash = rest.indexOf(u'/');
    if (slash < 0)
        return uri.toStdString();
    const QString host = rest.left(slash);
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        return uri.toStdString();
    return QByteArray::fromPercentEncoding(rest.mid(slash).toLatin1()).toStdString();
}

std::string AbsoluteArgument(const std::string& argument, const std::string& folder)
{
    if (!argument.empty() && argument.front() == '/')
        return argument;
    return folder + (folder.empty() || folder.back() != '/' ? "/" : "") + argument;
}

namespace {

constexpr char kMagic[4] = {'V', 'T', 'S', '1'};

void AppendLength(QByteArray& out, quint32 n)
{
    char bytes[4];
    qToBigEndian(n, bytes);
    out.append(bytes, 4);
}

bool TakeLength(const QByteArray& in, qsizetype& at, quint32& n)
{
    if (in.size() - at < 4)
        return false;
    n = qFromBigEndian<quint32>(in.constData() + at);
    at += 4;
    return true;
}

} // namespace

QByteArray EncodeRequest(const std::vector<std::string>& documents)
{
    QByteArray out(kMagic, 4);
    AppendLength(out, static_cast<quint32>(documents.size()));
    for (const std::string& d : documents) {
        AppendLength(out, static_cast<quint32>(d.size()));
        out.append(d.data(), static_cast<qsizetype>(d.size()));
    }
    return out;
}

Decoded DecodeRequest(const QByteArray& bytes, std::vector<std::string>& documents)
{
    documents.clear();
    const qsizetype head = std::min<qsizetype>(bytes.size(), 4);
    if (QByteArray(bytes.constData(), head) != QByteArray(kMagic, head))
        return Decoded::Damaged;
    qsizetype at = 4;
    quint32 count = 0;
    if (!TakeLength(bytes, at, count))
        return Decoded::Incomplete;
    // Each document takes at least its length's four bytes.
    if (count > static_cast<quint64>(kLargestRequest) / 4)
        return Decoded::Damaged;
    for (quint32 i = 0; i < count; ++i) {
        quint32 length = 0;
        if (!TakeLength(bytes, at, length))
            return Decoded::Incomplete;
        if (length > static_cast<quint64>(kLargestRequest))
            return Decoded::Damaged;
        if (bytes.size() - at < static_cast<qsizetype>(length))
            return Decoded::Incomplete;
        documents.emplace_back(bytes.constData() + at, length);
        at += length;
    }
    return at == bytes.size() ? Decoded::Whole : Decoded::Damaged;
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

} // namespace

// The freedesktop application interface on the session bus. The bus lets
// only the user's own processes onto a session bus, so every caller is one.
class ApplicationInterface : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit ApplicationInterface(SessionHandover& owner) : owner_(owner) {}

public slots:
    Q_SCRIPTABLE void Activate(const QVariantMap& platform_data) { owner_.Receive({}, platform_data); }
    Q_SCRIPTABLE void Open(const QStringList& uris, const QVariantMap& platform_data)
    {
        std::vector<std::string> documents;
        for (const QString& uri : uris)
            documents.push_back(session::PathOfUri(uri));
        owner_.Receive(std::move(documents), platform_data);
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
    SessionHandover& owner_;
};

SessionHandover::SessionHandover(QString runtimeFolder) : runtimeFolder_(std::move(runtimeFolder))
{
    retry_ = new QTimer(this);
    retry_->setSingleShot(true);
    connect(retry_, &QTimer::timeout, this, &SessionHandover::Deliver);
}

SessionHandover::~SessionHandover() { Leave(); }

QString SessionHandover::SocketPath() const
{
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
    return folder + u'/' + QLatin1String(session::kApplicationId) + QStringLiteral(".socket");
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
    const QString path = QLatin1String(session::kObjectPath);
    // In place before the name, so that a call made as soon as the name is
    // ours finds it.
    auto object = std::make_unique<ApplicationInterface>(*this);
    bus.registerObject(path, QLatin1String(session::kInterface), object.get(), QDBusConnection::ExportScriptableSlots);
    // Two starts at once: the bus gives the name to one of them; the other
    // hands its documents to it. A holder that goes meanwhile is tried again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (bus.registerService(id)) {
            busObject_ = std::move(object);
            road_ = QStringLiteral("bus");
            return Platform::SessionStart::First;
        }
        QDBusMessage call = QDBusMessage::createMethodCall(id, path, QLatin1String(session::kInterface),
                                                           documents.empty() ? QStringLiteral("Activate")
                                                                             : QStringLiteral("Open"));
        if (!documents.empty()) {
            QStringList uris;
            for (const std::string& d : documents)
                uris << session::FileUri(d);
            call << uris;
        }
        call << PlatformData();
        QElapsedTimer asked;
        asked.start();
        const QDBusMessage reply = bus.call(call, QDBus::Block, kAnswerMs);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return Platform::SessionStart::HandedOver;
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
            if (peer.read(1) == "k")
                return Platform::SessionStart::HandedOver;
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
        const session::Decoded got =
            received->size() > session::kLargestRequest ? session::Decoded::Damaged
                                                        : session::DecodeRequest(*received, documents);
        if (got == session::Decoded::Incomplete)
            return;
        if (got == session::Decoded::Whole) {
            Receive(std::move(documents));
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
        bus.unregisterObject(QLatin1String(session::kObjectPath));
        busObject_.reset();
    }
    if (server_) {
        server_->close();
        server_.reset();
    }
    road_.clear();
    retry_->stop();
    std::vector<std::vector<std::string>> untaken(std::make_move_iterator(pending_.begin()),
                                                  std::make_move_iterator(pending_.end()));
    pending_.clear();
    return untaken;
}

void SessionHandover::Receive(std::vector<std::string> documents, const QVariantMap& platformData)
{
    // Lets Qt's Wayland windows ask the compositor for the front with the
    // launcher's token.
    if (const QString token = platformData.value(QStringLiteral("activation-token")).toString(); !token.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    pending_.push_back(std::move(documents));
    retry_->start(0);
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
        std::vector<std::string> documents = std::move(pending_.front());
        pending_.pop_front();
        if (handed_)
            handed_(documents);
    }
}

#include "SessionHandover.moc"
