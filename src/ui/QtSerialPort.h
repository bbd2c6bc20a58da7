#pragma once
// The serial link over QSerialPort. The platform's waits run no socket
// notifiers, so the port pulls arrived bytes itself on each read.
#include "common/SerialTransport.h"

#include <QSerialPort>
#include <QTimer>

#include <string>
#include <vector>

class QtSerialPort : public SerialTransport {
public:
    // The system's serial ports, then the devices named in VANTOREL_SERIAL_PORTS
    // (separated by ":"), which the system list does not show (pseudo-terminals).
    static std::vector<std::string> PortNames();

    bool Open(int64_t index, int32_t baud) override;
    bool IsOpen() const override { return port_.isOpen(); }
    void Write(const std::string& bytes) override;
    std::string ReadAvailable() override;
    void ClearInput() override;
    void Close() override;
    // Closes the port once its device is found gone: a hung-up descriptor
    // reads as always ready, and the event loop would spin on it for ever.
    bool Lost() const override;
    bool LossUnsaid() const override { return unsaid_; }
    void NoteLossSaid() override { unsaid_ = false; }

    QtSerialPort();

private:
    void LetGo() const;
    // The watch's look: a device found gone is let go and said to the link's watcher.
    void Watch();

    // Closed by a query that finds the device gone, so mutable.
    mutable QSerialPort port_;
    // While open, looks for a device gone with nobody asking.
    mutable QTimer watch_;
    QString path_; // the device opened
    // Set once the open port's device has failed or gone; cleared by Open and Close.
    mutable bool lost_ = false;
    bool opened_ = false; // open by our own call, not closed since
    bool unsaid_ = false; // found gone by the watch; nobody refused since
};
