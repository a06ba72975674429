// What the dimension tools' cases share (see dim_tools_support.h).
#include "tests/tools/dimensions/dim_tools_support.h"

#include <fstream>
#include <stdexcept>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/tools/dimensions/dim_defaults.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/undo/undolist.h"

namespace torvex::test {

// Backs the dimension tests with a dimension and a beep port that record what happens to them,
// plus fixture helpers for the document unit, the preferences file and the model. Update notes the
// links, the propagation flag and the unit before it may throw, so the notes survive a failed
// regeneration. The base fixture comes up first and goes down last, with the display provider put
// back in between.
int ProbeDim::Update() {
    ++updates;
    linksDuringUpdate = LinkHead() != nullptr;
    propagationDuringUpdate = globals == nullptr || globals->LinkUpdateEnabled != 0;
    documentUnitDuringUpdate = UNIT_GetDocumentUnit();
    if (failUpdate)
        throw std::runtime_error("the regeneration failed");
    return 1;
}

// The port in force is remembered before this one replaces it, so nested counters must end in
// reverse order.
BeepCount::BeepCount() : previous_(&beep_Port()) {
    beep_SetPort(this);
}

BeepCount::~BeepCount() {
    beep_SetPort(previous_);
}

void DimToolsTest::SetUp() {
    DrawingSessionTest::SetUp();
    if (HasFatalFailure())
        return;
    programPrefs_ = TXT_GetDisplayPrefsProvider();
    ASSERT_NE(gMainMenuBar, nullptr);
}

void DimToolsTest::TearDown() {
    // A SetUp that stopped early leaves programPrefs_ empty; the flag keeps it from being
    // installed.
    if (unitSet_)
        TXT_SetDisplayPrefsProvider(programPrefs_);
    DrawingSessionTest::TearDown();
}

void DimToolsTest::SetDocumentUnit(int16_t unit) {
    // Only the first call saves the provider; a second would otherwise save the first call's
    // lambda as the program's own.
    if (!unitSet_)
        programPrefs_ = TXT_GetDisplayPrefsProvider();
    unitSet_ = true;
    TXT_DisplayPrefs prefs = TXT_GetDisplayPrefs();
    prefs.UnitType = unit;
    // The lambda holds a copy, so the other preferences stay as they were at this call.
    TXT_SetDisplayPrefsProvider([prefs] { return prefs; });
}

std::map<std::string, std::string> DimToolsTest::DefaultDimSection() const {
    // Pending changes must reach the disk before the file is read as text.
    IniFile_FlushAll();
    std::map<std::string, std::string> keys;
    std::ifstream in(dimtool_PreferencesPath());
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '[') {
            inside = line == "[DefaultDim]";
            continue;
        }
        // The split is at the first '=': "a=b=c" gives key "a" and value "b=c". A repeated key
        // keeps its last value.
        const std::size_t eq = line.find('=');
        if (inside && eq != std::string::npos)
            keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}

void DimToolsTest::WritePreferences(const std::vector<std::string>& lines) const {
    IniFile_FlushAll();
    {
        // The inner scope closes the stream, so the lines are on disk when the method returns.
        std::ofstream out(dimtool_PreferencesPath(), std::ios::trunc);
        for (const std::string& line : lines)
            out << line << "\n";
    }
}

void DimToolsTest::AddEntity(EntData* entity, bool selected) {
    ASSERT_TRUE(ModelList->Append(entity));
    if (selected)
        selection_Port().SetEntitySelected(*entity, true);
}

int DimToolsTest::UndoCount() const {
    // -1 tells a missing undo list from an empty one, which counts 0.
    return undo_GetCurrent() != nullptr ? undo_GetCurrent()->CountUndo() : -1;
}

bool DimToolsTest::Checked(int16_t menu, int16_t item) {
    kelMenuItem* row = gMainMenuBar->GetMenu()->FindItem(kel_CommandId(menu, item));
    return row != nullptr && row->IsChecked();
}

void DimToolsTest::DeselectAll() {
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        selection_Port().SetEntitySelected(*e->GetEntity(), false);
}

}  // namespace torvex::test
