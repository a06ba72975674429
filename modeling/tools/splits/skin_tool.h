// The Skinned Solid tool of "SolProf:": the user picks two to fifty section
// profiles in order (closed curves, chains of open curves, polygons, groups)
// and, with the second method, guide curves; the tool makes a skinned feature
// solid (subtype 224) through them, linked to its sections in order and to its
// guides, as one undo command.
//
// The skinning options live in memory until the program ends; releasing
// Control while the tool waits for a pick opens the Advanced Skin Options
// dialog on them (SkinOptionsDialog, installed by the dialogs' subsystem).
// Open curves picked in a row are chained into a new group that stands for
// them as one section; such groups join the model only with the solid, in its
// undo command, and are taken away again when the solid cannot be built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class EntData;
class CurveClass;

// Methods (the remembered gLastSkinSelect).
inline constexpr uint8_t SKIN_METHOD_SECTIONS = 0;
inline constexpr uint8_t SKIN_METHOD_GUIDES = 1;
// The skinned solid's subtype.
inline constexpr uint8_t SKIN_SUBTYPE = 224;
// The number of sections a skin takes.
inline constexpr int32_t SKIN_MIN_SECTIONS = 2;
inline constexpr int32_t SKIN_MAX_SECTIONS = 50;
// Two curve ends closer than this close the curve.
inline constexpr double SKIN_CLOSED_TOLERANCE = 0.0001;
// `option` of a closed skin (three sections or more).
inline constexpr int16_t SKIN_OPTION_CLOSED = 2;
// Texts: the undo name, the too-many title and message, the prompts, the bar's tooltips.
inline constexpr uint32_t SKIN_TEXT_UNDO = 1176;
inline constexpr uint32_t SKIN_TEXT_TITLE = 1260;
inline constexpr uint32_t SKIN_TEXT_PICK_SECTIONS = 1261;
inline constexpr uint32_t SKIN_TEXT_SECTIONS_TIP = 1516;
inline constexpr uint32_t SKIN_TEXT_GUIDES_TIP = 1517;
inline constexpr uint32_t SKIN_TEXT_TOO_MANY = 3366;
inline constexpr uint32_t SKIN_TEXT_PICK_GUIDES = 4034;
// The bar's pictures.
inline constexpr int16_t SKIN_PICTURE_SECTIONS = 5042;
inline constexpr int16_t SKIN_PICTURE_GUIDES = 5043;

// The skinning options, as the dialog shows them.
struct SkinOptions {
    int16_t arcLength = 1;
    int16_t noTwist = 1;
    int16_t align = 1;
    int16_t simplify = 0;
    int16_t closed = 0;  // the first method only
    int16_t takeOffAngles = 0;
    double startAngle = 0.0;  // degrees
    double endAngle = 0.0;
    int16_t optionsSwitch = 0;
};

// The Advanced Skin Options dialog: shows the options (guide mode 1 without
// the closed choice) and answers true when the user confirms, with the
// options as the user left them.
class SkinOptionsDialog {
  public:
    virtual ~SkinOptionsDialog() = default;
    virtual bool Run(int16_t guideMode, SkinOptions* options) = 0;
};
// The installed dialog; the default answers Cancel. Null restores the default.
SkinOptionsDialog& soltool_SkinOptionsDialog();
void soltool_SetSkinOptionsDialog(SkinOptionsDialog* dialog);
bool soltool_SkinOptionsDialogInstalled();

// The options the next skin takes; soltool_ResetSkinOptions puts back the start values.
SkinOptions& soltool_SkinOptions();
void soltool_ResetSkinOptions();

// The tool loop, run by the Profiles group; returns when the user leaves the tool.
void soltool_RunSkinnedSolid();
// One pass of a method: pick, prepare, make the feature. Repeats until the
// user leaves the tool or a bar button restarts it.
void soltool_SkinStep(uint8_t method);
// 1 with the 2 to 50 selected entities appended in pick order; 0 silently
// below 2, 0 after message 3366 above 50.
int16_t soltool_CollectSections(std::vector<EntData*>* sections);
// 1 for the first method; for the second, 1 when at least one guide was
// picked (appended in pick order), else 0.
int16_t soltool_PickGuideCurves(uint8_t method, std::vector<EntData*>* guides);
// The picked sections as the skin takes them: a usable section as it is; an
// open curve, with the open curves after it that chain on from it, as one new
// group (its members linked by LINK_GROUP). Curves that form no chain, and
// every open curve when no group can be made, are dropped. The new groups are
// handed out in *groups, not yet in the model.
void soltool_PrepareSections(const std::vector<EntData*>& sections, std::vector<EntData*>* prepared,
                             std::vector<EntData*>* groups);
// 0 only for an open curve.
int16_t soltool_IsUsableSection(EntData* entity);
// Whether the curve's points at t = 0 and t = 1 lie closer than SKIN_CLOSED_TOLERANCE.
bool soltool_IsClosedCurve(CurveClass& curve);
// Writes the options into a new skinned feature: sectionCount decides the closed form.
void soltool_WriteSkinOptions(EntData* feature, const SkinOptions& options, uint8_t method,
                              size_t sectionCount);
// The Control-key hooks of the two methods: on a release (0) with Control up
// they open the dialog on the options and take back what the user confirms
// (the second method leaves `closed` alone). Both answer 1.
int16_t soltool_SkinOptionsHook(int16_t flag);
int16_t soltool_GuidedSkinOptionsHook(int16_t flag);
