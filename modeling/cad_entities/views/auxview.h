// AuxViewClass: the drawing view (type 31), a frame on the drawing sheet that shows the
// model through a camera of its own at a scale of its own.
//
// What a view shows is not stored in it: the model entities it shows are its parents
// through LINK_AUXVIEW_PARENT links, and the curves that stand for them inside the frame
// are separate entities the view generates and links to itself as LINK_AUXVIEW_CHILD
// children, owned by it (their owning-view id is the view's entity id). Regeneration
// rebuilds those children from the parents through the hidden-line driver and hands
// them over by matched replacement, so that dimensions on curves whose geometry did not
// change stay linked.
//
// Kinds (the subtype byte): 1 detail, 2 section, 4 auxiliary, 6 model-to-sheet, 7 aligned
// section. Points 0 and 1 are opposite frame corners on the sheet; for a detail view
// point 2 is the centre and point 3 a point on its circle, for an auxiliary or section
// view points 2 and 3 are the ends of the fold or cutting line.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"
#include "platform/kernel/bodies/ops.h"

class ViewClass;
class ModelView;
class kelList;
struct AuxScreenRect;

inline constexpr uint8_t AUXVIEW_DETAIL = 1;
inline constexpr uint8_t AUXVIEW_SECTION = 2;
inline constexpr uint8_t AUXVIEW_AUXILIARY = 4;
inline constexpr uint8_t AUXVIEW_MODEL = 6;
inline constexpr uint8_t AUXVIEW_ALIGNED_SECTION = 7;

// The newest record version this program writes and reads.
inline constexpr int16_t AUXVIEW_RECORD_VERSION = 7;

// Everything from the frame to the picture, copied and snapshotted as one unit.
struct AuxViewSettings {
    // The view window at scale 1: left, right, bottom, top of the camera's view plane.
    double frameMinX = 0, frameMaxX = 0, frameMinY = 0, frameMaxY = 0;
    double scale = 1.0;
    int16_t initFlag = 1;
    int16_t active = 0;
    int16_t autoFrame = 0;
    int16_t opaque = 0;
    int16_t showFrame = 0;
    int16_t showLabel = 0;
    int16_t showScale = 0;
    int16_t reverseDirection = 0;
    int16_t drawMode = 7;  // the mode of the current drawing or regeneration pass
    int16_t hiddenLineMode = 0;
    uint8_t hiddenLinePass = 0;
    int16_t shadeMode = 7;
    uint8_t updateFlag = 1;
    int16_t sectionStyle = 0;
    int16_t sectionOptionA = 0;
    int16_t sectionOptionB = 0;
    int16_t hiddenLineOption = 0;
    double hiddenPatternScale = 0;
    double reservedValue = 0;
    double hiddenLineParameter = 0;
    double regenHold = 0;  // while positive a regeneration request only sets it to 2.0
    Pt3D sheetNormal{0, 0, 1};
    // Per class of generated edge: 0 leaves it out, 255 the model's pen, k pen style k.
    std::array<uint8_t, 5> edgePens{};
    uint8_t lineResultDrawn = 0;
    double photoResolution = 0;
    int16_t photoValid = 0;
    int16_t needsProjection = 1;
};

class AuxViewClass : public EntData {
  public:
    // Kind 1, every setting at its default, no camera.
    AuxViewClass();
    // A view of a window's view over a rubber-band rectangle: the camera a clone of the
    // window's view, the corners points 0 and 1 and, in that view's plane, the frame.
    AuxViewClass(const ViewClass& window, const Pt3D& corner0, const Pt3D& corner1);
    ~AuxViewClass() override;
    AuxViewClass(const AuxViewClass&) = delete;
    AuxViewClass& operator=(const AuxViewClass&) = delete;

    AuxViewSettings& Settings() { return settings_; }
    const AuxViewSettings& Settings() const { return settings_; }
    ViewClass* Camera() const { return camera_.get(); }
    // Takes a camera (marked a drawing view's own); the previous one is deleted.
    void SetCamera(std::unique_ptr<ViewClass> camera);

