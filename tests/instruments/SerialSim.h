#pragma once
// Links a simulated instrument to the drivers through a test link on the
// recording platform's manual clock.
#include "InstrumentSimulator.h"
#include "testing/RecordingPlatform.h"
#include "testing/TestSerialPort.h"

#include <memory>

// Queues a test link that answers as `sim` does; returns it (owned by the
// platform until a driver takes it, then by the driver).
inline TestSerialPort* AttachSimulator(RecordingPlatform& rec, InstrumentSimulator& sim)
{
    auto port = std::make_unique<TestSerialPort>();
    port->OnWrite = [&sim](TestSerialPort& p, const std::string& bytes) {
        int64_t at = 0;
        for (const auto& chunk : sim.Receive(bytes)) {
            at += chunk.Delay;
            p.Reply(chunk.Bytes, at);
        }
    };
    TestSerialPort* raw = port.get();
    rec.SerialPortsToHand.push_back(std::move(port));
    return raw;
}

// Sends a control line's unasked output into the link.
inline void Press(InstrumentSimulator& sim, TestSerialPort& port, const std::string& line)
{
    int64_t at = 0;
    for (const auto& chunk : sim.Control(line)) {
        at += chunk.Delay;
        port.Reply(chunk.Bytes, at);
    }
}
