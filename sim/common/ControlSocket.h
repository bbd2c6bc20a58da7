#pragma once
// The Unix-domain sockets of the simulators' control channels: one line in,
// one answer out per connection, for this user only.
#include <string>

namespace sim {

// Listens on <folder>/<name>.sock. The folder must be this user's and
// writable by nobody else; the socket is made readable and writable by the
// owner only. Returns the listening descriptor, or -1 with the reason.
int ListenOnControlSocket(const std::string& folder, const std::string& name, std::string& path, std::string& why);

// Takes the next connection's line; false when the connection is not this
// user's or the socket failed. The connection stays open for Answer.
bool TakeControlLine(int listening, int& connection, std::string& line);
// Sends the answer and closes the connection.
void AnswerControlLine(int connection, const std::string& answer);

} // namespace sim
