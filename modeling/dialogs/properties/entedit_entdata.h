// The entity data page of the Edit Object window: the properties every
// object shares (name, display mode, pen colour, def-point display, layer,
// locked state) and, when some gathered objects carry a line pen, the line
// pattern, width and arrowheads, and for objects of a drawing view whether
// their pen sizes follow the view's scale.
//
// The page takes every object offered to it and merges their values: a value
// the objects disagree on shows blank (a mixed box for the check boxes).
// Apply writes only the rows the user changed, to every gathered object, each
// recorded for undo first; with nothing changed it touches nothing.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "modeling/appstate/pen.h"
#include "modeling/dialogs/properties/entedit_page.h"

class EntData;
class kelEntEditDlgC;

// Control ids of the page.
inline constexpr int32_t ENTDATA_NAME = 200;
inline constexpr int32_t ENTDATA_DISPLAY = 201;
inline constexpr int32_t ENTDATA_COLOR = 202;
inline constexpr int32_t ENTDATA_DEFPOINTS = 203;
inline constexpr int32_t ENTDATA_LAYER = 204;
inline constexpr int32_t ENTDATA_LOCKED = 206;
inline constexpr int32_t ENTDATA_VIEWPEN = 207;
inline constexpr int32_t ENTDATA_PATTERN = 208;
inline constexpr int32_t ENTDATA_WIDTH = 209;
inline constexpr int32_t ENTDATA_ARROW_START = 210;
inline constexpr int32_t ENTDATA_ARROW_END = 211;
inline constexpr int32_t ENTDATA_PATTERN_LABEL = 215;
inline constexpr int32_t ENTDATA_WIDTH_LABEL = 216;
inline constexpr int32_t ENTDATA_ARROW_START_LABEL = 217;
inline constexpr int32_t ENTDATA_ARROW_END_LABEL = 218;
// The rows of planes (surfaces of subtype 10), over the pen rows.
inline constexpr int32_t ENTDATA_SURF_STYLE = 212;
inline constexpr int32_t ENTDATA_SURF_COLOR = 213;
inline constexpr int32_t ENTDATA_SURF_STYLE_LABEL = 219;
inline constexpr int32_t ENTDATA_SURF_COLOR_LABEL = 220;
inline constexpr int32_t ENTDATA_SURF_SWITCH = 223;

// Flag-word bit that drawing views set on the objects they generate.
inline constexpr uint32_t FLAG_VIEW_RESULT = 0x08000000u;

// The display-mode drop-down's item of a mode (modes 4, 0 and above 5 show
// as item 0) and the mode an item writes (any other item writes 2).
int entdata_DisplayItem(int mode);
int entdata_DisplayMode(int item);
// The arrowhead drop-down's item of a pen end (a hidden end, style 4 and
// unknown styles show as item 0) and the style an item writes (item 0 and
// unknown items write 4 with the end hidden).
int entdata_ArrowItem(bool shown, int style);
int entdata_ArrowStyle(int item);
// Whether the object carries a line pen (curves and polygons), and whether
// its pen sizes may be kept from following its drawing view's scale.
bool ent_HasLinePen(const EntData* entity);
bool ent_TakesViewPenScale(const EntData* entity);

class kelEntDataEditPage : public kelEntEditCtlPage {
  public:
    struct WidthItem {
        int32_t decimals = 3;
        float width = 0.0f;  // below -1e-6 a world width in inches, 1 or more device units
    };
    struct ColorItem {
        Color8 color;
        int32_t index = -1;  // the colour's entry in the named-colour table, negative when none
    };

    kelEntDataEditPage(kelEntEditDlgC* dialog, int16_t general);
    ~kelEntDataEditPage() override;

    void Activate(bool active, bool setFocus) override;
    void Manage() override;
    void Reset() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    // Takes every object: gathers its values, merging them with the others'.
    bool Accept(EntData* object) override;
    // Refills the layer list, keeping its selection.
    void RefreshValues() override;
    void Apply() override;

