// kelDisplayPrefsPage: the Display page of the preferences dialog. A
// drop-down chooses the kind shown (curves, surfaces, solids); below it the
// kind's resolution and, for surfaces and solids, the iso-line counts, the
// silhouette, the edge colour mode with its colour (a button, a swatch and
// the colour's name) and whether new objects are transparent. The page
// keeps a working copy of all three kinds, so that switching the kind keeps
// the edits until OK or Cancel. The kind shown last is remembered in
// txDialogs.ini ("LastObjType", section "Preferences").
#pragma once

#include <array>
#include <cstdint>

#include "modeling/appstate/pen.h"
#include "modeling/dialogs/preferences/prefs_page.h"
#include "modeling/preferences/prefs_display.h"
#include "modeling/ui/rect/kelrect.h"

class kelCheckBtnControl;
class kelDropDownControl;
class kelSliderControl;

// Control ids of the page.
inline constexpr int32_t DISPPAGE_RESOLUTION = 800;
inline constexpr int32_t DISPPAGE_KIND = 801;
inline constexpr int32_t DISPPAGE_ISOU_LABEL = 802;
inline constexpr int32_t DISPPAGE_ISOU = 803;
inline constexpr int32_t DISPPAGE_ISOV_LABEL = 804;
inline constexpr int32_t DISPPAGE_ISOV = 805;
inline constexpr int32_t DISPPAGE_SILHOUETTE_LABEL = 806;
inline constexpr int32_t DISPPAGE_SILHOUETTE = 807;
inline constexpr int32_t DISPPAGE_EDGE_LABEL = 808;
inline constexpr int32_t DISPPAGE_EDGE_MODE = 809;
inline constexpr int32_t DISPPAGE_EDGE_COLOR = 810;
inline constexpr int32_t DISPPAGE_EDGE_NAME = 811;
inline constexpr int32_t DISPPAGE_TRANSPARENT = 812;
inline constexpr int32_t DISPPAGE_TRANSPARENCY_TEXT = 813;
inline constexpr int32_t DISPPAGE_TRANSPARENCY = 814;
inline constexpr const char* DISPPAGE_LAST_OBJTYPE = "LastObjType";

class kelDisplayPrefsPage : public kelPrefsCtlPage {
  public:
    kelDisplayPrefsPage(kelDisplayPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);

    void Activate(bool active, bool setFocus) override;
    void Notify(int32_t controlId, kelEvent* event) override;
    void Save() override;
    void Revert() override;
    // Paints the swatch into the current port (the dialog face colour when
    // the kind shows no edge colour).
    void PaintSwatch() const;

    int32_t ObjTypeIndex() const { return _ObjTypeNdx; }
    const kelRect& Swatch() const { return swatch_; }
    // The colour the swatch shows for an edge mode: the Colors group's
    // foreground (0) or background (1), the kind's edge colour (3), else grey.
    Color8 EdgeModeColor(uint8_t mode) const;

    std::array<DisplayKindSettings, PREFS_DISPLAY_KINDS> working{};
    int32_t transparency = 0;

    static void Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);

  private:
    DisplayKindSettings& Kind() { return working[static_cast<std::size_t>(_ObjTypeNdx)]; }
    const DisplayKindSettings& Kind() const { return working[static_cast<std::size_t>(_ObjTypeNdx)]; }
    void _SynchControls();
    void _ReadControls(int32_t kind);
    void _ShowKindControls();
    void _ShowEdgeControls();
    void _ShowEdgeColor();
    void _SelectEdgeMode();
    void OnKind();
    void OnEdgeMode();
    void OnChooseColor();

    kelDisplayPrefsGroup& display_;
    kelDialog* dialog_;
    kelRect swatch_{80, 102, 101, 123};
    int32_t _ObjTypeNdx = 0;
    kelDropDownControl* resolution_ = nullptr;
    kelDropDownControl* kind_ = nullptr;
    kelDropDownControl* silhouette_ = nullptr;
    kelDropDownControl* edgeMode_ = nullptr;
    kelCheckBtnControl* transparent_ = nullptr;
    kelSliderControl* slider_ = nullptr;
};
