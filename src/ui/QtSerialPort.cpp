#include "ui/QtSerialPort.h"

#include "instruments/SerialLink.h"

#include <QFileInfo>
#include <QSerialPortInfo>

#include <poll.h>

#include <cstdlib>

namespace {

// The descriptor's device has gone: it reports a hang-up, or is no descriptor.
bool HungUp(int handle)
{
    pollfd fd{handle, POLLIN, 0};
    return poll(&fd, 1, 0) > 0 && (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

} // namespace

QtSerialPort::QtSerialPort()
{
    watch_.setInterval(250);
    QObject::connect(&watch_, &QTimer::timeout, &watch_, [this] { Watch(); });
}

void QtSerialPort::Watch()
{
    if (!Lost())
        return;
    // Nothing was using the port, so nothing else would end the connection
    // until the next click: it ends as a driver's finding ends it.
    unsaid_ = true;
    SerialLinkMayHaveEnded();
}

std::vector<std::string> QtSerialPort::PortNames()
{
    std::vector<std::string> names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names.push_back(info.systemLocation().toStdString());
    if (const char* extra = std::getenv("VANTOREL_SERIAL_PORTS"))
        for (const QString& name : QString::fromLocal8Bit(extra).split(':', Qt::SkipEmptyParts))
            names.push_back(name.toStdString());
    return names;
}

bool QtSerialPort::Open(int64_t index, int32_t baud)
{
    Close();
    lost_ = false;
    const std::vector<std::string> names = PortNames();
    if (index < 0 || index >= static_cast<int64_t>(names.size()))
        return false;
    path_ = QString::fromStdString(names[static_cast<std::size_t>(index)]);
    port_.setPortName(path_);
    port_.setBaudRate(baud);
    opened_ = port_.open(QIODevice::ReadWrite);
    if (opened_)
        watch_.start();
    return opened_;
}

void QtSerialPort::Write(const std::string& bytes)
{
    if (!port_.isOpen())
        return;
    port_.write(bytes.data(), static_cast<qint64>(bytes.size()));
    // Nothing else drives the port while a wait runs.
    while (port_.bytesToWrite() > 0 && port_.waitForBytesWritten(100)) {
    }
}

std::string QtSerialPort::ReadAvailable()
{
    if (!port_.isOpen())
        return {};
    port_.waitForReadyRead(5);
    const QByteArray data = port_.readAll();
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

void QtSerialPort::ClearInput()
{
    if (!port_.isOpen())
        return;
    port_.clear(QSerialPort::Input);
    port_.readAll();
}

void QtSerialPort::Close()
{
    watch_.stop();
    if (port_.isOpen())
        port_.close();
    lost_ = false;
    unsaid_ = false;
    opened_ = false;
}

bool QtSerialPort::Lost() const
{
    if (lost_ || !opened_)
        return lost_;
    if (!port_.isOpen()) {
        lost_ = true; // closed under us
        return true;
    }
    bool gone = false;
    switch (port_.error()) {
    case QSerialPort::ResourceError:
    case QSerialPort::PermissionError:
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError: gone = true; break;
    default:
        // An unplugged adapter takes its device node with it; plugged in
        // again, the name may lead to the new device while ours stays hung up.
        gone = (path_.startsWith('/') && !QFileInfo::exists(path_)) || HungUp(port_.handle());
        break;
    }
    if (gone)
        LetGo();
    return lost_;
}

void QtSerialPort::LetGo() const
{
    lost_ = true;
    watch_.stop();
    port_.close();
}
