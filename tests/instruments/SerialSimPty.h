#pragma once
// serialsim on a pseudo-terminal, reached through the application's own serial
// ports and clock, both running `scale` times faster; dialogs are recorded.
// Test programs that use it define SERIALSIM_PATH.
#include "testing/RecordingPlatform.h"
#include "common/SerialTransport.h"
#include "ui/QtPlatform.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// The ports a platform made that are still there, shared with the ports so
// either may go first.
using LivePorts = std::shared_ptr<std::vector<const SerialTransport*>>;

// A serial port that counts the writes and reads through it, so a test can
// wait for a command to have gone out or for the port to have been polled.
class CountingPort : public SerialTransport {
public:
    CountingPort(std::unique_ptr<SerialTransport> port, std::atomic<int>& writes, std::atomic<int>& reads,
                 LivePorts live)
        : port_(std::move(port)), writes_(writes), reads_(reads), live_(std::move(live))
    {
        live_->push_back(this);
    }
    ~CountingPort() override { std::erase(*live_, this); }
    CountingPort(const CountingPort&) = delete;
    CountingPort& operator=(const CountingPort&) = delete;
    bool Open(int64_t index, int32_t baud) override { return port_->Open(index, baud); }
    bool IsOpen() const override { return port_->IsOpen(); }
    void Write(const std::string& bytes) override
    {
        port_->Write(bytes);
        ++writes_;
    }
    std::string ReadAvailable() override
    {
        ++reads_;
        return port_->ReadAvailable();
    }
    void ClearInput() override { port_->ClearInput(); }
    void Close() override { port_->Close(); }
    bool Lost() const override { return port_->Lost(); }
    bool LossUnsaid() const override { return port_->LossUnsaid(); }
    void NoteLossSaid() override { port_->NoteLossSaid(); }

private:
    std::unique_ptr<SerialTransport> port_;
    std::atomic<int>& writes_;
    std::atomic<int>& reads_;
    LivePorts live_;
};

// The desktop's serial ports and clock; every dialog recorded as the tests'
// platform does. Writes and Reads count those of every port it made.
class PtyPlatform : public RecordingPlatform {
public:
    std::vector<std::string> SerialPortNames() override { return qt.SerialPortNames(); }
    std::unique_ptr<SerialTransport> NewSerialPort() override
    {
        return std::make_unique<CountingPort>(qt.NewSerialPort(), Writes, Reads, live_);
    }
    // An open port whose device has gone.
    bool APortIsLost() const
    {
        for (const SerialTransport* p : *live_)
            if (p->IsOpen() && p->Lost())
                return true;
        return false;
    }
    std::atomic<int> Writes{0};
    std::atomic<int> Reads{0};
    int64_t Ticks() override { return qt.Ticks(); }
    void WaitTicks(int64_t ticks) override
    {
        TicksWaited += std::max<int64_t>(ticks, 0);
        qt.WaitTicks(ticks);
    }
    // The ticks every wait so far asked for: what the application waited,
    // counted however long a loaded machine made each wait.
    std::atomic<int64_t> TicksWaited{0};

    QtPlatform qt; // takes the clock scale when made

private:
    LivePorts live_ = std::make_shared<std::vector<const SerialTransport*>>();
};

class SerialSimProcess {
public:
    // Starts `serialsim <instrument>` ("photoresearch", "spectrolino",
    // "coloreye"); its port comes last in the platform's list. Make the
    // platform after this, so that it takes the clock scale. With `link`, the
    // port listed is that symbolic link, which follows the device across a
    // replug as a udev name does.
    void Start(const char* instrument, int scale, const std::string& link = {})
    {
        setenv("VANTOREL_CLOCK_SCALE", std::to_string(scale).c_str(), 1);
        process.setProgram(SERIALSIM_PATH);
        QStringList arguments{instrument};
        if (!link.empty())
            arguments << "--link" << QString::fromStdString(link);
        process.setArguments(arguments);
        process.start();
        ASSERT_TRUE(process.waitForStarted(5000));
        ASSERT_TRUE(process.waitForReadyRead(5000));
        const QByteArray device = process.readLine().trimmed();
        setenv("VANTOREL_SERIAL_PORTS", link.empty() ? device.constData() : link.c_str(), 1);
    }
    // One control line (see InstrumentSimulator::Control, and serialsim's
    // unplug and replug); returns the answer ("ok", "ok <device>" after a
    // replug, or "error: ...") once the simulator has taken it in.
    std::string Control(const std::string& line)
    {
        process.write(QByteArray::fromStdString(line) + "\n");
        process.waitForBytesWritten(1000);
        while (!process.canReadLine())
            if (!process.waitForReadyRead(5000)) {
                ADD_FAILURE() << "serialsim did not take \"" << line << "\"";
                return {};
            }
        return process.readLine().trimmed().toStdString();
    }
    // Ends the simulator; the application's serial links should be closed first.
    void Quit()
    {
        if (process.state() != QProcess::NotRunning) {
            process.write("quit\n");
            process.waitForFinished(2000);
        }
        unsetenv("VANTOREL_CLOCK_SCALE");
        unsetenv("VANTOREL_SERIAL_PORTS");
    }

    QProcess process;
};
