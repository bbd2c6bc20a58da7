#pragma once
// One application per session. The first start owns the application id on
// the session bus and serves the freedesktop application interface there
// (Activate, Open, ActivateAction), which desktops call for a D-Bus
// activatable application; a later start calls it with its documents and
// ends. Where no session bus answers, the same goes through a local socket
// in the user's runtime folder (0700, the user's own), whose peers are
// checked to be the same user. Who is first is decided atomically: by the
// bus for the name, by a lock file beside the socket for the socket, where a
// crashed application's socket is found dead and replaced.
#include "common/Platform.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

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
inline constexpr qsizetype kLargestRequest = 16 * 1024 * 1024;

// "file:///a%20b" for the path bytes "/a b"; every byte not unreserved is
// percent-encoded, so a name that is not UTF-8 keeps its bytes.
QString FileUri(const std::string& absolutePath);
// The path bytes of a local file URI; the URI as it is for any other.
std::string PathOfUri(const QString& uri);
// A start's document as an absolute path, from `folder` when relative.
std::string AbsoluteArgument(const std::string& argument, const std::string& folder);

// The socket road's request: its documents, framed by count and lengths.
QByteArray EncodeRequest(const std::vector<std::string>& documents);
enum class Decoded { Incomplete, Whole, Damaged };
// A whole request's documents from `bytes`; Incomplete while more may come.
Decoded DecodeRequest(const QByteArray& bytes, std::vector<std::string>& documents);

} // namespace session

class SessionHandover : public QObject {
    Q_OBJECT
public:
    using Handed = std::function<void(const std::vector<std::string>&)>;

    // `runtimeFolder` holds the socket where there is no session bus (empty:
    // the user's runtime folder).
    explicit SessionHandover(QString runtimeFolder = QString());
    ~SessionHandover() override;

    Platform::SessionStart Join(const std::vector<std::string>& documents, Handed handed, std::string& said);
    // Later starts find no application here any more. The requests taken but
    // not yet handed on (the application quit first) come back.
    std::vector<std::vector<std::string>> Leave();

    // Queues a request for `handed`; it runs once no modal dialog or popup is up.
    void Receive(std::vector<std::string> documents, const QVariantMap& platformData = {});

    // Which road the first start took: "bus", "socket" or empty.
    QString Road() const { return road_; }
    QString SocketPath() const;

private:
    Platform::SessionStart JoinBus(const std::vector<std::string>& documents, std::string& said, bool& noBus);
    Platform::SessionStart JoinSocket(const std::vector<std::string>& documents, std::string& said);
    void ServeConnection(QLocalSocket* peer);
    void Deliver();

    QString runtimeFolder_;
    QString road_;
    Handed handed_;
    std::unique_ptr<QObject> busObject_;
    std::unique_ptr<QLocalServer> server_;
    std::deque<std::vector<std::string>> pending_;
    QTimer* retry_ = nullptr;
    bool delivering_ = false;
};
