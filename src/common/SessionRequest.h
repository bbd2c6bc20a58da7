#pragma once
// What a later start hands to the running application, and which running
// application it may hand it to: the socket's framed request, the file URIs
// of the session bus, and the display a start shows on. Outside input all
// of it: every count and length is checked before anything is kept.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace session {

// The most documents one request (a later start's, the desktop's, or the
// first start's command line) may open; one of more is refused whole.
inline constexpr std::size_t kMostDocuments = 1000;
// The most a later start may hand over through the socket, its framing included.
inline constexpr std::size_t kLargestRequestBytes = 16 * 1024 * 1024;

// The message for a request of more than kMostDocuments documents.
std::string TooManyDocumentsMessage(std::uint64_t count);

// "file:///a%20b" for the path bytes "/a b"; every byte not unreserved is
// percent-encoded, so a name that is not UTF-8 keeps its bytes.
std::string FileUriOf(std::string_view absolutePath);
// The path bytes of a local file URI (its text as UTF-8); the URI as it is
// for any other. A %00 gives a NUL, which no file's name holds: the
// application refuses such a path.
std::string PathOfFileUri(std::string_view uri);

// The socket road's request: its documents, framed by count and lengths. One
// of more than kMostDocuments documents carries their count alone.
std::string EncodedRequest(const std::vector<std::string>& documents);
enum class Decoded { Incomplete, Whole, Damaged, TooMany };
// A whole request's documents from `bytes`; Incomplete while more may come.
// TooMany, with `count` set, as soon as the count is over kMostDocuments:
// none of its documents is read.
Decoded DecodeRequest(std::string_view bytes, std::vector<std::string>& documents, std::uint64_t& count);

// The display a process with environment `variable` shows on, from the
// environment alone: the Wayland compositor's socket where it names one
// (an X server beside it is the compositor's Xwayland) unless Qt is told to
// use X, else the X server without its screen number; empty with neither.
// Two starts show on one display exactly when their displays are equal.
std::string DisplayOf(const std::function<const char*(const char*)>& variable);
// What tells this start's application apart from the others of the user's
// that share its session bus or runtime folder: the machine and the display,
// as a name part the bus and a socket's name both take ("d" and 16 hex digits).
std::string ApplicationKey(std::string_view machine, std::string_view display);
// This machine's id (its machine-id file, else its host name).
std::string MachineId();

} // namespace session
