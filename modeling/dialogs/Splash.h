// The splash and about window (kelSplashDlgC): one window in two modes.
//
// Splash mode (0) is the picture shown while the program starts: no
// controls, no mouse, painted only when the application main repaints it,
// closed by Splash_Close. About mode (1) is the same picture run modally from
// Help > About, with an OK button, link areas on the logo strip that open the
// web pages of the components Torvex is built on, an optional "Show Paths"
// button with a list of the program's folders, and a credit line revealed by
// pressing both mouse buttons with Control and Shift held.
//
// The layout (picture, sizes, colours, text positions) comes from
// "splash.ini" [Settings] in the settings folder; a missing file, key or
// unusable value keeps its default. The addresses of the link areas come
// from the factory preferences' [Splash] section. Only web addresses
// (http, https) are opened, by the desktop's URL handler: an edited settings
// file cannot make this window start a program. A program started with
// "HIDE" shows neither mode.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "modeling/appstate/pen.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/rect/kelrect.h"

inline constexpr int16_t SPLASH_MODE_SPLASH = 0;
inline constexpr int16_t SPLASH_MODE_ABOUT = 1;
// Control ids of the about mode.
inline constexpr int32_t SPLASH_SHOW_PATHS = 102;
inline constexpr int32_t SPLASH_PATHS = 105;
// The logo strip among the bitmap resources.
inline constexpr int32_t SPLASH_STRIP_PICTURE = 4600;
// How far the link areas move down in about mode (fixed, whatever the picture's height).
inline constexpr int16_t SPLASH_ABOUT_LINK_SHIFT = 386;

// The layout of "splash.ini" [Settings].
struct SplashLayout {
    int32_t pictureId = 4500;
    int16_t width = 530;
    int16_t height = 350;
    Color8 versionColor{0, 50, 220};
    Color8 creditColor{0, 0, 0};
    Color8 creditShadow{192, 192, 192};
    int16_t creditX = 45;
    int16_t creditY = 23;
    int16_t versionX = 8;
    int16_t versionY = 319;
    bool showPaths = false;
};
// Reads the layout; every key that is missing or unusable (a picture size
// outside 16..4000, say) keeps its default.
SplashLayout Splash_ReadLayout();
// The path of "splash.ini".
std::string Splash_LayoutPath();

// One link area of the logo strip, in splash-mode window coordinates.
struct SplashLink {
    const char* name;     // the component, drawn on its tile
    const char* key;      // the entry of the factory preferences' [Splash]
    const char* address;  // the default address (empty: none)
    kelRect area;
};
inline constexpr int SPLASH_LINK_COUNT = 6;
const SplashLink* Splash_Links();

// "Torvex v8 SP1 Build (841) - OCCT 7.6.3 - Linux x86_64": the product, the
// build number the documents carry and the kernel release actually used.
std::string Splash_VersionLine();
// Whether a text is a web address this window may open ("http://" or
// "https://", any case, and something after it).
bool Splash_IsWebAddress(const std::string& address);

class kelSplashDlgC : public kelDialog {
  public:
    kelSplashDlgC(const SplashLayout& layout, int16_t mode);
    ~kelSplashDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;
    // Paints the picture, the logo strip, the version line and, once
    // revealed, the credit line.
    virtual void DrawContents();

    int16_t Mode() const { return static_cast<int16_t>(GetHelpValue()); }
    bool CreditShown() const { return creditShown_ != 0; }
    bool PathsShown() const { return pathsShown_ != 0; }
    // Link area i in this window's coordinates (moved down in about mode).
    kelRect LinkArea(int i) const;
    const SplashLayout& Layout() const { return layout_; }

  private:
    // The link area under a point of the window; -1 for none.
    int LinkAt(int16_t x, int16_t y) const;
    void OpenLink(int link);
    void TogglePaths();
    void FillPaths();

    SplashLayout layout_;
    int16_t creditShown_ = 0;
    int16_t pathsShown_ = 0;
};

// Shows the window in a mode: splash mode is kept and painted at once;
// about mode runs modally and is deleted afterwards. Nothing in a hidden
// instance, or while a window already exists.
void Splash_Show(int16_t mode);
// Repaints the kept splash window at once.
void Splash_Redraw();
// Closes and deletes the kept window.
void Splash_Close();
// The window that exists (null: none).
kelSplashDlgC* Splash_Window();
// Whether the instance runs hidden; the shell's flag unless a test installs
// its own question (null restores the shell's).
void Splash_SetHiddenQuery(std::function<bool()> hidden);
