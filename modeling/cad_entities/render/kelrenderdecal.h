// Render decals: labels and logos on the faces of a solid.
//
// kelRenderDecal (type 36) is a picture, a plain colour or any colour shader
// seen through a mask and cut to a width-by-height rectangle, laid onto one
// face of its solid (the decal's LINK_RENDER_DECAL parent) by a texture space.
// It holds six kit shaders wired into two nested "decal" colour shaders: the
// inner one paints the logo through the mask, the outer one paints the inner
// one through the crop, both over the base colour that the material gives
// (SetBaseColor) and in the same texture space.
//
// Four mode tables choose what each member shader is: crop (2001 Shader,
// 2002 Tile), wrap (1 Shader, 2 Planar, 3 Cylindrical, 4 Spherical,
// 5 Normal), mask (101 Shader, 103 Stencil, 104 Factor) and logo (1001
// Shader, 1002 Image, 1003 Color). Names ignore case.
//
// Placement: def point 0 is the location on the face, def point 1 the wrap
// centre behind it (the normal runs from 1 to 0, their distance is the wrap
// radius). The face is kept by its persistent id and surface parameters, so
// an edit of the solid carries the decal along (Update); a face that cannot
// be evaluated leaves the decal where it was and says so in the log.
//
// The document record is one block: version, face data, flags, rotation,
// size, then each mode code followed by what that mode needs. Stencil and
// logo pictures are kept in the kit as full paths in the textures folder and
// saved as bare names.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "modeling/appstate/pen.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/math/pt3d.h"
#include "modeling/photorender/kelrendermaterial.h"
#include "modeling/photorender/kelshadercolor.h"

class Matrix3D;

// The text id of the default name.
inline constexpr uint32_t DECAL_STR_NAME = 3644;
// The folder of texture pictures.
inline constexpr int32_t DECAL_TEXTURE_FOLDER = 12;
// Sizes at or below this are taken as unset (1.0 is stored instead).
inline constexpr double DECAL_MIN_SIZE = 0.0001;
// The most draw points a decal makes (outline and axes).
inline constexpr int DECAL_MAX_DRAW_POINTS = 46;

enum DecalCropMode : int16_t { DECAL_CROP_SHADER = 2001, DECAL_CROP_TILE = 2002 };
enum DecalWrapMode : int16_t {
    DECAL_WRAP_SHADER = 1,
    DECAL_WRAP_PLANAR = 2,
    DECAL_WRAP_CYLINDRICAL = 3,
    DECAL_WRAP_SPHERICAL = 4,
    DECAL_WRAP_NORMAL = 5
};
enum DecalMaskMode : int16_t {
    DECAL_MASK_SHADER = 101,
    DECAL_MASK_TEXT = 102,
    DECAL_MASK_STENCIL = 103,
    DECAL_MASK_FACTOR = 104
};
enum DecalLogoMode : int16_t { DECAL_LOGO_SHADER = 1001, DECAL_LOGO_IMAGE = 1002, DECAL_LOGO_COLOR = 1003 };
// A logo code no table has: a record holding it is read as Image with its name skipped.
inline constexpr int16_t DECAL_LOGO_LEGACY = 1004;

// One row of a mode table: the code, its name in files and dialogs, and the
// kit prototype the mode gives its member shader (null for the Shader rows).
struct DecalModeRow {
    int32_t code = 0;
    const char* name = nullptr;
    const char* prototype = nullptr;
};

// The rows by index (0-based); false out of range.
bool decal_CropModeAt(int index, DecalModeRow* row);
bool decal_WrapModeAt(int index, DecalModeRow* row);
bool decal_MaskModeAt(int index, DecalModeRow* row);
bool decal_LogoModeAt(int index, DecalModeRow* row);
// The name of a code, copied into the buffer when one is given; null when no row has it.
const char* decal_CropModeName(int code, char* buffer, int size);
const char* decal_WrapModeName(int code, char* buffer, int size);
const char* decal_MaskModeName(int code, char* buffer, int size);
const char* decal_LogoModeName(int code, char* buffer, int size);
// The code of a name, ignoring case; 0 when unknown.
int decal_CropModeCode(const char* name);
int decal_WrapModeCode(const char* name);
int decal_MaskModeCode(const char* name);
int decal_LogoModeCode(const char* name);