    double GetScale() const { return settings_.scale; }
    void SetScale(double scale) { settings_.scale = scale; }
    void SetShowLabel(int16_t on) { settings_.showLabel = on; }
    void SetShowScale(int16_t on) { settings_.showScale = on; }
    // Gives the generated children that draw with the hidden pattern (and no pen style)
    // the pattern scale, and keeps it for the next generation.
    void SetHiddenPatternScale(double scale);

    // The live children (parents) through links of a type that are no drawing views.
    void CollectChildren(uint8_t linkType, kelList* out);
    void CollectParents(uint8_t linkType, kelList* out);
    // What the view shows: its generated, copied and view-dependent children, then the
    // parents that are no solids.
    void CollectShown(kelList* out);

    // A new view with these settings (regenHold cleared), a clone of the camera under m,
    // a duplicate flag record with the kind (when not 0), transformed points, the name
    // and edge pens. A model-to-sheet clone shows the same parents and is regenerated at
    // once. Null when it cannot be made.
    AuxViewClass* CloneAs(const Matrix3D& m, uint8_t kind) const;

    // 0, with nothing written, for a view the reader would refuse (ModelValuesInRange).
    int Write(FILE* stream, signed char mode, int generation) override;
    int WriteData(FILE* stream, signed char mode, int generation) override;
    int ReadData(FILE* stream, signed char mode) override;
    // Its points, frame, scale, sheet normal and camera (eye, target, axes, windows,
    // scales and matrices) are numbers within the model's range, the scale not 0.
    bool ModelValuesInRange() const override;
    int16_t Undo(int action, int32_t value) override;
    void ComputeExtents(int flags) override;
    void Transform(int kind, Matrix3D matrix) override;
    EntData* Clone(const Matrix3D& matrix) const override;
    int Update() override;

    // Two passes: shade mode with no photo, then the hidden-line mode. The logical and
    // of both.
    bool Regenerate(bool photoAllowed);
    // The camera's window: the frame rectangle scaled by 1 / scale about its centre.
    void ScaledWindow(Pt3D* topLeft, Pt3D* bottomRight) const;
    // Makes the camera show the scaled window.
    void SyncCamera();
    // The world point on the sheet that shows a view-plane point.
    Pt3D WindowToSheet(const Pt3D& p) const;

    // What the view shows as new entities on the sheet, for the page and exchange writers
    // (which own them): its generated, view-dependent and copied children carried from
    // the model through the camera and the scale onto the frame, in model space. At a
    // scale other than 1 their arrows and pattern scales grow with it. A photo-rendered
    // view has no picture to give yet.
    void FlattenToList(kelList* out, bool keepDisplayMode);
    // The sheet point that shows the camera's view-plane origin.
    Pt3D SheetOrigin() const;

    // ---- framing ----
    // The box of what the view shows in its camera's view plane (minimum x, y, maximum
    // x, y); false when it is empty. Dimensions (type 33) are left out on request.
    bool MeasureContents(bool excludeDimensions, double box[4]);
    // Centres the view window on the contents, keeping its size.
    void FitFrame(bool excludeDimensions);
    // The scale at which the contents fill the frame, times factor; the window is then
    // centred on them. Nothing unless the view is seen face on.
    void ScaleToFit(double factor);
    // Moves the frame corners around the contents with a margin of 15 % on each side
    // and makes the box the view window. Nothing unless the view is seen face on.
    void AutoFrame();
    // Shifts the view window so that the view lines up with the view it was projected
    // from: across the line between the two (a view above or below moves in x only, one
    // beside in y only). An auxiliary view (or a section view placed by its cutting
    // line) slides instead until the model origin lies on the line through the parent's
    // origin across the fold line, as the two cameras' screen rectangles show them; its
    // camera's window follows at the next SyncCamera.
    void AlignWithParent(const AuxViewClass& parent);
    // Pans the camera's window by (dx, dy) view units.
    void Pan(double dx, double dy);
    // Whether a window looking along `normal` sees the view face on.
    bool SeenFaceOn(const Pt3D& normal) const;

