#pragma once
// One application per display. A user's sessions on several displays may
// share one session bus (a per-user bus) and one runtime folder (Qt's
// /tmp/runtime-<user> where none is set), so each application is known by
// its display (session::ApplicationKey). The first start on a display owns
// the application id with that key on the session bus and serves the
// freedesktop application interface there (Activate, Open,
// ActivateAction); a later start on the display calls it with its documents
// and ends. The first also waits in the bus's queue for the plain
// application id, which desktops call for a D-Bus activatable application:
// its holder takes a call from its own display, passes one from another
// display on to that display's application, and starts one there where none
// runs. Where no session bus answers, the same goes through a local socket
// named with the key in the user's runtime folder (0700, the user's own),
// whose peers are checked to be the same user. Who is first is decided
// atomically: by the bus for the name, by a lock file beside the socket for
// the socket, where a crashed application's socket is found dead and replaced.
#include "common/Platform.h"
#include "common/SessionRequest.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace session {

inline constexpr const char* kApplicationId = "org.vantorel.Vantorel6";
inline constexpr const char* kObjectPath = "/org/vantorel/Vantorel6";
inline constexpr const char* kInterface = "org.freedesktop.Application";
// How long a later start waits for the running application to take its documents.
inline constexpr int kAnswerMs = 25000;
// The most a later start may hand over through the socket, its framing included.
inline constexpr qsizetype kLargestRequest = static_cast<qsizetype>(kLargestRequestBytes);

// "file:///a%20b" for the path bytes "/a b"; every byte not unreserved is
// percent-encoded, so a name that is not UTF-8 keeps its bytes.
QString FileUri(const std::string& absolutePath);
// The path bytes of a local file URI; the URI as it is for any other.
std::string PathOfUri(const QString& uri);
// A start's document as an absolute path, from `folder` when relative.
std::string AbsoluteArgument(const std::string& argument, const std::string& folder);

// The socket road's request (common/SessionRequest.h).
QByteArray EncodeRequest(const std::vector<std::string>& documents);
Decoded DecodeRequest(const QByteArray& bytes, std::vector<std::string>& documents);
Decoded DecodeRequest(const QByteArray& bytes, std::vector<std::string>& documents, std::uint64_t& count);
// This process's key: its machine and the display its environment names.
QString OwnApplicationKey();

} // namespace session

class SessionHandover : public QObject {
    Q_OBJECT
public:
    using Handed = std::function<void(const std::vector<std::string>&)>;

    // `runtimeFolder` holds the socket where there is no session bus (empty:
    // the user's runtime folder); `key` tells this display's application
    // apart (empty: this process's, session::OwnApplicationKey).
    explicit SessionHandover(QString runtimeFolder = QString(), QString key = QString());
    ~SessionHandover() override;

    Platform::SessionStart Join(const std::vector<std::string>& documents, Handed handed, std::string& said);
    // Later starts find no application here any more. The requests taken but
    // not yet handed on (the application quit first) come back.
    std::vector<std::vector<std::string>> Leave();

    // Queues a request for `handed`; it runs once no modal dialog or popup is
    // up. `refused`: the count of a request of too many documents, refused
    // whole with a message instead.
    void Receive(std::vector<std::string> documents, const QVariantMap& platformData = {},
                 std::uint64_t refused = 0);
    // A request made on the display of `key` (another's), passed on to that
    // display's application, or to one started there with the caller's
    // environment `environment` where none runs.
    void PassOn(const QString& key, const std::vector<std::string>& environment,
                const std::vector<std::string>& documents, const QVariantMap& platformData);

    const QString& Key() const { return key_; }
    // The bus name of the application of the display of `key`.
    static QString BusName(const QString& key);

    // Which road the first start took: "bus", "socket" or empty.
    QString Road() const { return road_; }
    QString SocketPath() const;

private:
    Platform::SessionStart JoinBus(const std::vector<std::string>& documents, std::string& said, bool& noBus);
    Platform::SessionStart JoinSocket(const std::vector<std::string>& documents, std::string& said);
    void ServeConnection(QLocalSocket* peer);
    void Deliver();

    struct Request {
        std::vector<std::string> documents;
        QString token;
        std::uint64_t refused = 0;
    };

    QString runtimeFolder_;
    QString key_;
    QString road_;
    Handed handed_;
    std::unique_ptr<QObject> busObject_;
    std::unique_ptr<QLocalServer> server_;
    std::deque<Request> pending_;
    std::vector<int> started_;  // the applications started on other displays
    QTimer* retry_ = nullptr;
    bool delivering_ = false;
};
