// Wires the message port (see program_messages.h).
#include "modeling/main/program_messages.h"

#include <string>

#include "modeling/ports/message_port.h"
#include "modeling/shell/shell_prompts.h"

namespace {

class ProgramMessagePort : public MessagePort {
  public:
    int MessageBox(int kind, const std::string& text, const std::string& caption) override {
        // Whatever non-zero answer the shell's box gives is reduced to 1, so callers can tell only
        // yes from no.
        return app_MessageBox(kind, text, caption) ? 1 : 0;
    }
};

ProgramMessagePort g_messagePort;

}  // namespace

void program_InstallMessages() {
    // The port is a static object, so the registered pointer stays valid until removal clears it.
    message_SetPort(&g_messagePort);
}

void program_RemoveMessages() {
    message_SetPort(nullptr);
}
