// The crosshatch's current pattern and its hatches (see crosshatch.h).
#include "modeling/cad_entities/hatches/crosshatch.h"

#include <memory>
#include <optional>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/hatches/hatch.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"

namespace {

// Reads a crosshatch pattern from an ini file, keeps it in one shared slot, and makes hatches that
// carry a copy of it. The slot is filled when the pattern is first asked for and holds until
// crosshatch_Reset empties it. A new hatch is appended to the model list first, then linked to its
// curves, and updated last, because its lines are made from those links.
constexpr short kCrosshatchFile = 11;  // "XHatch.ini"

// An empty slot means "not read yet". A file that yields no families still fills it, so it is not
// read again on every call.
std::optional<HatchDef>& Current() {
    static std::optional<HatchDef> current;
    return current;
}

}  // namespace

HatchDef crosshatch_ReadDefinition(const std::string& path) {
    HatchDef def;
    IniFile ini(path, false);
    def.name = ini.GetText("Pattern", "Name", "");
    if (def.name.size() > HATCH_NAME_CHARS)
        def.name.resize(HATCH_NAME_CHARS);
    def.scale = ini.GetDFLOAT("Pattern", "Scale", 1.0);
    def.rotation = ini.GetDFLOAT("Pattern", "Rotation", 0.0);
    const int count = ini.GetUShort("Pattern", "LayerCount", 0);
    int firstBad = 0;
    // Sections count from 1 and stop at 64: a LayerCount of 100 reads Layer1 to Layer64.
    for (int i = 1; i <= count && i <= 64; ++i) {
        const std::string section = "Layer" + std::to_string(i);
        HLayer l;
        const bool spec = l.SetDashSpec(ini.GetText(section.c_str(), "PatternSpec", "SOLID").c_str());
        l.OrigXOffset = ini.GetDFLOAT(section.c_str(), "OrigXOffset", 0);
        l.OrigYOffset = ini.GetDFLOAT(section.c_str(), "OrigYOffset", 0);
        l.LayerRotation = ini.GetDFLOAT(section.c_str(), "LayerRotation", 0);
        l.LayerHeight = ini.GetDFLOAT(section.c_str(), "LayerHeight", 1.0);
        l.LineCnt = ini.GetINT32(section.c_str(), "LineCnt", 1);
        l.LineSpacing = ini.GetDFLOAT(section.c_str(), "LineSpacing", 0);
        // The families kept close up: if Layer2 is rejected, Layer3 becomes layers[1].
        if (!spec || !l.IsUsable()) {
            if (firstBad == 0)
                firstBad = i;
            continue;
        }
        def.layers.push_back(l);
    }
    if (firstBad != 0)
        LOGGER_Error(
            (FILE_ShownPath(path) + ": family " + std::to_string(firstBad) + " does not parse; left out")
                .c_str(),
            __FILE__, __LINE__);
    return def;
}

// The reference points into the shared slot, so it must not be held across crosshatch_Reset.
const HatchDef& crosshatch_CurrentDefinition() {
    if (!Current())
        Current() = crosshatch_ReadDefinition(FILE_GetFilePath(FOLDERID_ENVIRON, kCrosshatchFile));
    return *Current();
}

void crosshatch_Reset() {
    Current().reset();
}

HatchClass* crosshatch_NewHatch(const std::vector<EntData*>& curves, uint8_t subType, double scale) {
    if (curves.empty() || ModelList == nullptr)
        return nullptr;
    auto hatch = std::make_unique<HatchClass>(&crosshatch_CurrentDefinition());
    // A pattern without families would fill nothing: a cut region then shows the
    // standard section lines, one family at 45 degrees.
    if (hatch->LayerCount() == 0) {
        HLayer family;
        family.LayerRotation = 45.0;
        family.LayerHeight = 0.125;
        hatch->AddLayer(family);
    }
    hatch->SetSubType(subType);
    // Raw: the caller's scale replaces the pattern's own and is not divided by the line-width
    // scale.
    hatch->SetScale(scale, true);
    // If the list refuses the hatch, the unique_ptr still owns it and frees it.
    if (!ModelList->Append(hatch.get()))
        return nullptr;
    HatchClass* made = hatch.release();
    for (EntData* c : curves)
        if (c != nullptr)
            link_Add(c, made, LINK_HATCH, 0, 2);
    made->Update();
    return made;
}
