#pragma once
// One serial link as the instrument drivers see it: open a port of the
// system's list by index, write, take what has arrived, close. The Qt layer
// implements it over QSerialPort; tests use TestSerialPort.
#include <atomic>
#include <cstdint>
#include <string>

class SerialTransport {
public:
    SerialTransport() = default;
    SerialTransport(const SerialTransport&) = delete;
    SerialTransport& operator=(const SerialTransport&) = delete;
    virtual ~SerialTransport() = default;

    // Tells this link from every other made in the process, gone ones too:
    // a link made later may be given a gone one's address.
    uint64_t Number() const { return number_; }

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

private:
    static uint64_t NextNumber()
    {
        static std::atomic<uint64_t> made{0};
        return ++made;
    }
    const uint64_t number_ = NextNumber();
};
