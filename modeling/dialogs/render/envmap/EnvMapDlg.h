// The views' environment-map and zebra dialog (kelEnvMapDlg, "Environment
// Map Settings"): which picture shaded faces reflect, from one of three
// sources chosen in the category list (an image file of the environment-map
// texture folder, a plain colour, or one of the ten zebra-stripe bitmaps)
// with the property of that source on its page. The dialog works on a copy
// of its caller's record and rebuilds the copy's picture on every change;
// after OK the caller takes the copy.
//
// The image page selects the stored picture by its name (not by its place in
// the folder's list, which changes when the folder does), or no image when
// the folder no longer has it. The colour page holds typed components to
// 0..255. The preview group shows the working picture; with auto-update
// ticked a one-second countdown after each change redraws it, and the Update
// button redraws it at once and gets its plain caption back. The type
// drop-down above the categories holds its one fixed choice; choosing a
// preview shape counts as a change (the countdown restarts), and a choice of
// no item puts either drop-down back on its first item.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modeling/dialogs/render/colour_rows.h"
#include "modeling/display/render_modes/envmap.h"
#include "modeling/ui/controls/ctlpage.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/dialog/timer.h"
#include "modeling/ui/rect/kelrect.h"

class kelEnvMapDlg;

// Control ids.
inline constexpr int32_t ENVDLG_TYPE_LABEL = 1003;
inline constexpr int32_t ENVDLG_TYPE = 1004;
inline constexpr int32_t ENVDLG_CATEGORIES = 1007;
inline constexpr int32_t ENVDLG_PROPERTIES = 1009;
inline constexpr int32_t ENVDLG_PAGE_FRAME = 1010;
inline constexpr int32_t ENVDLG_PREVIEW = 1012;
inline constexpr int32_t ENVDLG_AUTO_UPDATE = 1014;
inline constexpr int32_t ENVDLG_UPDATE = 1016;
inline constexpr int32_t ENVDLG_PREVIEW_SHAPE = 1017;
inline constexpr int32_t ENVDLG_HELP = 1019;
inline constexpr int32_t ENVDLG_COLOUR_NAMES = 1027;
inline constexpr int32_t ENVDLG_RED = 1029;  // green 1032, blue 1035; each slider one above its field
inline constexpr int32_t ENVDLG_FILES = 1052;
inline constexpr int32_t ENVDLG_THICKNESS = 1053;  // 1053 to 1057: thinnest to thickest
inline constexpr int32_t ENVDLG_HORIZONTAL = 1058;
inline constexpr int32_t ENVDLG_VERTICAL = 1059;

// Texts.
inline constexpr uint32_t ENVDLG_STR_TITLE = 12494;
inline constexpr uint32_t ENVDLG_STR_THINNEST = 12495;
inline constexpr uint32_t ENVDLG_STR_THICKEST = 12496;
inline constexpr uint32_t ENVDLG_STR_SOURCE = 12497;
inline constexpr uint32_t ENVDLG_STR_PROPERTY = 12498;
inline constexpr uint32_t ENVDLG_STR_AUTO_UPDATE = 12499;
inline constexpr uint32_t ENVDLG_STR_SETTINGS = 12470;
inline constexpr uint32_t ENVDLG_STR_ENVIRONMENT_MAP = 12620;

// A page of the dialog: its controls live in the dialog's control list and
// on the page, hidden until the page is activated.
class kelCtrlEMPage : public kelCtlPage {
  public:
    kelCtrlEMPage(kelEnvMapDlg& dialog, int32_t pageId, const char* title, uint32_t flags);

    // The page's controls shown or hidden, and its title on the page frame.
    void Activate(bool active, bool setFocus) override;
    // True when the page handled the event of one of its controls.
    virtual bool HandleControlEvent(int32_t /*controlId*/, kelEvent* /*event*/) { return false; }
    // Keeps the name of the property the page was opened for (63 characters).
    virtual void SetPropertyName(const char* text);
    const char* PropertyName() const { return propertyName_.c_str(); }
    // Writes the page's state into the working record and rebuilds its picture.
    virtual void Apply() = 0;
    virtual void Paint() {}
    int32_t PageId() const { return GetPageId(); }

