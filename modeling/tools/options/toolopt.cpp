// The remembered tool options (see toolopt.h).
#include "modeling/tools/options/toolopt.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"

// Holds the remembered tool options as plain globals and binds them to table rows that give a key,
// a storage width, a default and a range. Loading, saving, resetting and looking up by key all
// walk that one table, so none of them names an option itself. Values travel as double: Read
// widens a variable, Held repairs a number from the file and Store narrows it back. The initial
// values below stand until toolopt_Load or toolopt_SetDefaults runs, and they repeat the table's
// defaults, so a new default has to be entered in both places.
int16_t gPolySmartType = 1;
// The double options are not truncated on load: 2.5 in the file lies within 1..5 and is kept as
// 2.5, where an integer option would become 2.
double SlopeMethod = 1.0;
double projectOption = 4.0;
uint8_t LastRotateOption = 1;
int16_t gRotateAxis = 1;
double gMirrorMode = 1.0;
int16_t linearArrayType = 0;
int16_t polarDuplicateType = 0;
int16_t cylinDuplicateType = 0;
double AlignMethod = 1.0;
int16_t gPlaneOption = 1;
uint8_t gLastStyleSelect = 1;
uint8_t gLastTermSelect = 1;
uint8_t LastProjectImprintSelect = 1;
double SurfaceMethod = 1.0;
int16_t gKnotOption = 1;
int16_t gTrimSweepOption = 1;
uint8_t LastExtrudeSelect = 2;
// A separate option from gLastStyleSelect above, with its own key and row; setting one does not
// touch the other.
uint8_t LastStyleSelect = 1;
uint8_t LastTermSelect = 1;
uint8_t gProtrudeType = 1;
int16_t gConstFilletType = 0;
int16_t gVarFilletType = 0;
// This option and gChamferType accept the whole 16-bit span, 0..65535, so the range check on load
// turns away only what the type could not hold.
uint16_t gFilletType = 0;
int16_t gConstChamferType = 0;
int16_t gVarChamferType = 0;
uint16_t gChamferType = 0;
int16_t gHoleThruType = 0;
int16_t gHoleDirType = 0;
uint8_t LastRibSelect = 3;
uint8_t LastMoveSelect = 2;
double gCMeshOption = 1.0;
// The point tools use this variable under the name point_LastSelect, which is a reference to it,
// so whatever their option buttons choose is what toolopt_Save writes.
uint8_t LastPointSelect = 0;
uint8_t LastPolygonSelect = 1;
uint8_t LastSketchSelect = 0;
uint8_t LastHorzOption = 0;
int16_t LastVertOption = 0;
int16_t LastOrdOption = 0;
int16_t LastBalloonOption = 0;
uint8_t LastGDTSelect = 0;
uint8_t LastOffsetSelect = 0;
int32_t gCopyType = 0;
uint8_t LastSkinSelect = 0;
uint8_t LastREVSelect = 0;
uint8_t LastBooleanSelect = 1;
uint8_t LastSphereSelect = 0;
uint8_t LastBlockSelect = 2;
uint8_t LastCylinderSelect = 1;
uint8_t LastConeSelect = 2;
uint8_t LastTorusSelect = 1;
uint8_t LastPrismSelect = 2;
uint8_t LastPyramidSelect = 2;
uint8_t LastEllipsoidSelect = 0;
uint8_t gLastSkinSelect = 0;
uint8_t gLastFilletSelect = 0;
uint8_t gLastChamferSelect = 0;
uint8_t LastHoleSelect = 2;
uint8_t LastBendSelect = 0;
uint8_t LastExtendSelect = 0;
uint8_t LastLipSelect = 0;
uint8_t LastDeformSelect = 1;
uint8_t LastSectionSelect = 0;
int16_t gKeepCore = 0;
uint8_t gLightCreateSolid = 0;
int16_t LastTwistSelected = 1;
int16_t LastStretchSelected = 2;
int16_t gHoleOptType = 1;
int16_t gImprintOpt = 0;
int16_t gHoleLocType = 0;
int16_t gBossDirType = 0;

