#pragma once
// What the serial instrument drivers share: making a fresh link, gathering a
// reply with a time limit and a length bound, and taking replies apart.
#include "common/SerialTransport.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// An instrument that did not finish its answer in time, or sent one that
// cannot be used; what() is the message to show.
class SerialReplyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The instrument's port went away (unplugged) while it was in use.
class SerialPortLostError : public SerialReplyError {
public:
    explicit SerialPortLostError(const std::string& instrument);
};

// Closes the link's previous port, if any, and puts a new closed one there.
void NewSerialLink(std::unique_ptr<SerialTransport>& link);

// No port, or one closed or found gone: the instrument behind it cannot answer.
bool LinkGone(const std::unique_ptr<SerialTransport>& link);
// The message of a port its own watch found gone, which nobody has said yet;
// nullopt otherwise.
std::optional<std::string> UnsaidLoss(const std::unique_ptr<SerialTransport>& link, const char* instrument);
// Closes the link's port, if any, sending nothing.
void CloseLink(const std::unique_ptr<SerialTransport>& link);

// The one watcher of the connected instrument's link (the connection window):
// told each time a link may have ended, a port found gone having been said
// or a driver having closed its port; told after any message about it. The
// watcher only takes note: it may be told in the middle of a window's handler.
// Empty to stop.
void WatchSerialLinks(std::function<void()> watcher);
void SerialLinkMayHaveEnded();

// The port of a link; throws SerialReplyError when there is none, and
// SerialPortLostError when its device has gone or the port is closed.
SerialTransport& LinkPort(const std::unique_ptr<SerialTransport>& link, const char* instrument);

// Reads into `reply` until `complete` holds for it. Throws SerialReplyError
// with "<instrument> did not answer <command> within <n> s." when
// `limitTicks` pass first, or with "... sent an answer too long ..." when the
// reply outgrows `maxBytes`, and SerialPortLostError as soon as the port's
// device has gone. Waits one tick between reads.
void GatherReply(SerialTransport& port, std::string& reply, const std::function<bool(const std::string&)>& complete,
                 int64_t limitTicks, std::size_t maxBytes, const std::string& instrument, const std::string& command);

// The n-th piece (from 1) of the text cut at every `separator`; empty when
// there is no such piece.
std::string NthField(std::string_view text, std::string_view separator, int64_t n);

// The text without leading and trailing blanks, TABs, CR and LF.
std::string TrimWhite(std::string_view text);

// The leading number of a field (blanks first allowed), truncated toward zero.
int64_t FieldInteger(std::string_view field);