// The decal fields a placement undo records and restores (all own fields
// but the mask factor). Plain data: copied into and out of the undo block.
struct DecalPlacement {
    int32_t faceId = -1;
    double faceU = 0.0;
    double faceV = 0.0;
    int16_t lockNormal = 1;
    int16_t autoWrap = 1;
    double rotation = 0.0;
    double width = 1.0;
    double height = 1.0;
    int16_t cropMode = 0;
    int16_t wrapMode = 0;
    int16_t maskMode = 0;
    int16_t logoMode = 0;
    char maskText[256] = "";
};

// What a decal asks of its solid's body: the layers above install the
// kernel's answers; the default answers nothing (the decal then stays where
// it was).
class DecalSurfacePort {
  public:
    virtual ~DecalSurfacePort() = default;
    // The point and unit normal of the solid's face at (u, v); false when
    // the body has no such face or it cannot be evaluated.
    virtual bool EvalFace(const EntData* /*solid*/, int32_t /*faceId*/, double /*u*/, double /*v*/,
                          Pt3D* /*point*/, Pt3D* /*normal*/) {
        return false;
    }
    // The principal curvatures of the body at a point of it.
    virtual bool Curvatures(const EntData* /*solid*/, const Pt3D& /*point*/, double* /*k1*/, double* /*k2*/) {
        return false;
    }
    // Whether a ray from start along direction passes within radius of an
    // edge of the solid's body.
    virtual bool RayMeetsEdge(const EntData* /*solid*/, const Pt3D& /*start*/, const Pt3D& /*direction*/,
                              double /*radius*/) {
        return false;
    }
    // The first face of the solid's body the ray hits: its id, surface
    // parameters and the hit point; false when it hits none.
    virtual bool RayFirstFace(const EntData* /*solid*/, const Pt3D& /*start*/, const Pt3D& /*direction*/,
                              double /*radius*/, int32_t* /*faceId*/, double* /*u*/, double* /*v*/,
                              Pt3D* /*point*/) {
        return false;
    }
};
DecalSurfacePort& decal_SurfacePort();
// Installs the port (null: the default again).
void decal_SetSurfacePort(DecalSurfacePort* port);

class kelRenderDecal : public EntData, public kelDecalLayer {
  public:
    // An empty decal, or one read from a decal library file (its result not checked).
    explicit kelRenderDecal(const char* specFile = nullptr);
    // Own fields, a duplicate flag record (new id) and the points; the four
    // member shaders copied, the two decal shaders new, then wired.
    kelRenderDecal(const kelRenderDecal& other);
    kelRenderDecal& operator=(const kelRenderDecal&) = delete;
    ~kelRenderDecal() override;

    // As the copy constructor onto this decal (the two decal shaders stay).
    void CopyFrom(const kelRenderDecal& other);

    // ---- Size and orientation ----
    void SetRotation(double degrees) { place_.rotation = degrees; }
    double GetRotation() const { return place_.rotation; }
    void SetWidth(double value) { place_.width = value <= DECAL_MIN_SIZE ? 1.0 : value; }
    void SetHeight(double value) { place_.height = value <= DECAL_MIN_SIZE ? 1.0 : value; }
    double GetWidth() const { return place_.width; }
    double GetHeight() const { return place_.height; }
    // The default size: one document length unit (10 for millimetres, 0.1
    // for metres), in inches.
    static double DefaultSize();
    // The diagonal of the picture the decal shows (a logo picture or a
    // stencil mask), laid out at its width and height; 1.0 when it shows none.
    double PictureDiagonal() const;

