// kelPictureFilterC: exports the current view as a picture file.
//
// The view is redrawn as it stands or zoomed to the model first, its pixels
// are taken from the program's own drawing (never through the clipboard) into
// a temporary picture, and the picture writes itself in the format the
// target's extension names. With "IgnoreBackground" the background is white
// for the picture and the user's colours are put back afterwards. The options
// live in the owner dialog's settings file under the section "SaveBMP".
#pragma once

#include <cstdint>
#include <string>

#include "modeling/files/filters/filefilter.h"
#include "platform/render/image_files.h"

class kelCheckBtnControl;
class kelCtlPage;
class kelDropDownControl;
class kelEditControl;
class kelTextControl;

// The pixels of the current view at the window's size.
class PictureCapturePort {
  public:
    virtual ~PictureCapturePort() = default;
    // Redraws the view (zoomed to the model's extents unless viewAreaOnly)
    // and reads its pixels; false with a message when there is no view to read.
    virtual bool Capture(bool viewAreaOnly, ImgPixels* out, std::string* message);
};

PictureCapturePort& picture_CapturePort();
void picture_SetCapturePort(PictureCapturePort* port);

inline constexpr int32_t PICTURE_ID_WIDTH = 6701;
inline constexpr int32_t PICTURE_ID_HEIGHT = 6702;
inline constexpr int32_t PICTURE_ID_FORMAT = 6703;
inline constexpr int32_t PICTURE_ID_VIEW_AREA = 6704;
inline constexpr int32_t PICTURE_ID_BACKGROUND = 6705;
inline constexpr uint32_t PICTURE_STR_WIDTH = 8803;
inline constexpr uint32_t PICTURE_STR_HEIGHT = 8804;
inline constexpr uint32_t PICTURE_STR_FORMAT = 8805;
inline constexpr uint32_t PICTURE_STR_VIEW_AREA = 8806;
inline constexpr uint32_t PICTURE_STR_BACKGROUND = 8807;

class kelPictureFilterC : public kelFileFilterC {
  public:
    // Named by its own text unless the caller gives one (a dialog that offers
    // the raster import under the same text).
    kelPictureFilterC(kelDialog* owner, int32_t layoutFlag, const char* nameText,
                      kelCtlPage* optionsPage = nullptr);

    // The file type of the kept format name, compared in upper case; -1 (and
    // "Unsupported format specified" logged) for a name of no format.
    int16_t GetFileType() const;
    int16_t Import(const FileSpec* spec) override;
    // 1 when the picture file was written; refused with a message for an
    // unsupported format name or a target format that cannot be written.
    int16_t Export(const FileSpec& spec) override;
    // The extension of every listed format, JPEG's and TIFF's short forms too.
    bool TakesExtension(const std::string& extension) const override;
    // Makes the controls on the first call (the size fields lie outside the
    // page's visible part), selects "BMP" in the format list, disables the
    // owner's scope box (a check box of id 12) and shows the format list and the two check boxes.
    int16_t ShowOptions(int16_t forImport) override;
    // Hides every control and enables the owner's scope box again.
    int16_t HideOptions() override;
    // OK takes the size fields (0: the window's size) and the check boxes; a
    // new selection in the format list becomes the format name ("NONE"
    // without one).
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void SaveOptions() override;
    void LoadOptions() override;

    uint16_t Width() const { return width_; }
    uint16_t Height() const { return height_; }
    const std::string& FormatName() const { return formatName_; }
    // The kept format; a format of the list also becomes the default
    // extension, so that a batch conversion names its files in the format
    // they are written in.
    void SetFormatName(const std::string& name);
    bool ViewAreaOnly() const { return viewAreaOnly_; }
    void SetViewAreaOnly(bool on) { viewAreaOnly_ = on; }
    bool IgnoreBackground() const { return ignoreBackground_; }
    void SetIgnoreBackground(bool on) { ignoreBackground_ = on; }

  private:
    void FillControls();

    kelCtlPage* optionsPage_;
    int32_t layoutFlag_;
    kelTextControl* widthLabel_ = nullptr;
    kelTextControl* heightLabel_ = nullptr;
    kelTextControl* formatLabel_ = nullptr;
    kelEditControl* widthField_ = nullptr;
    kelEditControl* heightField_ = nullptr;
    kelDropDownControl* formatList_ = nullptr;
    kelCheckBtnControl* viewAreaBox_ = nullptr;
    kelCheckBtnControl* backgroundBox_ = nullptr;
    std::string formatName_ = "BMP";
    bool viewAreaOnly_ = false;
    bool ignoreBackground_ = false;
    uint16_t width_ = 0;
    uint16_t height_ = 0;
};