    // The lists as Manage shows them (the width list sorted).
    const std::vector<WidthItem>& Widths() const { return widths_; }
    const std::vector<ColorItem>& Colors() const { return colors_.items; }
    const std::vector<ColorItem>& SurfaceColors() const { return surfaceColors_.items; }
    // Whether every gathered object is a plane (the surface rows show).
    bool SurfaceRows() const { return surfaceRows_ != 0; }
    // The width list's item text as the drop-down shows it.
    static std::string WidthText(const WidthItem& item);

  private:
    // The colour items with an open-addressing index by packed colour: an
    // import of thousands of colours adds each with one probe and no allocation.
    struct ColorList {
        std::vector<ColorItem> items;
        std::vector<uint32_t> keys;   // packed colour + 1; 0 marks a free slot
        std::vector<int32_t> itemOf;  // the item of each used slot
        void Clear();
        // The item of the colour, -1 when none.
        int32_t Find(uint32_t packed) const;
        // Adds the item index for the colour unless it is there; true when added.
        bool Insert(uint32_t packed, int32_t item);
    };

    void FillLayerList();
    // Refills the second-colour drop-down and answers the item it selected (-1 none).
    int32_t FillSurfaceColorList();
    void AcceptSurface(EntData* object, bool first);
    void SurfaceClicked();
    void EnableSurfaceColor();
    // Refills the colour drop-down and answers the item it selected (-1 none).
    int32_t FillColorList();
    void AddWidthItem(float width, int32_t decimals);
    int32_t FindWidthItem(float width) const;
    void AddColorItem(const Color8& color) { AddColorItem(&colors_, color); }
    int32_t FindColorItem(const Color8& color) const { return FindColorItem(colors_, color); }
    static void AddColorItem(ColorList* list, const Color8& color);
    static int32_t FindColorItem(const ColorList& list, const Color8& color);
    // The selected item of a drop-down, -1 when none.
    int32_t Selected(int32_t id);
    // Whether the user changed the drop-down since Manage filled it.
    bool Touched(int32_t id) const;
    // Reads the check box into stored; true when it changed (a mixed box never does).
    bool ReadBox(int32_t id, int16_t* stored);
    // The name of the Apply as it would be written: refused (false, the user
    // told) when it would give two equation variables one name.
    bool NameAllowed(const std::vector<EntData*>& objects);

    std::vector<WidthItem> widths_;
    ColorList colors_;
    ColorList surfaceColors_;
    int16_t havePen_ = 0;
    int16_t haveViewPen_ = 0;
    std::string name_;
    int16_t nameVaries_ = 0;
    int displayMode_ = 2;
    int16_t displayVaries_ = 0;
    int16_t defPoints_ = 0;
    int16_t defPointsVaries_ = 0;
    int pattern_ = 0;
    int16_t patternVaries_ = 0;
    int arrowStart_ = 0;
    int16_t arrowStartVaries_ = 0;
    int arrowEnd_ = 0;
    int16_t arrowEndVaries_ = 0;
    Color8 applyColor_;
    Color8 chosenColor_;
    int16_t colorVaries_ = 0;
    int32_t shownColor_ = -1;
    int32_t currentColor_ = -1;
    float width_ = 0.0f;
    int16_t widthVaries_ = 0;
    int16_t viewResult_ = 0;
    int16_t layer_ = 0;
    int16_t layerVaries_ = 0;
    int16_t locked_ = 0;
    int16_t lockedVaries_ = 0;
    int16_t viewPen_ = 0;
    int16_t viewPenVaries_ = 0;
    // The drop-downs the user changed since Manage: an untouched one writes
    // nothing, whatever item it shows.
    std::unordered_map<int32_t, bool> touched_;
    // The surface rows' values.
    uint8_t surfaceRows_ = 0;
    int32_t surfStyle_ = 0;
    int16_t surfStyleVaries_ = 0;
    int16_t surfSwitch_ = 0;
    uint8_t surfSwitchVaries_ = 0;
    Color8 surfApplyColor_;
    Color8 surfChosenColor_;
    int16_t surfColorVaries_ = 0;
    int32_t shownSurfColor_ = -1;
    int32_t currentSurfColor_ = -1;
};

// A new entity data page (the page table's factory of its row).
kelEntEditCtlPage* entedit_MakeEntityDataPage(kelEntEditDlgC* dialog, int16_t general);
