// The remembered tool options: one program-wide variable per option that an
// interactive tool shows on the data-entry bar (a creation method, a choice
// list, a check field), named like its key in the section "Last Tools
// Options" of the dialogs settings file "txDialogs.ini". A tool reads its
// variable when it starts and writes it back whenever the user changes the
// field, so the next use (and, through toolopt_Save and toolopt_Load, the
// next run of the program) starts with the same choice.
//
// The seventy options are loaded, saved and reset in one fixed order, which is
// also their order in the section as first written. Each is held to its
// storage width and to the item or button range of its list on load, so a
// damaged or hand-edited file never hands a tool an item it does not have.
// Numbers are read as expressions and written in the C locale.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- the options, in table order ----
extern int16_t gPolySmartType;
extern double SlopeMethod;
extern double projectOption;
extern uint8_t LastRotateOption;
extern int16_t gRotateAxis;
extern double gMirrorMode;
extern int16_t linearArrayType;
extern int16_t polarDuplicateType;
extern int16_t cylinDuplicateType;
extern double AlignMethod;
extern int16_t gPlaneOption;
extern uint8_t gLastStyleSelect;
extern uint8_t gLastTermSelect;
extern uint8_t LastProjectImprintSelect;
extern double SurfaceMethod;
extern int16_t gKnotOption;
extern int16_t gTrimSweepOption;
extern uint8_t LastExtrudeSelect;
extern uint8_t LastStyleSelect;
extern uint8_t LastTermSelect;
extern uint8_t gProtrudeType;
extern int16_t gConstFilletType;
extern int16_t gVarFilletType;
extern uint16_t gFilletType;
extern int16_t gConstChamferType;
extern int16_t gVarChamferType;
extern uint16_t gChamferType;
extern int16_t gHoleThruType;
extern int16_t gHoleDirType;
extern uint8_t LastRibSelect;
extern uint8_t LastMoveSelect;
extern double gCMeshOption;
extern uint8_t LastPointSelect;
extern uint8_t LastPolygonSelect;
extern uint8_t LastSketchSelect;
extern uint8_t LastHorzOption;
extern int16_t LastVertOption;
extern int16_t LastOrdOption;
extern int16_t LastBalloonOption;
extern uint8_t LastGDTSelect;
extern uint8_t LastOffsetSelect;
extern int32_t gCopyType;
extern uint8_t LastSkinSelect;
extern uint8_t LastREVSelect;
extern uint8_t LastBooleanSelect;
extern uint8_t LastSphereSelect;
extern uint8_t LastBlockSelect;
extern uint8_t LastCylinderSelect;
extern uint8_t LastConeSelect;
extern uint8_t LastTorusSelect;
extern uint8_t LastPrismSelect;
extern uint8_t LastPyramidSelect;
extern uint8_t LastEllipsoidSelect;
extern uint8_t gLastSkinSelect;
extern uint8_t gLastFilletSelect;
extern uint8_t gLastChamferSelect;
extern uint8_t LastHoleSelect;
extern uint8_t LastBendSelect;
extern uint8_t LastExtendSelect;
extern uint8_t LastLipSelect;
extern uint8_t LastDeformSelect;
extern uint8_t LastSectionSelect;
extern int16_t gKeepCore;
extern uint8_t gLightCreateSolid;
extern int16_t LastTwistSelected;
extern int16_t LastStretchSelected;
extern int16_t gHoleOptType;
extern int16_t gImprintOpt;
extern int16_t gHoleLocType;
extern int16_t gBossDirType;

// The section of the options in the dialogs settings file.
inline constexpr const char* TOOLOPT_SECTION = "Last Tools Options";
inline constexpr int TOOLOPT_COUNT = 70;

// How an option is kept in memory.
enum class ToolOptionWidth : uint8_t { U8, S16, U16, S32, Double };

// One row of the table: the key, its storage, its default and the values a
// tool accepts (an item or button range; codes span their width).
struct ToolOptionInfo {
    const char* key;
    ToolOptionWidth width;
    double defaultValue;
    double lowest;
    double highest;
    // A value outside the range loads as the default instead of the nearer end.
    bool outsideIsDefault = false;
};

// The seventy rows in load and save order.
const std::vector<ToolOptionInfo>& toolopt_Table();
// The current value of the option with the key, as a double; false for an unknown key.
bool toolopt_Value(const std::string& key, double* value);

// The dialogs settings file's full path ("txDialogs.ini" of the settings folder).
std::string toolopt_FilePath();
// Reads every option from the file's section in table order: a missing key
// or one that does not evaluate keeps its default; integer options are
// truncated toward zero; every value is then held to its range.
void toolopt_Load();
void toolopt_Load(const std::string& path);
// Writes every option into the section in table order: whole options as
// whole numbers, the double options in single precision. The file is written
// back when the last handle on it goes.
void toolopt_Save();
void toolopt_Save(const std::string& path);
// Every option back to its default; no file is touched.
void toolopt_SetDefaults();