namespace {

using W = ToolOptionWidth;

// A row of the table with the variable it stands for.
struct Option {
    // This part is what toolopt_Table hands out; the pointer below stays private to this file.
    ToolOptionInfo info;
    // The real type of the variable has to match info.width, because Read and Store cast this
    // pointer by the width alone and the compiler cannot check the pair. A double listed as S16
    // would have only two of its bytes read and written.
    void* variable;
};

// Ranges: a 1-based choice list of n items holds 1..n, a 0-based one 0..n-1,
// a row of k method buttons 0..k-1, a check 0..1; packed codes span their
// width. An option read by two lists takes the larger one.
const std::array<Option, TOOLOPT_COUNT>& Options() {
    // The number of rows has to equal TOOLOPT_COUNT. A surplus row does not compile, but a missing
    // one does: the array then ends in a row with a null key and a null variable, which the loops
    // below would use.
    static const std::array<Option, TOOLOPT_COUNT> table = {{
        {{"gPolySmartType", W::S16, 1, 1, 2}, &gPolySmartType},
        {{"SlopeMethod", W::Double, 1, 1, 5}, &SlopeMethod},
        {{"projectOption", W::Double, 4, 1, 5}, &projectOption},
        {{"LastRotateOption", W::U8, 1, 0, 1}, &LastRotateOption},
        {{"gRotateAxis", W::S16, 1, 1, 5}, &gRotateAxis},
        {{"gMirrorMode", W::Double, 1, 1, 5}, &gMirrorMode},
        {{"linearArrayType", W::S16, 0, 0, 4}, &linearArrayType},
        {{"polarDuplicateType", W::S16, 0, 0, 5}, &polarDuplicateType},
        {{"cylinDuplicateType", W::S16, 0, 0, 5}, &cylinDuplicateType},
        {{"AlignMethod", W::Double, 1, 1, 9}, &AlignMethod},
        {{"gPlaneOption", W::S16, 1, 1, 6}, &gPlaneOption},
        {{"gLastStyleSelect", W::U8, 1, 1, 3}, &gLastStyleSelect},
        {{"gLastTermSelect", W::U8, 1, 1, 3}, &gLastTermSelect},
        {{"LastProjectImprintSelect", W::U8, 1, 1, 3}, &LastProjectImprintSelect},
        {{"SurfaceMethod", W::Double, 1, 1, 2}, &SurfaceMethod},
        {{"gKnotOption", W::S16, 1, 1, 2}, &gKnotOption},
        {{"gTrimSweepOption", W::S16, 1, 0, 2}, &gTrimSweepOption},
        {{"LastExtrudeSelect", W::U8, 2, 1, 5}, &LastExtrudeSelect},
        {{"LastStyleSelect", W::U8, 1, 1, 3}, &LastStyleSelect},
        {{"LastTermSelect", W::U8, 1, 1, 3}, &LastTermSelect},
        {{"gProtrudeType", W::U8, 1, 1, 2}, &gProtrudeType},
        {{"gConstFilletType", W::S16, 0, 0, 2}, &gConstFilletType},
        {{"gVarFilletType", W::S16, 0, 0, 4}, &gVarFilletType},
        {{"gFilletType", W::U16, 0, 0, 65535}, &gFilletType},
        {{"gConstChamferType", W::S16, 0, 0, 3}, &gConstChamferType},
        {{"gVarChamferType", W::S16, 0, 0, 4}, &gVarChamferType},
        {{"gChamferType", W::U16, 0, 0, 65535}, &gChamferType},
        {{"gHoleThruType", W::S16, 0, 0, 3}, &gHoleThruType},
        {{"gHoleDirType", W::S16, 0, 0, 4}, &gHoleDirType},
        {{"LastRibSelect", W::U8, 3, 1, 3}, &LastRibSelect},
        {{"LastMoveSelect", W::U8, 2, 1, 3}, &LastMoveSelect},
        {{"gCMeshOption", W::Double, 1, 1, 4}, &gCMeshOption},
        {{"LastPointSelect", W::U8, 0, 0, 3}, &LastPointSelect},
        // A rectangle method no tool knows is the corner method again.
        {{"LastPolygonSelect", W::U8, 1, 0, 3, true}, &LastPolygonSelect},
        {{"LastSketchSelect", W::U8, 0, 0, 1}, &LastSketchSelect},
        {{"LastHorzOption", W::U8, 0, 0, 2}, &LastHorzOption},
        {{"LastVertOption", W::S16, 0, 0, 2}, &LastVertOption},
        {{"LastOrdOption", W::S16, 0, 0, 1}, &LastOrdOption},
        {{"LastBalloonOption", W::S16, 0, 0, 8}, &LastBalloonOption},
        {{"LastGDTSelect", W::U8, 0, 0, 2}, &LastGDTSelect},
        {{"LastOffsetSelect", W::U8, 0, 0, 1}, &LastOffsetSelect},
        {{"gCopyType", W::S32, 0, 0, 1}, &gCopyType},
        {{"LastSkinSelect", W::U8, 0, 0, 1}, &LastSkinSelect},
        {{"LastREVSelect", W::U8, 0, 0, 1}, &LastREVSelect},
        {{"LastBooleanSelect", W::U8, 1, 0, 2}, &LastBooleanSelect},
        {{"LastSphereSelect", W::U8, 0, 0, 2}, &LastSphereSelect},
        {{"LastBlockSelect", W::U8, 2, 0, 2}, &LastBlockSelect},
        {{"LastCylinderSelect", W::U8, 1, 0, 2}, &LastCylinderSelect},
        {{"LastConeSelect", W::U8, 2, 0, 2}, &LastConeSelect},
        {{"LastTorusSelect", W::U8, 1, 0, 2}, &LastTorusSelect},
        {{"LastPrismSelect", W::U8, 2, 0, 2}, &LastPrismSelect},
        {{"LastPyramidSelect", W::U8, 2, 0, 2}, &LastPyramidSelect},
        {{"LastEllipsoidSelect", W::U8, 0, 0, 2}, &LastEllipsoidSelect},
        {{"gLastSkinSelect", W::U8, 0, 0, 1}, &gLastSkinSelect},
        {{"gLastFilletSelect", W::U8, 0, 0, 1}, &gLastFilletSelect},
        {{"gLastChamferSelect", W::U8, 0, 0, 2}, &gLastChamferSelect},
        {{"LastHoleSelect", W::U8, 2, 0, 2}, &LastHoleSelect},
        {{"LastBendSelect", W::U8, 0, 0, 2}, &LastBendSelect},
        {{"LastExtendSelect", W::U8, 0, 0, 1}, &LastExtendSelect},
        {{"LastLipSelect", W::U8, 0, 0, 1}, &LastLipSelect},
        {{"LastDeformSelect", W::U8, 1, 0, 2}, &LastDeformSelect},
        {{"LastSectionSelect", W::U8, 0, 0, 2}, &LastSectionSelect},
        {{"gKeepCore", W::S16, 0, 0, 1}, &gKeepCore},
        {{"gLightCreateSolid", W::U8, 0, 0, 1}, &gLightCreateSolid},
        {{"LastTwistSelected", W::S16, 1, 1, 3}, &LastTwistSelected},
        {{"LastStretchSelected", W::S16, 2, 1, 2}, &LastStretchSelected},
        {{"gHoleOptType", W::S16, 1, 0, 3}, &gHoleOptType},
        {{"gImprintOpt", W::S16, 0, 0, 1}, &gImprintOpt},
        {{"gHoleLocType", W::S16, 0, 0, 1}, &gHoleLocType},
        {{"gBossDirType", W::S16, 0, 0, 4}, &gBossDirType},
    }};
    return table;
}

// Every width here converts to double without loss, so callers can compare and write the result
// without knowing the storage type.
double Read(const Option& o) {
    switch (o.info.width) {
        case W::U8:
            return *static_cast<const uint8_t*>(o.variable);
        case W::S16:
            return *static_cast<const int16_t*>(o.variable);
        case W::U16:
            return *static_cast<const uint16_t*>(o.variable);
        case W::S32:
            return *static_cast<const int32_t*>(o.variable);
        case W::Double:
            return *static_cast<const double*>(o.variable);
    }
    // The cases cover all the enumerators, so this is reached only by a width value outside the
    // enum.
    return 0.0;
}

// Stores a value already held to the option's range (which lies inside its width).
void Store(const Option& o, double value) {
    // The integer casts need the value to be in range, as an out-of-range conversion from double
    // is undefined. toolopt_Load meets this by passing the result of Held, toolopt_SetDefaults by
    // passing table defaults, which lie within their own rows' ranges.
    switch (o.info.width) {
        case W::U8:
            *static_cast<uint8_t*>(o.variable) = static_cast<uint8_t>(value);
            break;
        case W::S16:
            *static_cast<int16_t*>(o.variable) = static_cast<int16_t>(value);
            break;
        case W::U16:
            *static_cast<uint16_t*>(o.variable) = static_cast<uint16_t>(value);
            break;
        case W::S32:
            *static_cast<int32_t*>(o.variable) = static_cast<int32_t>(value);
            break;
        case W::Double:
            *static_cast<double*>(o.variable) = value;
            break;
    }
}

// A read value as the option keeps it: whole options truncated toward zero,
// then held to the range; a value that is no number is the default. Narrowing
// an out-of-range number to its width would be undefined or wrap to a value
// no tool offers, so the range comes first.
double Held(const ToolOptionInfo& info, double value) {
    // This test has to come first: a NaN compares false with both ends and would pass through the
    // clamp unchanged. Infinity also gives the default rather than the nearer end, so on a 0..4
    // option with default 0 it loads as 0, not 4.
    if (!std::isfinite(value))
        return info.defaultValue;
    // Truncating before the range test lets a fraction just past an end count as that end: 3.7 for
    // LastPolygonSelect becomes 3 and is kept, while untruncated it would be outside 0..3 and fall
    // back to 1.
    if (info.width != W::Double)
        value = std::trunc(value);
    // LastPolygonSelect is the row that sets this flag: a stored 7 loads as its default 1, where
    // clamping would give 3.
    if (info.outsideIsDefault && (value < info.lowest || value > info.highest))
        return info.defaultValue;
    // For gRotateAxis with range 1..5, a stored 9 becomes 5 and a stored -2 becomes 1.
    return std::clamp(value, info.lowest, info.highest);
}

}  // namespace

