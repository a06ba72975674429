// The Render to File dialog (kelRenFileDlgC, window name "Render to File"):
// the render mode, the output format, the picture size in pixels with a lock
// on the view's proportions and, for the QuickTime movie formats, the movie
// texts, the camera, the frames and the panorama's pan and tilt ranges.
//
// The render engine fills the public fields, runs the dialog and reads them
// back after OK; the dialog only checks what the user types. OK is enabled
// while the values for the chosen format are usable, and the status text
// under the size names the first value that is not. Its placement is read
// from its section of "txDialogs.ini" and never written; "OpenResultedImage"
// there is its only setting, written on OK only, so Cancel leaves the file as
// it was.
//
// Sizes are bounded: each side at most the "MaxImageSide" of section "ToFile"
// in "Render.ini" (16,384 when unset), and the side computed from the other
// through the aspect lock is computed in floating point, so neither wraps past
// 32 bits nor asks the renderer for an image of tens of gigabytes.
//
// Formats are offered in the order of the format table; one that cannot be
// written here stays in the list with a note and keeps OK disabled. The
// render mode is kept as item data of its list item, so modes of equal or
// empty names are told apart.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "modeling/math/pt3d.h"
#include "modeling/ui/dialog/dialog.h"

class SunSkyRecord;
class kelInputSet;
class kelInputSetXYZ;

// Control ids.
inline constexpr int32_t RENFILE_KIND = 101;
inline constexpr int32_t RENFILE_FORMAT = 102;
inline constexpr int32_t RENFILE_WIDTH = 103;
inline constexpr int32_t RENFILE_HEIGHT = 104;
inline constexpr int32_t RENFILE_LOCK = 105;
inline constexpr int32_t RENFILE_MOVIE_GROUP = 106;
inline constexpr int32_t RENFILE_TEXT1 = 108;
inline constexpr int32_t RENFILE_TEXT2 = 110;
inline constexpr int32_t RENFILE_FIELD_OF_VIEW = 114;
inline constexpr int32_t RENFILE_OBJECT_MOVIE = 115;
inline constexpr int32_t RENFILE_EYE_X = 117;
inline constexpr int32_t RENFILE_EYE_Y = 119;
inline constexpr int32_t RENFILE_EYE_Z = 121;
inline constexpr int32_t RENFILE_REF_X = 123;
inline constexpr int32_t RENFILE_REF_Y = 125;
inline constexpr int32_t RENFILE_REF_Z = 127;
inline constexpr int32_t RENFILE_FRAMES = 129;
inline constexpr int32_t RENFILE_PAN_COUNT = 133;
inline constexpr int32_t RENFILE_PAN_START = 135;
inline constexpr int32_t RENFILE_PAN_END = 137;
inline constexpr int32_t RENFILE_PAN_INITIAL = 139;
inline constexpr int32_t RENFILE_TILT_COUNT = 143;
inline constexpr int32_t RENFILE_TILT_START = 145;
inline constexpr int32_t RENFILE_TILT_END = 147;
inline constexpr int32_t RENFILE_TILT_INITIAL = 149;
inline constexpr int32_t RENFILE_SUN = 150;
inline constexpr int32_t RENFILE_SUN_TIME_LINE = 151;
inline constexpr int32_t RENFILE_OPEN_IMAGE = 152;
inline constexpr int32_t RENFILE_STATUS = 153;

// The format table: the seven formats offered when the type is free, then
// the movie formats offered when the caller fixes one.
inline constexpr int RENFILE_FORMAT_COUNT = 12;
inline constexpr int RENFILE_FREE_FORMAT_COUNT = 7;
inline constexpr uint16_t RENFILE_FORMATS[RENFILE_FORMAT_COUNT] = {19, 20, 21, 22, 23, 12,
                                                                   28, 29, 39, 40, 41, 65};

// The largest picture side when "Render.ini" names none.
inline constexpr uint32_t RENFILE_DEFAULT_MAX_SIDE = 16384;

// Texts.
inline constexpr uint32_t RENFILE_STR_TITLE = 12500;
inline constexpr uint32_t RENFILE_STR_BAD_WIDTH = 12530;
inline constexpr uint32_t RENFILE_STR_BAD_HEIGHT = 12531;
inline constexpr uint32_t RENFILE_STR_TOO_LARGE = 12532;
inline constexpr uint32_t RENFILE_STR_CANNOT_WRITE = 12533;
inline constexpr uint32_t RENFILE_STR_BAD_FIELD_OF_VIEW = 12534;
inline constexpr uint32_t RENFILE_STR_BAD_POINT = 12535;
inline constexpr uint32_t RENFILE_STR_EYE_AT_TARGET = 12536;
inline constexpr uint32_t RENFILE_STR_BAD_PAN_COUNT = 12537;
inline constexpr uint32_t RENFILE_STR_BAD_TILT_COUNT = 12538;
inline constexpr uint32_t RENFILE_STR_BAD_PAN = 12539;
inline constexpr uint32_t RENFILE_STR_BAD_TILT = 12540;
inline constexpr uint32_t RENFILE_STR_BAD_FRAMES = 12541;
inline constexpr uint32_t RENFILE_STR_NOT_WRITABLE_NOTE = 12542;
inline constexpr uint32_t RENFILE_STR_REFUSED = 12543;

