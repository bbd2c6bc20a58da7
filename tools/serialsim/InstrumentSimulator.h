#pragma once
// A stand-in for the three serial instruments, answering from their wire
// formats: what the application writes goes in, timed reply chunks come out.
// The unit tests drive it through a test link; serialsim puts it on a
// pseudo-terminal.
#include <cstdint>
#include <string>
#include <vector>

class InstrumentSimulator {
public:
    enum class Kind { PhotoResearch, Spectrolino, ColorEyeXTH };
    // A reply chunk, sent `Delay` ticks (1/60 s) after the previous one.
    struct Chunk {
        int64_t Delay;
        std::string Bytes;
    };

    explicit InstrumentSimulator(Kind kind) : kind_(kind) {}

    // Bytes from the application; returns what the instrument sends back.
    std::vector<Chunk> Receive(const std::string& bytes);
    // One control line; returns what the instrument sends unasked:
    //   button                  the instrument's button is pressed
    //   target <value>          the level of what is measured
    //   accessory <name>        Photo Research accessory in use (MS-75, CR-70, MS-2.5X)
    //   light <name>            the source in front of a CR accessory (A, D65, LED)
    //   filter <code>           Spectrolino filter code
    //   increment <nm> / end <nm>  Photo Research grid
    //   status <code>           Photo Research reading status
    //   stored <name> <count> <accessory>  a Photo Research measurement file
    //                           (added, or replaced when the name is stored)
    //   misbehave <how>         none, never (no reply end), split (one byte a
    //                           tick), error, range (counts and indices out of
    //                           range), garbled (a line that is no data),
    //                           cut (every reply short of its last byte,
    //                           the ColorEye XTH's ">")
    // A line it does not know, or a value it cannot take, changes nothing and
    // leaves its reason in `error` ("" when the line was taken).
    std::vector<Chunk> Control(const std::string& line, std::string* error = nullptr);

    // The light sources a CR accessory sees, relative to 1 at 560 nm: CIE
    // illuminant A, CIE D65 and a phosphor white LED. NaN for another name.
    static double LightSource(const std::string& name, double nm);
    // The Spectrolino's answer code for a reading refused before its white
    // calibration.
    static constexpr int64_t kNotCalibrated = 16;

    // Spectrolino state that the commands change.
    std::string Mode = "reflective";
    std::string Illuminant = "D65";
    bool WhiteMeasured = false;
    bool DarkMeasured = false;
    int64_t Filter = 1;
    // Photo Research state.
    std::string Accessory = "MS-75";
    std::string Light = "A";
    std::vector<std::string> Apertures = {"1 deg", "1/4 deg"};
    int64_t Increment = 5;
    int64_t End = 780;
    int64_t Status = -8;
    std::string Misbehave = "none";
    double Target = 0.5;
    // Photo Research measurement files: name, number of measurements, and
    // the accessory they were taken with.
    struct StoredFile {
        std::string Name;
        int64_t Count;
        std::string Accessory;
    };
    std::vector<StoredFile> Stored = {{"RUN1", 2, "MS-75"}, {"RUN2", 1, "CR-70"}};

private:
    std::vector<Chunk> Answer(int64_t delay, const std::string& bytes);
    std::vector<Chunk> PhotoResearch(const std::string& command);
    std::vector<Chunk> Spectrolino(const std::string& command);
    std::vector<Chunk> ColorEye(const std::string& command);
    std::string PRReading(const std::string& accessory);
    const StoredFile* FindStored(const std::string& name) const;
    std::string XTHReply(int64_t condition);

    Kind kind_;
    std::string input_;
    bool remote_ = false;
    bool available_ = false;
    int64_t armed_ = 0;
    int64_t readingNumber_ = 0;
};
