#pragma once
// One serial link as the instrument drivers see it: open a port of the
// system's list by index, write, take what has arrived, close. The Qt layer
// implements it over QSerialPort; tests use TestSerialPort.
#include <cstdint>
#include <string>

class SerialTransport {
public:
    virtual ~SerialTransport() = default;

    // Opens the port at `index` of the platform's serial port list at the
    // given speed (8 data bits, no parity, one stop bit, no handshake).
    // False when the index is out of range or the port cannot be opened.
    virtual bool Open(int64_t index, int32_t baud) = 0;
    virtual bool IsOpen() const = 0;
    // Writes the bytes and returns once they have been transmitted.
    virtual void Write(const std::string& bytes) = 0;
    // Takes in what has arrived and returns it; empty when nothing has.
    virtual std::string ReadAvailable() = 0;
    // Discards what has arrived and not been read.
    virtual void ClearInput() = 0;
    virtual void Close() = 0;
    // The device went away while open (unplugged, or the system refused it
    // further access); it will not answer again.
    virtual bool Lost() const { return false; }
    // The port found its device gone by itself, with no command under way:
    // no caller has been refused for it yet, so nobody has been told. Cleared
    // by NoteLossSaid, Open and Close.
    virtual bool LossUnsaid() const { return false; }
    // A caller was refused for the loss and says so.
    virtual void NoteLossSaid() {}
};
