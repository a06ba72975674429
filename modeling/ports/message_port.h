// The message-box port: how any layer shows the user a message or asks a
// yes-or-no question. The dialog toolkit's message box answers it in the
// program; the stand-in shows nothing and answers 0.
#pragma once

#include <string>

class MessagePort {
  public:
    virtual ~MessagePort() = default;

    // kelDialog::MessageBox (kind, text, caption): kind 1 a message with OK,
    // kind 2 a yes-or-no question. Non-zero when the box was shown and, for a
    // question, answered yes.
    virtual int MessageBox(int /*kind*/, const std::string& /*text*/, const std::string& /*caption*/) {
        return 0;
    }
};

MessagePort& message_Port();
void message_SetPort(MessagePort* port);
bool message_PortInstalled();