    // Renders what the view shows into its picture: the window centred on the contents,
    // the camera synchronised with the frame, then the photorender hook. photoValid is 1
    // when the hook made a picture; until the photorender kit exists none is made.
    bool RenderPhoto();

    // ---- display and picking ----
    // Through the window's view: seen at an angle only the frame outline; face on the
    // contents inside the frame, the frame, the name, the scale text and, when active,
    // the axis mark. Mode 30 draws the hidden-line pass, 31 the shade pass, 1 both.
    void Draw(int mode) override;
    // The frame border (styles 1000 and 1001, a selected view solid) and, when active or
    // when it was (oldActive), the tab and the eight handles.
    void DrawFrame(int mode, bool oldActive);
    // The active view's axis mark: the model axes and the work-plane triangle at the
    // frame's top-left corner.
    void DrawAxisMark(int mode);
    // Which part of the frame a window point touches (see auxview_HitRect).
    int16_t HitFrameHandle(int16_t x, int16_t y);
    // Only a view seen face on takes hits, and only at its two frame corners: a click
    // inside the frame belongs to activation and to the entities the view shows.
    int Pick(PickRequest* request, PickResult* hit, void* hitData) override;
    bool PhotoIsCurrent(double resolution) const;
    // The pixel size of the printed picture of a width and height in window pixels.
    void PrintPixelSize(int width, int height, int resolution, int* outWidth, int* outHeight);
    // Names the view by its kind and letters ("Detail A", "Section A-A", "View: Front").
    void SetLabel(const char* letters);

    // Whether the last regeneration's hidden-line pass failed and the view kept its curves.
    bool KeptLastCurves() const { return keptLastCurves_; }

  private:
    bool RegenerationPass(bool photoAllowed);
    void AlignAcrossFoldLine(const AuxViewClass& parent);
    // Brings the copies of model curves the view keeps (LINK_AUXVIEW_COPY children, whose
    // second parent is the source) up to date with their sources.
    void RefreshCopies();
    void CopySettingsFrom(const AuxViewClass& other);
    void DrawContents(ViewClass& window, int mode);
    void DrawChildren();
    void DrawTexts(const AuxScreenRect& r);

    AuxViewSettings settings_;
    std::unique_ptr<ViewClass> camera_;
    bool keptLastCurves_ = false;
};

// The view, or null for another entity.
AuxViewClass* auxview_Of(EntData* entity);
const AuxViewClass* auxview_Of(const EntData* entity);
// Names a drawing view from a label by its kind: "Detail A", "Section A-A" (section
// and aligned section), "Auxiliary A-A", and for a model view "View:" with its
// camera's name. Not a drawing view: nothing happens.
void auxview_SetNameFromLabel(EntData& view, const char* label);

// The hidden-line projection: the generated children of the view for its current
// drawMode, built and handed to the view by matched replacement. A model-to-sheet or
// auxiliary view in a line-drawing mode (7, 10, 11) runs the hidden-line driver over the
// view's shown parents; other kinds and modes build nothing yet. True when the build
// succeeded (also when it had nothing to build); on failure the view keeps its curves.
bool auxview_BuildProjection(AuxViewClass& view);
// The model-to-sheet view's projection: its model curves copied or projected, the rest
// through the hidden-line driver (line modes) or the interactive hidden line (mode 20);
// shaded modes make copies for the camera. 1 on success, 0 when the edge computation
// failed (the view then keeps its curves).
int16_t auxview_BuildModelView(AuxViewClass& view);
// How many projections were built since the program started (drawing builds none).
int64_t auxview_ProjectionCount();