    // ---- Face and flags ----
    int32_t FaceId() const { return place_.faceId; }
    double FaceU() const { return place_.faceU; }
    double FaceV() const { return place_.faceV; }
    void SetFace(int32_t id, double u, double v);
    bool LockNormal() const { return place_.lockNormal != 0; }
    void SetLockNormal(bool on) { place_.lockNormal = on ? 1 : 0; }
    bool AutoWrap() const { return place_.autoWrap != 0; }
    void SetAutoWrap(bool on) { place_.autoWrap = on ? 1 : 0; }
    const DecalPlacement& Placement() const { return place_; }

    // ---- Modes: false (nothing changed) for an unknown code; the same code
    // again without force changes nothing. A mode with a kit prototype gives
    // its member a new kit shader and wires it into its parent again. ----
    bool SetCropMode(int code, bool force = false);
    bool SetWrapMode(int code, bool force = false);
    bool SetMaskMode(int code, bool force = false);
    bool SetLogoMode(int code, bool force = false);
    // The code set (0 for an unknown name, then nothing changes).
    int SetCropModeByName(const char* name);
    int SetWrapModeByName(const char* name);
    int SetMaskModeByName(const char* name);
    int SetLogoModeByName(const char* name);
    int GetCropMode() const { return place_.cropMode; }
    int GetWrapMode() const { return place_.wrapMode; }
    int GetMaskMode() const { return place_.maskMode; }
    int GetLogoMode() const { return place_.logoMode; }
    const char* GetCropModeName(char* buffer = nullptr, int size = 0) const;
    const char* GetWrapModeName(char* buffer = nullptr, int size = 0) const;
    const char* GetMaskModeName(char* buffer = nullptr, int size = 0) const;
    const char* GetLogoModeName(char* buffer = nullptr, int size = 0) const;
    // The Shader mode with a kit prototype of the caller's choice.
    bool SetCropShader(const char* prototype);
    bool SetWrapShader(const char* prototype);
    bool SetMaskShader(const char* prototype);
    bool SetLogoShader(const char* prototype);

    // ---- Mode arguments ----
    bool SetCropTile(double hBlend, double vBlend);
    bool SetMaskStencil(const char* file);
    // The bare picture name while the mask is Stencil, else empty.
    std::string GetMaskStencil() const;
    // Keeps the factor whatever the outcome.
    bool SetMaskFactor(double factor);
    double GetMaskFactor() const;
    // No mask row has the text code: always false, the text kept.
    bool SetMaskText(const char* text);
    std::string GetMaskText() const;
    bool SetLogoImage(const char* file);
    std::string GetLogoImage() const;
    bool SetLogoColor(const Color8& color);
    Color8 GetLogoColor() const;
    // The material's colour shader under both decal shaders; true when both take it.
    bool SetBaseColor(kelShader& color) override;

    // ---- Library files ----
    bool ReadSpec(const char* file);
    // A new decal library file with its preview scene; false when it cannot be written.
    bool WriteSpec(const char* file, const char* category, const char* name);
    // A Stencil mask and an Image logo made from the alpha channel of a
    // picture in the textures folder (mask red = alpha * factor). The
    // pictures get new names there, never over an existing file.
    bool MakeMaskAndLogo(const char* picture, double factor);
    // The full path of a texture: a path as given, a bare name found in the
    // textures folder as its path, else the bare name (logged).
    static std::string _FixTextureFileName(const char* name);

    // ---- Placement and texture space ----
    // The unit normal (point 1 to point 0), (0, 0, 1) without points.
    Pt3D Normal() const;
    // The distance of the two points, 1.0 without points.
    double WrapRadius() const;
    // Puts the decal at a surface point with the principal curvatures there;
    // chooses the wrap when autoWrap is on or the radius is 0 (a mean radius
    // up to the diagonal of the application state's model box wraps as a
    // sphere, a larger one lies flat). False without an application state
    // or for a normal of no length.
    bool PlaceAt(const Pt3D& location, Pt3D normal, double k1, double k2, double radius);
    bool SetWrapRadius(double radius);
    void SetTextureSpace(const Pt3D& location, const Pt3D& centre);
    bool MakeFrame(const Pt3D& n, Pt3D* u, Pt3D* v) const;
    // The outline segments and three axis segments; at most 46 points.
    int BuildDrawPoints(Pt3D* points, double axisLength) const;
    // Adds the turn a rotating transform gives the decal's frame.
    void TurnWithTransform(const Matrix3D& m);

