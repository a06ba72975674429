// The program's words for kernel failures: every error number of the kernel
// (platform/kernel/bodies/faults.h) has a text of the string table that says what went
// wrong and what to try, and a failure without an error number is told by its
// code. The kernel's own message is the developer's text; it goes to the log.
#pragma once

#include <cstdint>
#include <string>

#include "platform/kernel/bodies/core.h"

// The string id of an error number's text; 0 for none.
uint32_t GEI_FaultTextId(tvk::Fault fault);
// The string id of the text of a failure that has no error number of its own, by its code.
uint32_t GEI_CodeTextId(tvk::Code code);
// The words the user reads for a failed outcome: the message itself when it is the
// user's words already (Fault::userMessage).
std::string GEI_KernelMessage(const tvk::Outcome& outcome);

// A failure of the program's own whose text is the user's words (a refusal of the
// kernel interface), reported as it stands.
tvk::Outcome GEI_Refusal(tvk::Code code, std::string text);
// The same with the text of a string id (its English text when the table has none).
tvk::Outcome GEI_TextRefusal(tvk::Code code, uint32_t textId, const char* fallback);
