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

class kelPictureFilterC : public kelFileFilterC {
  public:
    kelPictureFilterC(kelDialog* owner, int32_t layoutFlag, const char* nameText);

    // The file type of the kept format name, compared in upper case; -1 (and
    // "Unsupported format specified" logged) for a name of no format.
    int16_t GetFileType() const;
    int16_t Import(const FileSpec* spec) override;
    // 1 when the picture file was written; refused with a message for an
    // unsupported format name or a target format that cannot be written.
    int16_t Export(const FileSpec& spec) override;
    // The extension of every listed format, JPEG's and TIFF's short forms too.
    bool TakesExtension(const std::string& extension) const override;
    void SaveOptions() override;
    void LoadOptions() override;

    const std::string& FormatName() const { return formatName_; }
    void SetFormatName(const std::string& name) { formatName_ = name; }
    bool ViewAreaOnly() const { return viewAreaOnly_; }
    void SetViewAreaOnly(bool on) { viewAreaOnly_ = on; }
    bool IgnoreBackground() const { return ignoreBackground_; }
    void SetIgnoreBackground(bool on) { ignoreBackground_ = on; }

  private:
    int32_t layoutFlag_;
    std::string formatName_ = "BMP";
    bool viewAreaOnly_ = false;
    bool ignoreBackground_ = false;
    uint16_t width_ = 0;
    uint16_t height_ = 0;
};