    // The solid the decal lies on: the last solid of its parent's feature
    // chain (the parent over LINK_RENDER_DECAL); null without a parent.
    EntData* GetOwnerSolid() const;

    // ---- Entity operations ----
    // Places the decal again from its face id and surface parameters on the
    // solid's current body. A face the body no longer has, or no solid,
    // leaves the decal where it was (logged) and answers 0.
    int Update() override;
    // A scaling transform scales the size. A translation (a drag or a nudge)
    // carries the decal's target: the location moved by it. The view's line
    // of sight through the target re-targets the decal onto the face of its
    // solid found there; over an edge of the solid, or past it, the decal
    // stays. Other transforms turn the rotation with the frame and move the
    // points. Then Update, and the dependents unless the kind is 3.
    void Transform(int kind, Matrix3D matrix) override;
    // The base operations (extents, pick, draw) see the wrap centre only
    // while it can be edited: the points are shown and the normal is free.
    int32_t NumDefPts() const override;
    void ComputeExtents(int flags) override;
    void GetExtents(int flags, Pt3D* min, Pt3D* max) override;
    // The outline and def points as any entity; missing them, a click inside
    // the outline (seen in the view) picks the decal at its location.
    int Pick(PickRequest* request, PickResult* hit, void* hitData) override;
    // The outline and axes as segments, and the normal line while the wrap
    // centre can be edited.
    void Draw(int mode) override;
    void DrawDefPoints(int mode, int marker) override;
    int WriteData(FILE* stream, signed char mode, int generation) override;
    int ReadData(FILE* stream, signed char mode) override;
    int16_t Undo(int action, int32_t value) override;
    void Tessellate(int kind, double a, double b) override;
    EntData* Clone(const Matrix3D& matrix) const override;
    const char* DefaultName(char* buffer, int size, int withId) override;
    void SetColorRGB(uint8_t red, uint8_t green, uint8_t blue) override;
    void SetColor(const Color8& color) override;

    // Member shaders, for the material and the render engine.
    kelShaderColor& OuterDecal() override { return *outer_; }
    kelShaderColor& InnerDecal() override { return *inner_; }
    // The material of the decal's own render properties, or null.
    kelRenderMaterial* DecalMaterial() override;
    kelShaderTxSpace& TextureSpace() { return *texSpace_; }
    kelShaderTrans& CropShader() { return *crop_; }
    kelShaderColor& LogoShader() { return *logo_; }
    kelShaderTrans& MaskShader() { return *mask_; }

    // Undo restore callbacks: true when they restored something.
    static bool RestorePlacement(EntData* entity, const void* block, int32_t size);
    static bool RestoreCopy(EntData* entity, const void* block, int32_t size);

  private:
    void Wire();
    bool ModeMember(int table, int code, bool force, const char* prototype);
    bool Rewire(int table);
    bool ReadCrop(IniFile& ini);
    bool ReadWrap(IniFile& ini);
    bool ReadMask(IniFile& ini);
    bool ReadLogo(IniFile& ini);
    // Moves the decal's face onto the one seen through the target (the hit
    // point out); false when it stays.
    bool Retarget(const Pt3D& target, Pt3D* hit);

    // The def point count the base operations see during a call; -1 outside one.
    int32_t seenPoints_ = -1;
    friend class DecalSeenPoints;

    double maskFactor_ = 1.0;
    DecalPlacement place_;
    std::unique_ptr<kelShaderColor> outer_;
    std::unique_ptr<kelShaderTxSpace> texSpace_;
    std::unique_ptr<kelShaderTrans> crop_;
    std::unique_ptr<kelShaderColor> inner_;
    std::unique_ptr<kelShaderColor> logo_;
    std::unique_ptr<kelShaderTrans> mask_;
};

// The decal of an entity, or null.
kelRenderDecal* decal_Of(EntData* entity);

// Registers type 36 with the document reader (the second call takes it away).
void decal_Register();
void decal_Unregister();