  protected:
    // The control added hidden to the dialog and to the page.
    void Add(kelControl* control);
    kelEnvMapDlg& owner_;

  private:
    std::string propertyName_;
};

class kelColorCtrlEMPage : public kelCtrlEMPage {
  public:
    explicit kelColorCtrlEMPage(kelEnvMapDlg& dialog);
    void Activate(bool active, bool setFocus) override;
    bool HandleControlEvent(int32_t controlId, kelEvent* event) override;
    void Apply() override;
    void Paint() override;
    void SelectMatchingName();
    const Color8& PageColour() const { return colour_; }

  private:
    void ShowComponents();
    void RepaintSwatch();
    Color8 colour_;
    kelRect swatch_;
    RenderColourNames names_;
    std::array<int16_t, 3> setBySlider_{};
};

class kelStringCtrlEMPage : public kelCtrlEMPage {
  public:
    explicit kelStringCtrlEMPage(kelEnvMapDlg& dialog);
    void Activate(bool active, bool setFocus) override;
    bool HandleControlEvent(int32_t controlId, kelEvent* event) override;
    void Apply() override;
};

class kelThicknessCtrlEMPage : public kelCtrlEMPage {
  public:
    explicit kelThicknessCtrlEMPage(kelEnvMapDlg& dialog);
    void Activate(bool active, bool setFocus) override;
    bool HandleControlEvent(int32_t controlId, kelEvent* event) override;
    void Apply() override;
    void SetMode(int32_t mode) { mode_ = mode; }
    int32_t Mode() const { return mode_; }
    int32_t Thickness() const { return thickness_; }
    int32_t Orientation() const { return orientation_; }

  private:
    int32_t mode_ = 0;
    int32_t thickness_ = -1;
    int32_t orientation_ = -1;
};

// The countdown: ten firings a tenth of a second apart, then the preview.
class UpdateTimerEM : public kelTimer {
  public:
    explicit UpdateTimerEM(kelEnvMapDlg& owner);
    int32_t Notify(int32_t mode) override;
    void Start();
    void Stop();
    int32_t Countdown() const { return countdown_; }

  private:
    kelEnvMapDlg& owner_;
    int32_t countdown_ = 0;
};

class kelEnvMapDlg : public kelDialog {
  public:
    kelEnvMapDlg(const EnvMapSettings& record, kelUserObj* parent, int32_t helpValue, uint32_t flags);
    ~kelEnvMapDlg() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    EnvMapSettings& Working() { return working_; }
    kelCtrlEMPage* CurrentPage() const { return current_; }
    kelThicknessCtrlEMPage& ZebraPage() { return *zebra_; }
    UpdateTimerEM& Timer() { return timer_; }
    bool IsDirty() const { return dirty_ != 0; }

    void SetDirty(int16_t flag);
    void MarkChanged();
    void ShowCountdown(int32_t tenths);
    // Draws the working picture into the preview group and gives the Update
    // button its plain caption back.
    void RefreshPreview();
    void SetHelpText(const char* text);
    void ShowPropertyPage(const char* text);

  private:
    void BuildControls();
    void CreatePages();
    // A drop-down left without a selection goes back to its first item;
    // true when it had one.
    bool KeepSelection(int32_t id);
    void FillCategoryList();
    void FillPropertyList();
    void SelectCategory();
    void SelectProperty();
    void PaintPreview();

    EnvMapSettings working_;
    std::unique_ptr<kelStringCtrlEMPage> image_;
    std::unique_ptr<kelColorCtrlEMPage> colour_;
    std::unique_ptr<kelThicknessCtrlEMPage> zebra_;
    kelCtrlEMPage* current_ = nullptr;
    UpdateTimerEM timer_;
    int16_t dirty_ = 0;
    std::shared_ptr<const EnvMapPicture> shown_;
};
