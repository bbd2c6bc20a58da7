#pragma once
// The serial protocol of the Photo Research spectroradiometers: the remote-mode
// link, paced commands, replies up to the ">" prompt, the identity and setup
// queries, the reading layout and the reference calibrations.
#include "common/SerialTransport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct InstrumentSession;

namespace PRxxx {

inline std::unique_ptr<SerialTransport> SerConPR;
// How its messages name the instrument.
inline constexpr const char* kInstrument = "Photo Research instrument";
inline std::string prname;
inline std::string prserial;
inline std::string prcurraccname;
inline int64_t prnacc = 0;
inline int64_t prnaper = 0;
inline std::vector<std::string> praccname;
inline std::vector<std::string> praperture;
inline std::string praperturestring;
inline int64_t prnminc = 0;
inline int64_t prnpts = 0;
inline int64_t prtype = 0;
inline bool prdoimport = false;

// Time limits of a reply, in ticks: queries, the readings and the stored
// files and measurements (a long reply at 9600 baud takes several seconds).
constexpr int64_t kQueryLimit = 10 * 60;
constexpr int64_t kReadingLimit = 120 * 60;
constexpr int64_t kStoredLimit = 30 * 60;

bool PRxxx_Connect(int64_t port);
// Writes the text one character at a time, waiting `ticks` after each.
void PRxxx_Send(const std::string& text, int64_t ticks);
void PRxxx_Echo();
void PRxxx_ClearError();
void PRxxx_Close();
// "Error: " and the text of an instrument status code, for the window to say.
std::string PRxxx_Error(int64_t code);
std::string ErrorText(int64_t code);

// One command with a reply: clears what arrived before, sends the command
// (CR added) at `ticks` per character and returns the reply from the
// command's echo to the ">" prompt. Throws SerialReplyError when it does not
// come within `limitTicks`.
std::string PRxxx_Exchange(const std::string& command, int64_t limitTicks = kQueryLimit, int64_t ticks = 10);

void PRxxx_GetAccessories();
// Appends one row (file name, number of measurements) per stored file.
void PRxxx_GetDirectory(std::vector<std::pair<std::string, std::string>>& rows);
void PRxxx_GetSerial();
void PRxxx_GetInstrName();
void PRxxx_GetSetup();
bool PRxxx_SetAperture(int64_t aperture);

// A reply to "M5" or "R5" taken apart.
struct Reading {
    int64_t Status = 0;
    int64_t Accessory = 0;   // the accessory number as sent
    int64_t Increment = 0;   // nm
    int64_t LastNm = 0;      // the reply's last wavelength, whole nm
    int64_t Points = 0;      // (LastNm - 380) / Increment + 1
    std::vector<double> Values; // Points values from 380 nm on
};
// Takes a reading apart. A non-zero status leaves the spectrum empty and is
// no failure here. False and a message when the accessory number is not one
// the instrument listed, the step is below 1 nm, the grid does not fit 380 to
// 3380 nm (or 780 nm when `upTo780`: readings divided by a reference on the
// 1 nm grid), or the reply holds no line at 380 nm or fewer lines than its grid.
bool ParseReading(const std::string& reply, Reading& reading, std::string& message, bool upTo780 = false);
// The accessory name of a reading's number, empty when the number is not one
// of the instrument's accessories.
std::string AccessoryName(int64_t number);

// Four readings of the white tile or the light box into the session's relative
// reference; false with the message to say, the reference then not defined.
bool PRxxx_Calibrate_Refl(InstrumentSession& session, std::string& message);
bool PRxxx_Calibrate_Trans(InstrumentSession& session, std::string& message);

} // namespace PRxxx
