// The helper's side of the local socket: one exchange per connection.
#pragma once

#include <string>

class QString;

// Connects to the server, sends the message (kPickerBlockSize bytes), reads a
// reply of exactly kPickerBlockSize bytes and closes the connection. Each step
// waits at most timeoutMs. False when any step fails or the reply has another
// size; *reply then holds nothing useful.
bool picker_Exchange(const QString& server, const std::string& message, std::string* reply, int timeoutMs);
