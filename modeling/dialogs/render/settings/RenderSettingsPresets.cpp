// The presets row of the render settings window: choosing, saving, renaming
// and deleting the named presets of "RenderPresets.ini".
#include "modeling/base/iniutils.h"
#include "modeling/dialogs/render/settings/RenderPresetName.h"
#include "modeling/dialogs/render/settings/RenderSettings.h"
#include "modeling/ui/controls/dropdown.h"

namespace {

constexpr const char* kDefaultPreset = "Default";

// The cast gives null both when the control is missing and when it is of another type, so each
// caller tests the result before using it.
kelDropDownControl* PresetList(kelDialog* dialog) {
    return dynamic_cast<kelDropDownControl*>(dialog->FindControl(RENSET_PRESETS));
}

}  // namespace

// An empty string stands for a missing list, a failed query or no selected row alike. SavePresetAs
// takes it as nothing to save.
std::string kelRenSettingsDlgC::SelectedPreset() {
    char text[RENDERPRESET_NAME_MAX + 1] = {};
    kelDropDownControl* list = PresetList(this);
    int32_t row = -1;
    if (list == nullptr || !list->GetCurSel(&row, text, sizeof text) || row < 0)
        return std::string();
    return text;
}

void kelRenSettingsDlgC::SelectPreset(const std::string& name) {
    // A name that is not in the list clears the selection, so the row of an earlier preset does
    // not stay highlighted.
    if (kelDropDownControl* list = PresetList(this))
        if (!list->SelectString(name.c_str()))
            list->SetCurSel(-1);
}

// Only the name and the selected row change here: the edited values stay in record_, and nothing
// is written to the file yet.
void kelRenSettingsDlgC::SwitchToCustomPreset() {
    presetName_ = rensettings_CustomPresetName();
    SelectPreset(presetName_);
}

void kelRenSettingsDlgC::RefillPresetList(const std::string& select) {
    if (kelDropDownControl* list = PresetList(this))
        list->ResetContent();
    // FillPresetList appends, so the old rows have to go first, and the selection comes last
    // because it needs the new rows.
    FillPresetList();
    SelectPreset(select);
}

void kelRenSettingsDlgC::UpdatePresetButtons() {
    const std::string selected = SelectedPreset();
    const bool isDefault = selected == kDefaultPreset;
    const bool isCustom = selected == rensettings_CustomPresetName();
    EnableItem(RENSET_SAVE, !isDefault);
    EnableItem(RENSET_RENAME, !isDefault && !isCustom);
    EnableItem(RENSET_DELETE, !isDefault && !isCustom);
}

void kelRenSettingsDlgC::PresetChosen() {
    const std::string chosen = SelectedPreset();
    const std::string custom = rensettings_CustomPresetName();
    // presetName_ still names the preset being left, which is how the custom values are
    // recognised. They have to be written before ReadPreset overwrites record_.
    if (chosen != custom) {
        // The custom values not yet saved stay in the file.
        if (presetName_ == custom)
            WritePreset(custom);
        ReadPreset(chosen);
        UpdateControls();
        // Assigned after UpdateControls, so the chosen name stands even if filling the controls
        // set another one; the closing SelectPreset then brings the list into line.
        presetName_ = chosen;
    } else {
        presetName_ = custom;
        ReadPreset(custom);
        UpdateControls();
    }
    SelectPreset(presetName_);
}

void kelRenSettingsDlgC::SavePresetAs() {
    kelSaveRenderPresetDlgC prompt(0, DLG_MODAL);
    const std::string selected = SelectedPreset();
    if (selected.empty())
        return;
    if (selected != rensettings_CustomPresetName())
        prompt.SetProposedName(selected);
    if (prompt.DoModal() != 1)
        return;
    const std::string name = prompt.TypedName();
    // The section is written before the refill, because the list takes its names from the file.
    WritePreset(name);
    RefillPresetList(name);
    presetName_ = name;
}

void kelRenSettingsDlgC::DeletePreset() {
    const std::string custom = rensettings_CustomPresetName();
    if (presetName_ == custom)
        return;
    IniFile ini(renderpreset_FilePath(), true);
    ini.DeleteSection(presetName_.c_str());
    RefillPresetList(custom);
    // ReadPreset leaves the model switches alone, so it is this call that turns them off; the
    // custom preset's values are then read over the factory ones.
    LoadFactoryDefaults();
    presetName_ = custom;
    SelectPreset(custom);
    ReadPreset(custom);
    UpdateControls();
}

void kelRenSettingsDlgC::RenamePreset() {
    kelSaveRenderPresetDlgC prompt(0, DLG_MODAL);
    if (presetName_ == rensettings_CustomPresetName())
        return;
    const std::string old = presetName_;
    prompt.SetProposedName(old);
    // The handle keeps the file's document while its section is away.
    IniFile ini(renderpreset_FilePath(), true);
    // Once the section is deleted, record_ holds the only copy of its values. Renaming "Day" to
    // "Night" reads Day, deletes it and writes Night; a cancelled prompt writes Day back.
    ReadPreset(old);
    ini.DeleteSection(old.c_str());
    if (prompt.DoModal() == 1) {
        const std::string name = prompt.TypedName();
        WritePreset(name);
        RefillPresetList(name);
        presetName_ = name;
    } else {
        WritePreset(old);
        RefillPresetList(old);
    }
}
