/*
 * Simulates the instrument's end of a serial line with a queue of replies, each stamped with the
 * platform tick from which it may be read.
 */
#include "testing/TestSerialPort.h"

#include "common/Platform.h"

void TestSerialPort::Reply(const std::string& bytes, int64_t afterTicks)
{
    pending_.push_back({platform().Ticks() + afterTicks, bytes});
}

std::string TestSerialPort::Written() const
{
    return written_;
}

bool TestSerialPort::Open(int64_t index, int32_t baud)
{
    if (OpenFails)
        return false;
    open_ = true;
    Log->push_back("open " + std::to_string(index) + " " + std::to_string(baud));
    return true;
}

void TestSerialPort::Write(const std::string& bytes)
{
    written_ += bytes;
    Log->push_back("write " + bytes);
    // Called last, so the write is already logged and Reply() may queue an answer from inside the
    // handler.
    if (OnWrite)
        OnWrite(*this, bytes);
}

std::string TestSerialPort::ReadAvailable()
{
    std::string out;
    const int64_t now = platform().Ticks();
    // Stops at the first chunk not yet due, so chunks arrive in queueing order.
    while (!pending_.empty() && pending_.front().At <= now) {
        out += pending_.front().Bytes;
        pending_.pop_front();
    }
    return out;
}

void TestSerialPort::ClearInput()
{
    Log->push_back("clear");
    // Replies due later survive the clear.
    const int64_t now = platform().Ticks();
    while (!pending_.empty() && pending_.front().At <= now)
        pending_.pop_front();
}

void TestSerialPort::Close()
{
    if (open_)
        Log->push_back("close");
    open_ = false;
}
