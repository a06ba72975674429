// The "Wireframe Geometry" settings (kelWireframeGeometrySettingsDlgC): how
// renderings show the model's curves (rendered at all, with one common line
// width or colour, casting and receiving shadows) and the outline drawn over
// them (its thickness, colour and the three kinds of edges it shows). The
// dialog edits a working copy of the model's wireframe record; OK writes it
// back and marks the document changed, Cancel leaves both alone.
#pragma once

#include <cstdint>

#include "modeling/appstate/pen.h"
#include "modeling/dialogs/colorlist.h"
#include "modeling/ui/dialog/dialog.h"

class WireframeRenderRecord;

// Control ids.
inline constexpr int32_t WIREGEOM_GEOMETRY_GROUP = 101;
inline constexpr int32_t WIREGEOM_DRAW_GEOMETRY = 102;
inline constexpr int32_t WIREGEOM_USE_WIDTH = 103;
inline constexpr int32_t WIREGEOM_WIDTH = 105;
inline constexpr int32_t WIREGEOM_USE_COLOR = 106;
inline constexpr int32_t WIREGEOM_COLOR = 108;
inline constexpr int32_t WIREGEOM_CAST_SHADOWS = 109;
inline constexpr int32_t WIREGEOM_RECEIVE_SHADOWS = 110;
inline constexpr int32_t WIREGEOM_OUTLINE_GROUP = 111;
inline constexpr int32_t WIREGEOM_DRAW_OUTLINE = 112;
inline constexpr int32_t WIREGEOM_OUTLINE_COLOR_LABEL = 113;
inline constexpr int32_t WIREGEOM_OUTLINE_COLOR = 114;
inline constexpr int32_t WIREGEOM_EDGES_A = 115;
inline constexpr int32_t WIREGEOM_EDGES_B = 116;
inline constexpr int32_t WIREGEOM_EDGES_C = 117;
inline constexpr int32_t WIREGEOM_THICKNESS_LABEL = 118;
inline constexpr int32_t WIREGEOM_THICKNESS = 119;

// The widths the width lists offer: 1 to 19.
inline constexpr int WIREGEOM_WIDTHS = 19;

class kelWireframeGeometrySettingsDlgC : public kelDialog {
  public:
    kelWireframeGeometrySettingsDlgC(int32_t helpValue, uint32_t flags);
    ~kelWireframeGeometrySettingsDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    // The working copy from and into the record (flags as 0 or 1).
    void Load(const WireframeRenderRecord& record);
    void Store(WireframeRenderRecord* record) const;

    Color8 GetGeometryColor() const { return color_; }
    Color8 GetOutlineColor() const { return outlineColor_; }

  private:
    void Initialise();
    void EnableGeometryGroup();
    void EnableOutlineGroup();
    void FillWidths(int32_t id, float value);
    void FillColours(ColorList& list, int32_t id, const Color8& color, int32_t* chosen);
    // A choice in a colour drop-down: an entry's colour, or the chooser
    // through the last item.
    void ChooseColour(int32_t id, ColorList& list, Color8* color, int32_t* chosen);
    bool Checked(int32_t id) const;
    void Check(int32_t id, uint8_t value);

    uint8_t drawGeometry_ = 1;
    uint8_t useWidth_ = 0;
    float width_ = 1.0f;
    uint8_t useColor_ = 0;
    Color8 color_;
    uint8_t castShadows_ = 0;
    uint8_t receiveShadows_ = 0;
    ColorList colors_;
    int32_t colorChosen_ = -1;
    uint8_t drawOutline_ = 1;
    Color8 outlineColor_;
    uint8_t edgesA_ = 1;
    uint8_t edgesB_ = 0;
    uint8_t edgesC_ = 0;
    ColorList outlineColors_;
    int32_t outlineColorChosen_ = -1;
    float outlineThickness_ = 1.0f;
};

// Runs the dialog on the model's wireframe record (made when the model has
// none). Always 1.
int16_t WireframeGeometry_Run();
// The same on a given record (tests); whether OK was pressed.
bool wiregeom_RunOn(WireframeRenderRecord* record);