// Display-mode groups of the builders: shaded modes make copies of solids for the camera
// to shade, the line modes the hidden-line driver's curves, mode 20 the interactive
// hidden line's.
inline bool auxview_IsShadedMode(int16_t mode) {
    return (mode >= 2 && mode <= 6) || (mode >= 17 && mode <= 19);
}
inline bool auxview_IsLineMode(int16_t mode) {
    return mode == 7 || mode == 10 || mode == 11;
}
inline constexpr int16_t AUXVIEW_KERNEL_HIDDEN_LINE_MODE = 20;

// The steps of the projection the builders share.
//
// Replaces the view's generated children by the new entities (pointers, which the view
// then holds): an old curve whose new counterpart has the same geometry stays with its
// links (the dimensions on it among them) and the counterpart is deleted; the rest goes
// through the link graph's matched replacement. Then auxview_LinkViewDimensions.
void auxview_ReplaceGeneratedByMatch(AuxViewClass& view, kelList& fresh);
// Deletes and takes out of the list the entities a projection made that hold a value
// beyond the model's range (a camera far out, a scale near 0): no document could read
// them back. The number taken out, which the log names.
int32_t auxview_DropOutOfModelRange(const AuxViewClass& view, kelList& fresh);
// The pen of a copy of a model curve a view shows: pen style b for a pen byte b other
// than 0 and 255; for 255 the model's pen with the weight of the pen style named by
// string 4782, when the pen-style list has one.
void auxview_PenForModelCurve(EntData& curve, uint8_t penByte);
// Links every live dimension of the model list that the view owns and that is not linked
// to it yet as a view-dependent child, and draws it red.
void auxview_LinkViewDimensions(AuxViewClass& view);
// Clones of the entities for the camera to shade, owned by the view, on its layer,
// appended to `fresh`.
void auxview_CopyModelForShading(AuxViewClass& view, kelList& entities, kelList* fresh);
// With hiddenLineOption set and an orthographic camera: every curve of `curves` (which
// the list owns) replaced by its projection onto the plane through the world origin
// across the viewing direction (a curve that does not project is dropped); with
// hiddenLineParameter set too, each then replaced by a simpler circle, arc or line where
// one stands for it within 0.0001. Otherwise nothing changes.
void auxview_FlattenOntoViewPlane(const AuxViewClass& view, kelList* curves);
// The parent view of a derived view: its first parent through LINK_AUXVIEW_PARENT that
// is a drawing view; null without one.
AuxViewClass* auxview_ParentView(AuxViewClass& view);
// The mark on the parent view that defines a derived view (its LINK_AUXVIEW_DIMENSION
// parent), or null.
EntData* auxview_ViewMark(AuxViewClass& view);

// An auxiliary view: its camera folded out of the parent view along the fold line (the
// mark's first two points, else points 2 and 3), then the parent's model through it as
// the current drawMode asks. Without a parent view, a fold line or anything the parent
// shows, the view keeps its generated entities.
void auxview_BuildAuxiliaryView(AuxViewClass& view);
// A detail view: what the parent view shows, cut to the detail circle of the mark and
// laid in the circle's plane; in the shaded modes also the detail solid. Without a parent
// view the view keeps what it has.
void auxview_BuildDetailView(AuxViewClass& view);
// The detail circle of the mark (centre its point 0, through its point 1) across the
// view camera's viewing direction, in the foreground colour; null without a dimension as
// mark. The caller owns it.
EntData* auxview_MakeDetailCircle(AuxViewClass& view);
// The subtype and marker of the detail solid a detail view shades.
inline constexpr uint8_t AUXVIEW_DETAIL_SOLID_KIND = 225;
inline constexpr int16_t AUXVIEW_DETAIL_SOLID_MARKER = 555;

// The new curve (of `fresh`, entity pointers) that stands for an old generated curve: of
// the same type and edge id, on the same points (within 1e-9); null when there is none,
// and always for an entity that is no curve.
// A dimension on the old curve moves to it when a view is rebuilt.
EntData* auxview_FindCounterpart(EntData& old, kelList& fresh);

