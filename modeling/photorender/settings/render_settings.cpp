// The program's render settings record (see render_settings.h).
#include "modeling/photorender/settings/render_settings.h"

#include <memory>

#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"

namespace {

constexpr uint32_t kCustomPresetText = 5739;

std::unique_ptr<RenderSettingsRecord> g_record;

}  // namespace

std::string rensettings_CustomPresetName() {
    return IString_Text(kCustomPresetText);
}

RenderSettingsRecord* rensettings_Record() {
    return g_record.get();
}

void rensettings_Load() {
    auto record = std::make_unique<RenderSettingsRecord>();
    IniFile ini(renderpreset_FilePath(), false);
    ReadPreset(ini, rensettings_CustomPresetName().c_str(), &record->values);
    // The new record is filled before it replaces the old one, which is destroyed here; a pointer
    // taken earlier from rensettings_Record dangles after a second load, and the three switches go
    // back to 0.
    g_record = std::move(record);
}

void rensettings_Free() {
    g_record.reset();
}
