/*
 * Opens, checks and closes the serial links of the instrument drivers, collects their replies and
 * cuts these into fields. A driver owns its link and passes it in; the only state kept here is the
 * one watcher function. A command normally takes its port from LinkPort, which throws when the
 * link is unusable, then waits in GatherReply until the caller's own test accepts the reply.
 * Failures travel as SerialReplyError, with a lost port as a derived type that callers can tell
 * apart.
 */
#include "instruments/SerialLink.h"

#include "common/NumberFormat.h"
#include "common/Platform.h"

SerialPortLostError::SerialPortLostError(const std::string& instrument)
    : SerialReplyError("The " + instrument + " is no longer connected. Check its cable, then connect it again.")
{
}

void NewSerialLink(std::unique_ptr<SerialTransport>& link)
{
    // A port left open would keep the device busy for the new one.
    if (link)
        link->Close();
    // The assignment destroys the previous transport, so a reference obtained from LinkPort
    // earlier must not be used after this.
    link = platform().NewSerialPort();
}

bool LinkGone(const std::unique_ptr<SerialTransport>& link)
{
    return !link || !link->IsOpen() || link->Lost();
}

std::optional<std::string> UnsaidLoss(const std::unique_ptr<SerialTransport>& link, const char* instrument)
{
    if (!link || !link->LossUnsaid())
        return std::nullopt;
    // The text is copied into the returned string before the temporary exception is destroyed.
    return SerialPortLostError(instrument).what();
}

void CloseLink(const std::unique_ptr<SerialTransport>& link)
{
    if (link)
        link->Close();
}

namespace {

// A static inside the function exists from its first use, whatever the order in which other files
// initialise.
std::function<void()>& linkWatcher()
{
    static std::function<void()> watcher;
    return watcher;
}

} // namespace

void WatchSerialLinks(std::function<void()> watcher)
{
    linkWatcher() = std::move(watcher);
}

void SerialLinkMayHaveEnded()
{
    // Calling an empty std::function would throw, hence the test. The watcher runs through a
    // reference to the stored one, so it must not replace itself while running.
    if (const std::function<void()>& watcher = linkWatcher())
        watcher();
}

SerialTransport& LinkPort(const std::unique_ptr<SerialTransport>& link, const char* instrument)
{
    if (!link)
        throw SerialReplyError(std::string("The ") + instrument + " is not connected.");
    // A port already let go (its window closed, or the system closed it)
    // would take the command into nothing and leave the caller waiting out
    // the reply's whole limit.
    if (!link->IsOpen() || link->Lost()) {
        // The exception carries the message, so the loss is noted as said before it is thrown.
        link->NoteLossSaid();
        throw SerialPortLostError(instrument);
    }
    return *link;
}

// Appends to `reply`, so text already there counts toward `maxBytes`, and what arrived stays with
// the caller after a throw. Reading comes before the loss and time checks: a complete reply still
// counts if the device goes just after it, and even a limit of 0 gets one read.
void GatherReply(SerialTransport& port, std::string& reply, const std::function<bool(const std::string&)>& complete,
                 int64_t limitTicks, std::size_t maxBytes, const std::string& instrument, const std::string& command)
{
    const int64_t start = platform().Ticks();
    for (;;) {
        reply += port.ReadAvailable();
        // An overlong reply is garbled even when it ends as a reply should.
        if (reply.size() > maxBytes)
            throw SerialReplyError("The " + instrument + " sent an answer to \"" + command +
                                   "\" that is too long to be one.");
        if (complete(reply))
            return;
        if (port.Lost()) {
            port.NoteLossSaid();
            throw SerialPortLostError(instrument);
        }
        // The seconds in the message are rounded up at 60 ticks each: 600 ticks give 10 s, 90 give
        // 2 s.
        if (platform().Ticks() - start >= limitTicks)
            throw SerialReplyError("The " + instrument + " did not answer \"" + command + "\" within " +
                                   std::to_string((limitTicks + 59) / 60) + " s.");
        platform().WaitTicks(1);
    }
}

std::string NthField(std::string_view text, std::string_view separator, int64_t n)
{
    if (n < 1 || separator.empty())
        return {};
    std::size_t start = 0;
    // Skips n - 1 separators. For "a,b,c" and n = 2 it runs once, start becomes 2, and the piece
    // ends at 3: "b". Two separators in a row enclose an empty piece, which looks the same as a
    // missing one.
    for (int64_t i = 1; i < n; ++i) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos)
            return {};
        start = at + separator.size();
    }
    const std::size_t end = text.find(separator, start);
    return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

std::string TrimWhite(std::string_view text)
{
    constexpr std::string_view white = " \t\r\n";
    const std::size_t first = text.find_first_not_of(white);
    if (first == std::string_view::npos)
        return {};
    // Some other character exists at this point, so the search cannot fail.
    const std::size_t last = text.find_last_not_of(white);
    return std::string(text.substr(first, last - first + 1));
}

int64_t FieldInteger(std::string_view field)
{
    return TruncateToInt64(Val(field));
}
