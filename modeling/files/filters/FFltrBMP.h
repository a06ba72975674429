// kelBMPFilterC: the import of a raster image file as a picture entity laid
// flat in the plane of the current work plane (import only).
//
// The chosen raster format (the page's list) decides the type code the
// filter answers and so the pattern of the open-file request. Two options
// decide where the picture lands: "ImageCenter" puts its centre, otherwise
// its lower-left corner, on the reference point; "WorkPlaneStartPoint" makes
// the reference point the origin of the current work plane, otherwise the
// world origin. The picture lies in the plane through the reference point
// parallel to the work plane, its X along the plane's X axis, and measures
// its pixel size divided by the screen's dots per inch, whatever the zoom.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "modeling/files/filters/filefilter.h"
#include "modeling/math/pt3d.h"

class kelCheckBtnControl;
class kelCtlPage;
class kelDropDownControl;
class kelTextControl;

// The id of the format list on the page.
inline constexpr int32_t BMP_FILTER_LIST_ID = 1;
// The format a new filter starts with.
inline constexpr const char* BMP_FILTER_FIRST_FORMAT = "BMP (w/Alpha)";
// The entries of the format list.
inline constexpr int BMP_FILTER_FORMATS = 28;

// The type code of a format-list entry (the last entry is the language
// table's text); 0 when no entry has that name.
int16_t bmp_FormatType(const std::string& entry);
// The list entry at index (0 .. 27) and its file extension, "" outside.
std::string bmp_FormatEntry(int index);
std::string bmp_FormatExtension(int index);

// Where the picture goes: the options and the frame of the work plane.
struct PicturePlacement {
    bool imageCenter = true;
    bool workPlaneStart = true;
    Pt3D planeOrigin;
    Pt3D planeX{1, 0, 0};
    Pt3D planeY{0, 1, 0};
};

// The picture's four corners, upper-left, lower-right, lower-left and
// upper-right, for an image of width x height pixels at dpi dots per inch.
void bmp_PictureCorners(int width, int height, double dpi, const PicturePlacement& placement,
                        Pt3D corners[4]);

// The screen's dots per inch that placement uses; tests pin it (an empty
// function restores the screen's own).
void bmp_SetScreenDpi(std::function<double()> dpi);
double bmp_ScreenDpi();

class kelBMPFilterC : public kelFileFilterC {
  public:
    kelBMPFilterC(kelDialog* ownerDialog, kelCtlPage* optionPage);
    ~kelBMPFilterC() override;

    // The chosen format's type code; 19 (with a log line) when the chosen
    // text names no format.
    int16_t GetType() const override;
    // Reads the file into a picture and places it, into the current document
    // as one undo command (scopeFlag set) or into a new window. 1 when placed;
    // 0 on cancel, and after message 5555 when the file cannot be read (then
    // nothing is added and no window opened).
    int16_t Import(const FileSpec* spec) override;
    int16_t ShowOptions(int16_t forImport) override;
    int16_t HideOptions() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void SaveOptions() override;
    void LoadOptions() override;

    const std::string& ChosenFormat() const { return chosenFormat_; }
    // Chooses the first format whose extension this is (any case); false,
    // the choice unchanged, when none is.
    bool ChooseFormatOfExtension(const std::string& extension);

    // The options, loaded from the settings and taken from the page on OK; on
    // (both) without stored keys or a page.
    int16_t workPlaneStartPoint = 1;
    int16_t imageCenter = 1;

  private:
    bool HasPage() const { return ownerDialog != nullptr && importDirection != 0; }

    kelCtlPage* optionPage_;
    kelCheckBtnControl* workPlaneCheck_ = nullptr;
    kelCheckBtnControl* centerCheck_ = nullptr;
    kelTextControl* centerNote_ = nullptr;
    kelTextControl* workPlaneNote_ = nullptr;
    kelDropDownControl* formatList_ = nullptr;
    kelTextControl* formatLabel_ = nullptr;
    std::string chosenFormat_ = BMP_FILTER_FIRST_FORMAT;
};
