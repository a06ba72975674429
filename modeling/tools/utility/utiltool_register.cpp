// The utility tools behind the tool codes of profiletool_Dispatch.
#include "modeling/tools/profiles/profile_frame.h"
#include "modeling/tools/utility/utiltools.h"

namespace {

// One table serves both functions below, so registering and unregistering cover the same codes.
constexpr struct {
    int16_t code;
    ProfileToolEntry entry;
} kTools[] = {
    {PROFTOOL_RIB, ribtool_Run},
    {PROFTOOL_LIP, liptool_Run},
    {PROFTOOL_THICKEN, thickentool_Run},
    {PROFTOOL_LOFT, lofttool_Run},
};

}  // namespace

void utiltool_RegisterTools() {
    for (const auto& t : kTools)
        profiletool_SetTool(t.code, t.entry);
}

// Puts a null entry behind each code, so the dispatcher no longer holds these run functions.
void utiltool_UnregisterTools() {
    for (const auto& t : kTools)
        profiletool_SetTool(t.code, nullptr);
}
