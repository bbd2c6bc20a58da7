#pragma once
// A serial link for tests: it records every write and hands out replies that
// a scripted instrument queued, each from a tick of the platform clock on, so
// tests with the manual clock run an exchange without waiting.
//
//   auto port = std::make_unique<TestSerialPort>();
//   port->OnWrite = [](TestSerialPort& p, const std::string& bytes) {
//       if (bytes == "; 0\r\n") p.Reply(": 11 0 0 0 0 5\r\n");
//   };
//   rec.SerialPortsToHand.push_back(std::move(port));
#include "common/SerialTransport.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TestSerialPort : public SerialTransport {
public:
    // What happened to the link, shared so it outlives the port: "open 2 9600",
    // "write <bytes>", "clear", "close".
    std::shared_ptr<std::vector<std::string>> Log = std::make_shared<std::vector<std::string>>();
    // Called after each write with its bytes; queue the answer with Reply.
    std::function<void(TestSerialPort&, const std::string&)> OnWrite;
    bool OpenFails = false;
    // The device is gone: Lost() reports it from now on.
    bool Unplugged = false;

    // Bytes that arrive `afterTicks` ticks from now.
    void Reply(const std::string& bytes, int64_t afterTicks = 0);
    // Everything written since the port was made, in order.
    std::string Written() const;

    bool Open(int64_t index, int32_t baud) override;
    bool IsOpen() const override { return open_; }
    void Write(const std::string& bytes) override;
    std::string ReadAvailable() override;
    void ClearInput() override;
    void Close() override;
    bool Lost() const override { return Unplugged; }

private:
    struct Chunk {
        int64_t At;
        std::string Bytes;
    };
    std::deque<Chunk> pending_;
    std::string written_;
    bool open_ = false;
};
