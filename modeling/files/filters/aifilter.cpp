// The Illustrator filter: its import page and the import through the reader.
#include "modeling/files/filters/aifilter.h"

#include "modeling/base/filespecs.h"
#include "modeling/base/iniutils.h"
#include "modeling/files/filters/filter_merge.h"
#include "modeling/files/filters/filter_page.h"
#include "modeling/files/filters/pageoutput_port.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/dialog/dialog.h"

namespace {

// The index ties four things together: row i here, kKeys[i], checks_[i] and the i-th entry of the
// value arrays in the methods below. Reorder or insert in all of them at once, or an option is
// shown or stored as another one.
constexpr FilterCheckRow kChecks[3] = {
    {AI_FILTER_GROUP_ID, 8359, "Group curve segments", 156, 33, 282, 60},
    {AI_FILTER_FILLS_ID, 8360, "Create polygons from fills", 156, 66, 282, 79},
    {AI_FILTER_BEZIER_ID, 8361, "Keep Bezier curves", 156, 85, 282, 98},
};
constexpr const char* kKeys[3] = {"GroupCurveSegs", "CreatePolyFromFills", "KeepBezier"};

}  // namespace

kelAIFilterC::kelAIFilterC(kelDialog* owner, int32_t, kelCtlPage* optionPage, const char* name)
    : kelFileFilterC(owner, AI_FILTER_TYPE, name, "ai", 1, 1, 1), optionPage_(optionPage) {}

// The controls belong to the page (or the dialog) they were added to.
kelAIFilterC::~kelAIFilterC() = default;

int16_t kelAIFilterC::Import(const FileSpec* given) {
    FileSpec spec;
    if (!filter_FileToRead(given, AI_FILTER_TYPE, &spec))
        return 0;
    // The lambda holds the local spec by reference, so it has to run before Import returns.
    return filter_MergeImport(&spec, scopeFlag, [&] { return pageoutput_Port().ai_ReadFile(spec, this); });
}

// The boxes are built on the first successful call and kept; a filled checks_[0] marks that.
// LoadOptions runs at that same moment, so later calls show what OK last put into the fields and
// do not read the file again.
int16_t kelAIFilterC::ShowOptions(int16_t forImport) {
    kelFileFilterC::ShowOptions(forImport);
    if (!ImportPage())
        return 0;
    if (checks_[0] == nullptr) {
        for (int i = 0; i < 3; ++i)
            checks_[i] = filter_MakeCheckBox(ownerDialog, optionPage_, kChecks[i]);
        LoadOptions();
    }
    // The array copies the fields, so it must be filled after LoadOptions.
    const int16_t values[3] = {groupCurveSegs, createPolyFromFills, keepBezier};
    for (int i = 0; i < 3; ++i) {
        checks_[i]->SetCheck(values[i] != 0 ? 1 : 0);
        checks_[i]->Show(1);
    }
    return 1;
}

int16_t kelAIFilterC::HideOptions() {
    if (ImportPage() && checks_[0] != nullptr)
        for (kelCheckBtnControl* check : checks_)
            check->Show(0);
    return 1;
}

// Clicks stay in the boxes until OK. Without OK the fields keep their values, and the next
// ShowOptions sets the boxes back to them.
void kelAIFilterC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (!ImportPage() || event == nullptr || checks_[0] == nullptr ||
        !kel_ButtonPushed(event, controlId, FILTER_ID_OK))
        return;
    groupCurveSegs = checks_[0]->IsChecked() ? 1 : 0;
    createPolyFromFills = checks_[1]->IsChecked() ? 1 : 0;
    keepBezier = checks_[2]->IsChecked() ? 1 : 0;
}

void kelAIFilterC::SaveOptions() {
    if (!ImportPage())
        return;
    IniFile ini(OptionsFile(), true);
    const int16_t values[3] = {groupCurveSegs, createPolyFromFills, keepBezier};
    for (int i = 0; i < 3; ++i)
        ini.WriteBool(SectionName().c_str(), kKeys[i], values[i] != 0);
}

// A missing key reads as true, so a settings file without this section turns all three options on.
void kelAIFilterC::LoadOptions() {
    if (!ImportPage())
        return;
    IniFile ini(OptionsFile(), true);
    int16_t* fields[3] = {&groupCurveSegs, &createPolyFromFills, &keepBezier};
    for (int i = 0; i < 3; ++i)
        *fields[i] = ini.GetBool(SectionName().c_str(), kKeys[i], true) ? 1 : 0;
}
