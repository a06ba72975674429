// The Display page of the Edit Object window: how shaded objects are
// drawn. Meshes, solids and kernel surfaces show a transparent box; solids
// and surfaces also their isoline counts in U and V, their silhouette mode
// and the three analysis displays (curvature plot, draft-angle plot and
// environment map), each switched on or off and blended in by a
// percentage. Groups are taken through their members, nested groups
// included; the page takes what it can of the selection and leaves the
// rest out.
//
// Each value comes from the first object that has it; a later one that
// differs shows the field blank or the box in its third state. Apply writes
// only what the user touched: a box clicked, a count typed, a mode chosen,
// a slider moved. So a stored percentage the slider shows rounded stays as
// it is unless the slider moves. Analysis values go to the solids and
// surfaces of the selection, never to group members. An isoline count
// above the drawing's limit, or below 0, is refused with a message and not
// written; the page's other values still are. Turning an analysis on
// switches it on in the window once per Apply, through the analysis menu's
// command.
//
// The "Edit..." buttons open the settings of each analysis display through
// EntEditDisplayDialogs: the environment map of the current drawing
// window, edited on a copy that OK puts back, and the curvature and
// draft-angle plot settings over the page's objects.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/dialogs/properties/entedit_page.h"

class kelCheckBtnControl;
class kelDropDownControl;
class kelEntEditDlgC;
class kelSliderControl;
struct EnvMapSettings;

// Control ids.
inline constexpr int32_t DISPLAYPAGE_ISO_U = 901;
inline constexpr int32_t DISPLAYPAGE_ISO_V = 903;
inline constexpr int32_t DISPLAYPAGE_SILHOUETTE = 905;
inline constexpr int32_t DISPLAYPAGE_TRANSPARENT = 906;
// The analysis rows, in the order of DisplayAnalysis: the on box, the
// percentage label, its slider and the settings button.
inline constexpr int32_t DISPLAYPAGE_CURVATURE_ON = 907;
inline constexpr int32_t DISPLAYPAGE_DRAFT_ON = 908;
inline constexpr int32_t DISPLAYPAGE_ENVMAP_ON = 909;
inline constexpr int32_t DISPLAYPAGE_CURVATURE_PERCENT = 910;
inline constexpr int32_t DISPLAYPAGE_ENVMAP_PERCENT = 912;
inline constexpr int32_t DISPLAYPAGE_CURVATURE_SLIDER = 913;
inline constexpr int32_t DISPLAYPAGE_ENVMAP_SLIDER = 915;
inline constexpr int32_t DISPLAYPAGE_ENVMAP_EDIT = 916;
inline constexpr int32_t DISPLAYPAGE_CURVATURE_EDIT = 917;
inline constexpr int32_t DISPLAYPAGE_DRAFT_EDIT = 918;
// The refusal of an isoline count out of range.
inline constexpr uint32_t DISPLAYPAGE_TEXT_ISOLINES = 7421;

enum class DisplayAnalysis : uint8_t { kCurvature, kDraftAngle, kEnvMap };
inline constexpr int DISPLAY_ANALYSES = 3;

// The settings dialogs of the analysis displays. The program installs the
// real ones; until then each says on the status line that it is not there.
class EntEditDisplayDialogs {
  public:
    virtual ~EntEditDisplayDialogs() = default;
    // The environment-map settings dialog, modal, on the settings: true on OK.
    virtual bool EditEnvMap(EnvMapSettings* settings);
    // The curvature or draft-angle plot settings window over the objects;
    // returns when it is closed.
    virtual void EditCurvatureSettings(const std::vector<EntData*>& objects);
    virtual void EditDraftAngleSettings(const std::vector<EntData*>& objects);
    // Recomputes the value range and colours of the plot over the objects
    // without drawing.
    virtual void RefreshPlotRange(DisplayAnalysis plot, const std::vector<EntData*>& objects);
};

// The installed dialogs, else the stand-in.
EntEditDisplayDialogs& entedit_DisplayDialogs();
// Installs the dialogs (null: the stand-in again).
void entedit_SetDisplayDialogs(EntEditDisplayDialogs* dialogs);
bool entedit_DisplayDialogsInstalled();

// A mesh, solid or kernel surface, or a group holding one (at any depth).
bool DisplayPage_IsDisplayable(EntData* entity);

class kelDisplayEditPage : public kelEntEditCtlPage {
  public:
    kelDisplayEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelDisplayEditPage() override;

    void Activate(bool active, bool setFocus) override;
    bool Accept(EntData* object) override;
    void Manage() override;
    void Reset() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void Apply() override;

    // A value merged over objects: from the first that has it; varies when
    // a later one differs; touched once the user changed it.
    struct Merged {
        int16_t value = 0;
        int16_t have = 0;
        int16_t varies = 0;
        int16_t touched = 0;
        void Add(int16_t v);
    };
    struct Analysis {
        Merged on;
        double percent = 0.0;
        int16_t havePercent = 0;
        int16_t moved = 0;  // the slider moved since the page was filled
    };
    // What was gathered: the kinds met, as objects or as group members.
    int32_t solids = 0, surfaces = 0, meshes = 0;

  private:
    void Gather(EntData* entity, bool member);
    bool HasShaded() const { return solids + surfaces > 0; }
    void EditEnvMap();
    void EditPlot(DisplayAnalysis plot);
    // Reads a count typed into the field: true with the count when the user
    // typed a new one within the limit; a count out of range says so.
    bool ReadIsolines(int32_t id, Merged* m, int16_t* out);
    void WriteShaded(EntData* entity, const int16_t (&iso)[2], bool isoTyped[2], int16_t silhouette,
                     bool silhouetteChosen, bool toMembers, bool* analysisOn);
    void WriteMembers(EntData* group, const int16_t (&iso)[2], bool isoTyped[2], int16_t silhouette,
                      bool silhouetteChosen);
    bool WriteTransparent(EntData* entity);

    Merged iso_[2];
    Merged silhouette_;
    Merged transparent_;
    Analysis analysis_[DISPLAY_ANALYSES];
    kelCheckBtnControl* transparentBox_ = nullptr;
    kelDropDownControl* silhouetteList_ = nullptr;
    kelCheckBtnControl* analysisBox_[DISPLAY_ANALYSES] = {};
    kelSliderControl* slider_[DISPLAY_ANALYSES] = {};
    bool redraw_ = false;  // this Apply changed how something is drawn
};

kelEntEditCtlPage* entedit_MakeDisplayPage(kelEntEditDlgC* dialog, int16_t general);