// The rows are copied out of the private table once, on the first call, and the returned reference
// stays valid from then on. They describe the options and do not follow their current values;
// toolopt_Value gives those.
const std::vector<ToolOptionInfo>& toolopt_Table() {
    static const std::vector<ToolOptionInfo> rows = [] {
        std::vector<ToolOptionInfo> out;
        for (const Option& o : Options())
            out.push_back(o.info);
        return out;
    }();
    return rows;
}

// A linear search with an exact, case-sensitive match of the key. On false *value is left as it
// was, so a caller should not read it without testing the result.
bool toolopt_Value(const std::string& key, double* value) {
    for (const Option& o : Options()) {
        if (key == o.info.key) {
            *value = Read(o);
            return true;
        }
    }
    return false;
}

std::string toolopt_FilePath() {
    return FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS);
}

void toolopt_Load() {
    toolopt_Load(toolopt_FilePath());
}

// A load assigns all the variables, not just those the file mentions, so a choice made earlier in
// the run is replaced by the file's value or by the default.
void toolopt_Load(const std::string& path) {
    IniFile file(path, false);
    for (const Option& o : Options())
        Store(o, Held(o.info, file.GetDFLOAT(TOOLOPT_SECTION, o.info.key, o.info.defaultValue)));
}

void toolopt_Save() {
    toolopt_Save(toolopt_FilePath());
}

// Values are written as they stand, without a range check; one that is out of range is corrected
// by Held on the next load. Single precision loses nothing for the whole options, since their
// largest limit, 65535, is far below the 2^24 up to which float holds every whole number.
void toolopt_Save(const std::string& path) {
    IniFile file(path, true);
    for (const Option& o : Options())
        file.WriteFloat(TOOLOPT_SECTION, o.info.key, static_cast<float>(Read(o)));
}

// Held is not needed here, because the defaults already lie within their ranges.
void toolopt_SetDefaults() {
    for (const Option& o : Options())
        Store(o, o.info.defaultValue);
}
