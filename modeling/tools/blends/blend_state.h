// What the blend and chamfer tools share while the program runs: the typed
// values of every kind (lengths in inches, angles in degrees), the option
// switches of the Advanced Blend Options dialog, the string ids and subtypes
// the tools use, and the narrow interface through which the dialog is asked.
//
// The family and kind choices themselves are remembered tool options
// (gLastFilletSelect, gConstFilletType, ... of toolopt.h), kept from one run
// of the program to the next.
#pragma once

#include <cstdint>

class SolidClass;

// ---- shared values ----
extern double gBlendRadius;       // first value of every blend kind
extern double gBlendRadius2;      // second value: end radius, second side
extern double gBlendSecondValue;  // second field of the edge-blend and equal-chamfer bars
extern int16_t gBlendChain;       // records ask for the edge's whole tangent chain
extern int16_t gBlendRemoteInts;  // copied into every feature's option3
extern int16_t gBlendReference;   // the edge blend asks for a reference curve
extern double gChamferDist1, gChamferDist2, gChamferDist3, gChamferDist4;
extern double gChamferAngle1, gChamferAngle2;

// The start of every run of the blend or chamfer tool: the second value 0,
// the chain option on, remote intersections off; the reference option stays.
void soltool_ResetBlendOptions();
// The values as the program starts (0.5 in, 45 degrees, options off); the
// lengths take 10 mm (1 cm) in a metric document the first time a tool runs.
void soltool_SetBlendDefaults();
void soltool_BlendMetricStart();

// ---- the Advanced Blend Options dialog ----
struct BlendOptionValues {
    int16_t chain = 1;
    int16_t reference = 0;  // the blend form's third check box
    int16_t remoteInts = 0;
};
// The dialog as the tools ask it: true for OK with the values changed in
// place, false for Cancel. The default answers Cancel.
class BlendOptionsDialog {
  public:
    virtual ~BlendOptionsDialog() = default;
    // chamfer: the chamfer form (title 3107, no reference box).
    virtual bool Run(bool chamfer, BlendOptionValues* values);
};
BlendOptionsDialog& soltool_BlendOptionsDialog();
// Installs the dialog (null: the default).
void soltool_SetBlendOptionsDialog(BlendOptionsDialog* dialog);

// ---- subtypes, link and record values ----
inline constexpr uint8_t BLEND_SUB_EDGE = 235;
inline constexpr uint8_t BLEND_SUB_FACES = 236;
inline constexpr uint8_t BLEND_SUB_ONE_FACE = 221;
inline constexpr uint8_t BLEND_SUB_CORNER = 222;
inline constexpr uint8_t CHAMFER_SUB_KINDS = 211;
inline constexpr uint8_t CHAMFER_SUB_ANGLE = 175;
inline constexpr uint8_t CHAMFER_SUB_VARYING = 176;
// The smallest value the bars take.
inline constexpr double BLEND_TINY = 0.000001;
// A point of the radius-point kinds lies on the chain within this.
inline constexpr double BLEND_ON_CHAIN = 0.01;
// The most radius points one feature takes.
inline constexpr int16_t BLEND_MAX_POINTS = 100;

// ---- string ids ----
inline constexpr uint32_t BLEND_TEXT_UNDO = 1159;
inline constexpr uint32_t BLEND_TEXT_CHANGE = 1158;
inline constexpr uint32_t BLEND_TEXT_TWO_ENDS_CHANGE = 3055;
inline constexpr uint32_t BLEND_TEXT_WIDTH_CHANGE = 3059;
inline constexpr uint32_t CHAMFER_TEXT_CHANGE = 1200;
inline constexpr uint32_t BLEND_TEXT_TITLE = 1189;
inline constexpr uint32_t BLEND_TEXT_TWO_SOLIDS = 1188;
inline constexpr uint32_t BLEND_TEXT_BAD_PICK = 1190;
inline constexpr uint32_t BLEND_TEXT_NOT_SHARP = 406;
inline constexpr uint32_t BLEND_TEXT_OFF_CHAIN = 1194;
inline constexpr uint32_t BLEND_TEXT_NO_KIND = 1583;