// The photorender hook of drawing views: renders the view's contents through its camera
// into its picture and answers whether a picture was made. Without one no picture is made.
using AuxViewPhotoRenderer = std::function<bool(AuxViewClass& view)>;
// Installs the hook (empty: none); answers the previous one.
AuxViewPhotoRenderer auxview_SetPhotoRenderer(AuxViewPhotoRenderer renderer);

// The drawing view of the model list with an entity id, or null.
AuxViewClass* auxview_FindById(int32_t id);

// ---- the drawing sheet ----

// The box (minimum x, y, maximum x, y in the view's coordinates) of what a drawing sheet
// shows in model space on visible layers: the frames of its drawing views, its border,
// title block and notes. False when the drawing holds no live model-to-sheet view, so
// shows no sheet.
bool auxview_SheetBox(const ModelView& view, double box[4]);
// Whether the drawing shows a drawing sheet: a live model-to-sheet view on a visible layer.
bool auxview_ShowsSheet();
// The sheet units that stand for one inch of paper on a sheet of that box. A sheet is
// drawn in inches, tenths or hundredths: in the largest of them that leaves its longer
// side at least a letter page's shorter side (8.5 in), so 10 for the shipped title block
// of 110 by 80 and 1 for a sheet drawn to paper size. At least 1.
double auxview_PaperFactor(const double box[4]);

// ---- the active view and membership ----

// Makes the view the active one (on) or not; the application's active view follows.
void auxview_SetActive(AuxViewClass& view, bool on);
// Deactivates every active view of the model list; no view is active afterwards.
void auxview_DeactivateAll();
// With no active view: whether the entity is in model space (owning-view id 0); with a
// deleted active view: false; else whether the active view owns it.
bool auxview_IsInActiveSheetView(const EntData& entity);
// Hands an entity made while a view is active to that view (owned by it and linked as a
// view-dependent child; a group's members owned too). 0 with no active view or for a
// drawing view; 1 otherwise.
int16_t auxview_AddToActiveView(EntData* entity);
// Hands an entity in a view's model space (a view mark on its parent) to that view the
// same way; 0 for a drawing view or no entity.
int16_t auxview_AddToView(AuxViewClass& view, EntData* entity);
// Whether the entity is a curve the view generated (owned by a view, with a generating
// parent).
bool auxview_IsGenerated(const EntData& entity);
// Whether the entity belongs to a drawing view through a view-dependent link.
bool auxview_IsViewDependent(const EntData& entity);
// For a generated curve carrying an edge id: the model solid (or the feature of it) that
// holds the edge; otherwise the entity itself.
EntData* auxview_FindSourceEntity(EntData* entity);
// For a generated curve whose model edge is a circle or a circular arc: its centre in
// model space. False for any other entity.
bool auxview_GetEdgeCircle(EntData& curve, Pt3D* centre);

// ---- derived views ----

// The detail solid of a detail view: the union of the shown solids cut by the cylinder
// through the detail circle (centre, unit normal, radius). The cylinder reaches past the
// solids' box on both sides along the normal, so a deep model is never cut off.
tvk::OpResult auxview_DetailSolidBody(const std::vector<tvk::BodyPtr>& solids, const Pt3D& centre,
                                      const Pt3D& normal, double radius);

// The camera of an auxiliary view folded out of its parent view along the fold line from
// a to b: looking along the unit normal n = unit(parent's viewing direction x (b - a)),
// negated when reversed, from 300 units out; the target a; up along the fold line.
struct AuxViewCamera {
    Pt3D eye;
    Pt3D target;
    Pt3D up;
};
bool auxview_AuxiliaryCamera(const Pt3D& parentDirection, const Pt3D& a, const Pt3D& b, bool reversed,
                             AuxViewCamera* out);
