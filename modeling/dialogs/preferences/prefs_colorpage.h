// kelColorPrefsPage: the Colors page of the preferences dialog: the window
// background (a colour, or a vertical gradient from it to a second colour,
// or a picture of the pictures folder) and the foreground colour, each
// colour with a button that runs the colour chooser, its name and a swatch,
// and a preview of the background with a sample text in the foreground.
// The page works on copies; OK hands them to the group, which saves them,
// decodes a changed picture and repaints the drawing window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "modeling/appstate/pen.h"
#include "modeling/dialogs/preferences/prefs_page.h"
#include "modeling/ui/rect/kelrect.h"

class kelCheckBtnControl;
class kelColorPrefsGroup;
class kelFilesDropDownControl;
class PrefsPicture;

// Control ids of the page.
inline constexpr int32_t COLORPAGE_BACKGROUND = 130;
inline constexpr int32_t COLORPAGE_BACKGROUND2 = 131;
inline constexpr int32_t COLORPAGE_BACKGROUND_NAME = 134;
inline constexpr int32_t COLORPAGE_BACKGROUND2_NAME = 135;
inline constexpr int32_t COLORPAGE_PICTURE = 136;
inline constexpr int32_t COLORPAGE_PICTURE_LIST = 137;
inline constexpr int32_t COLORPAGE_FOREGROUND = 138;
inline constexpr int32_t COLORPAGE_FOREGROUND_NAME = 140;
inline constexpr int32_t COLORPAGE_GRADIENT = 142;

// A vertical gradient over the rectangle of the current port: row i of the n
// rows has first × (n − i) / n + last × i / n of each component (each
// quotient truncated), so the first row is the first colour and the last
// one step short of the last.
void PREFS_DrawGradient(const kelRect& rect, const Color8& first, const Color8& last);

class kelColorPrefsPage : public kelPrefsCtlPage {
  public:
    kelColorPrefsPage(kelColorPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);
    ~kelColorPrefsPage() override;

    void Activate(bool active, bool setFocus) override;
    void Notify(int32_t controlId, kelEvent* event) override;
    void Save() override;
    void Revert() override;
    void Factory() override;
    // Paints the swatches, the preview and the sample text into the current port.
    void Draw() const;

    // The picture chosen in the list becomes the picture name and, when it
    // is a picture, the preview picture.
    void LoadPreviewPicture();

    // Working values.
    Color8 foreground{0, 0, 0};
    Color8 background{255, 255, 255};
    Color8 background2{0, 64, 128};
    int16_t gradient = 1;
    int16_t pictureOn = 0;
    std::string pictureName;

    const kelRect& SwatchA() const { return swatchA_; }
    const kelRect& SwatchB() const { return swatchB_; }
    const kelRect& SwatchC() const { return swatchC_; }
    const kelRect& Preview() const { return preview_; }
    const PrefsPicture* PreviewPicture() const { return previewPicture_.get(); }

    static void Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);

  private:
    void FromGroup();
    void ShowBackgroundNames();
    void ShowForegroundName();
    void SyncGradient();
    void UpdateControls();
    void OnChoose(Color8* colour);
    void OnPictureCheck();
    void Invalidate(const kelRect& rect) const;

    kelColorPrefsGroup& colors_;
    kelDialog* dialog_;
    kelRect swatchA_{67, 35, 88, 56};
    kelRect swatchB_{67, 61, 88, 82};
    kelRect swatchC_{67, 115, 88, 136};
    kelRect preview_{16, 140, 191, 218};
    kelCheckBtnControl* gradientBox_ = nullptr;
    kelCheckBtnControl* pictureBox_ = nullptr;
    kelFilesDropDownControl* pictureList_ = nullptr;
    std::unique_ptr<PrefsPicture> previewPicture_;
};