// What can be written, by file-type code (the engine's answer in the
// program; tests give their own).
using RenFileWritable = bool (*)(uint16_t fileType);
void renfile_SetWritable(RenFileWritable writable);
bool renfile_CanWrite(uint16_t fileType);

// The largest picture side: "MaxImageSide" of "ToFile" in "Render.ini",
// 1 to 65,535; RENFILE_DEFAULT_MAX_SIDE when unset or outside.
uint32_t renfile_MaxSide();

// The side the aspect lock gives: truncate(side / aspect) for the height,
// truncate(side x aspect) for the width, in floating point; a result past 32
// bits gives UINT32_MAX (which no bound lets through), never a wrapped one.
uint32_t renfile_HeightFromWidth(uint32_t width, double aspect);
uint32_t renfile_WidthFromHeight(uint32_t height, double aspect);

class kelRenFileDlgC : public kelDialog {
  public:
    // fixedType 0 lets the user choose among the first seven formats; a movie
    // code (28, 29, 39, 40, 41, 65) fixes the format: the list then holds all
    // twelve, is disabled, and the title is the type's name.
    kelRenFileDlgC(uint16_t fixedType, uint32_t flags);
    ~kelRenFileDlgC() override;

    // ---- the fields the engine fills and reads ----
    int32_t renderKind = 3;
    uint16_t fileType = 19;
    uint32_t width = 1024;
    uint32_t height = 1024;
    // Width over height; > 0 locked, < 0 unlocked, 0 no ratio known.
    double aspect = 1.0;
    double fieldOfView = 55.0;
    int16_t objectMovie = 0;
    int32_t frameCount = 10;
    Pt3D eyePoint;  // display units
    Pt3D refPoint;  // display units
    uint16_t panCount = 32;
    double panStart = 0.0;
    double panEnd = 360.0;
    double panInitial = 0.0;
    uint16_t tiltCount = 19;
    double tiltStart = -90.0;
    double tiltEnd = 90.0;
    double tiltInitial = 0.0;
    int16_t sunFlag = 0;
    int16_t openResultedImage = 0;

    // The movie texts (fields 108 and 110); null sets an empty text.
    void SetMovieText1(const char* text);
    void SetMovieText2(const char* text);
    std::string GetMovieText1();
    std::string GetMovieText2();
    // Points in model units, kept in display units.
    void SetEyePoint(const Pt3D& point);
    void SetRefPoint(const Pt3D& point);
    Pt3D GetEyePoint() const;
    Pt3D GetRefPoint() const;

    void HandleEvent(int32_t controlId, kelEvent* event) override;
    // Ending with 0 (Cancel, closing the window) also puts the model's sun
    // record back as it was when the dialog opened.
    void EndDialog(int16_t result) override;
    // Shown modally, the dialog keeps the activation while an input set waits
    // for picks in the drawing window.
    void OnShow(int16_t shown) override;

    void OnInit();
    // Stores the selected format and lays the movie panel out for it; without
    // force nothing when the format is the current one.
    void ApplyFileType(bool force);
    void SetHeightFromWidth(uint32_t newWidth);
    void SetWidthFromHeight(uint32_t newHeight);
    // Enables OK exactly when the values are usable for the format; the
    // status text names the first that is not. Whether OK is enabled.
    bool UpdateOkButton();
    bool CameraIsValid();
    // The text id of the fault shown (0: none).
    uint32_t Fault() const { return fault_; }
    uint32_t MaxSide() const { return maxSide_; }
    uint16_t FixedType() const { return fixedType_; }
    // The dialog's window size as built (pixels).
    int16_t BuiltWidth() const { return builtWidth_; }
    int16_t BuiltHeight() const { return builtHeight_; }
    kelInputSetXYZ* EyeSet() const { return eyeSet_.get(); }
    kelInputSetXYZ* RefSet() const { return refSet_.get(); }

  private:
    void Build();
    void ShowFault(uint32_t fault);
    // Reads a size field: the magnitude of the typed number, 0 when it does
    // not read, UINT32_MAX past 32 bits.
    uint32_t ReadSide(int32_t id);
    void ReadCount(int32_t id, uint16_t* count, uint16_t unreadable);
    void ReadAngle(int32_t id, double* angle, double unreadable);
    bool FieldReads(int32_t id);
    bool AngleReads(int32_t id);

    uint16_t fixedType_ = 0;
    uint32_t maxSide_ = RENFILE_DEFAULT_MAX_SIDE;
    int16_t changeGuard_ = 0;
    int16_t builtWidth_ = -1;
    int16_t builtHeight_ = -1;
    uint32_t fault_ = 0;
    bool initialising_ = false;
    std::unique_ptr<SunSkyRecord> sunBefore_;
    std::unique_ptr<kelInputSetXYZ> eyeSet_;
    std::unique_ptr<kelInputSetXYZ> refSet_;
    std::unique_ptr<kelInputSet> emptySet_;
};
