// The profile tools behind the tool codes of profiletool_Dispatch.
#include "modeling/tools/profiles/prof_tools.h"
#include "modeling/tools/profiles/profile_frame.h"

namespace {

// Registering and unregistering both walk this table, so a row added here is installed and cleared
// without touching either function.
constexpr struct {
    int16_t code;
    ProfileToolEntry entry;
} kTools[] = {
    {PROFTOOL_LATHE, lathetool_Run}, {PROFTOOL_EXTRUDE, extrudetool_Run}, {PROFTOOL_CUTOUT, cutouttool_Run},
    {PROFTOOL_ADD, addtool_Run},     {PROFTOOL_THIN, thintool_Run},
};

}  // namespace

void proftool_RegisterTools() {
    for (const auto& t : kTools)
        profiletool_SetTool(t.code, t.entry);
}

// Writes null over each code in the table, leaving codes registered elsewhere as they are.
void proftool_UnregisterTools() {
    for (const auto& t : kTools)
        profiletool_SetTool(t.code, nullptr);
}
