// The splash and about window (see Splash.h).
#include "modeling/dialogs/Splash.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <string>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/shell/app_main.h"
#include "modeling/shell/app_state.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_system.h"
#include "modeling/win2d/win2d_text.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/winops.h"
#include "modeling/windows/wintable.h"
#include "platform/kernel/bodies/version.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"

namespace {

constexpr int32_t kDialogId = 100;
constexpr const char* kSettings = "Settings";
constexpr const char* kLinkSection = "Splash";
constexpr const char* kLayoutFile = "splash.ini";
// The window has no title bar; its title names it to the window manager.
constexpr const char* kTitle = "Splash";
constexpr short kFactoryPrefsFile = 2;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCredit = 10664;
constexpr const char* kShowPaths = "Show Paths";
constexpr const char* kHidePaths = "Hide Paths";
// The cursor over a link area.
constexpr int16_t kLinkCursor = 9;
// Addresses are read with room for 255 characters.
constexpr std::size_t kAddressSize = 256;
// Picture sizes outside this range are no usable layout.
constexpr int16_t kMinSide = 16;
constexpr int16_t kMaxSide = 4000;

// The tiles of the logo strip (scripts/make_splash_bitmaps.py draws them at
// these places), each naming a component the program is built on.
const SplashLink kLinks[SPLASH_LINK_COUNT] = {
    {"Torvex", "Torvex", "", kelRect(8, 4, 118, 33)},
    {"OpenCASCADE", "OpenCASCADE", "https://dev.opencascade.org", kelRect(124, 4, 234, 33)},
    {"Qt", "Qt", "https://www.qt.io", kelRect(240, 4, 290, 33)},
    {"Eigen", "Eigen", "https://eigen.tuxfamily.org", kelRect(296, 4, 356, 33)},
    {"Embree", "Embree", "https://www.embree.org", kelRect(362, 4, 432, 33)},
    {"FreeImage", "FreeImage", "https://freeimage.sourceforge.io", kelRect(438, 4, 522, 33)},
};

kelSplashDlgC* gWindow = nullptr;
std::function<bool()> gHiddenQuery;

bool Hidden() {
    return gHiddenQuery ? gHiddenQuery() : app_IsHidden();
}

bool ReadColor(IniFile& ini, const char* key, Color8* color) {
    uint8_t r = 0, g = 0, b = 0;
    if (!ini.GetRGB8(kSettings, key, &r, &g, &b))
        return false;
    *color = Color8(r, g, b);
    return true;
}

void ReadPoint(IniFile& ini, const char* key, int16_t* x, int16_t* y) {
    int16_t px = 0, py = 0;
    if (ini.GetPoint(kSettings, key, &px, &py)) {
        *x = px;
        *y = py;
    }
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    const std::size_t n = std::char_traits<char>::length(prefix);
    if (text.size() <= n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

bool Inside(const kelRect& r, int16_t x, int16_t y) {
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

std::string OkText() {
    std::string ok = IString_Text(kOk);
    return ok.empty() ? "OK" : ok;
}

}  // namespace

std::string Splash_LayoutPath() {
    return FILE_GetFolderPathEx(FOLDERID_ENVIRON, kLayoutFile);
}

SplashLayout Splash_ReadLayout() {
    SplashLayout layout;
    IniFile ini(Splash_LayoutPath(), false);
    layout.pictureId = ini.GetINT32(kSettings, "SplashPictId", layout.pictureId);
    int16_t w = 0, h = 0;
    if (ini.GetPoint(kSettings, "SplashPictWdHt", &w, &h) && w >= kMinSide && w <= kMaxSide &&
        h >= kMinSide && h <= kMaxSide) {
        layout.width = w;
        layout.height = h;
    }
    ReadColor(ini, "InfoTxtFgColor", &layout.versionColor);
    ReadColor(ini, "PBTxtFgColor", &layout.creditColor);
    ReadColor(ini, "PBTxtShColor", &layout.creditShadow);
    ReadPoint(ini, "posPB", &layout.creditX, &layout.creditY);
    ReadPoint(ini, "posVER", &layout.versionX, &layout.versionY);
    layout.showPaths = ini.GetBool(kSettings, "ShowPaths", false);
    return layout;
}

const SplashLink* Splash_Links() {
    return kLinks;
}

std::string Splash_VersionLine() {
    const tvk::KernelVersion kernel = tvk::kernelVersion();
    char line[160];
    std::snprintf(line, sizeof line, "%s%s Build (%ld) - OCCT %d.%d.%d - Linux x86_64", APP_PRODUCT_NAME,
                  APP_TITLE_SUFFIX, static_cast<long>(gProgramVersion), kernel.major, kernel.minor,
                  kernel.maintenance);
    return line;
}

bool Splash_IsWebAddress(const std::string& address) {
    return StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://");
}

// ---- the window ----

kelSplashDlgC::kelSplashDlgC(const SplashLayout& layout, int16_t mode)
    : kelDialog(nullptr, kDialogId, kTitle,
                kelRect(0, 0, layout.width,
                        static_cast<int16_t>(layout.height + (mode == SPLASH_MODE_SPLASH ? 73 : 106))),
                mode == SPLASH_MODE_SPLASH ? DLG_BORDER : DLG_BORDER | DLG_MODAL, mode, "Splash"),
      layout_(layout) {
    if (mode == SPLASH_MODE_SPLASH)
        return;
    const int16_t w = layout.width;
    const int16_t h = layout.height;
    AddControl(
        new kelPushBtnControl(this, KEL_ID_OK, 1, OkText().c_str(),
                              kelRect(static_cast<int16_t>((w - 55) / 2), static_cast<int16_t>(h + 78),
                                      static_cast<int16_t>((w + 55) / 2), static_cast<int16_t>(h + 101))));
    AddControl(new kelPushBtnControl(this, SPLASH_SHOW_PATHS, 0, kShowPaths,
                                     kelRect(static_cast<int16_t>(w - 187), static_cast<int16_t>(h + 78),
                                             static_cast<int16_t>(w - 105), static_cast<int16_t>(h + 101))));
    AddControl(new kelListControl(
        this, SPLASH_PATHS, 0, kelRect(5, 5, static_cast<int16_t>(w - 10), static_cast<int16_t>(h + 63)), 0));
    HideItem(SPLASH_PATHS);
}

kelSplashDlgC::~kelSplashDlgC() = default;

kelRect kelSplashDlgC::LinkArea(int i) const {
    if (i < 0 || i >= SPLASH_LINK_COUNT)
        return kelRect();
    kelRect r = kLinks[i].area;
    // The strip starts at H + 36; the areas are laid out for the default 350.
    const int16_t shift = Mode() == SPLASH_MODE_SPLASH ? 0 : SPLASH_ABOUT_LINK_SHIFT;
    r.top = static_cast<int16_t>(r.top + shift);
    r.bottom = static_cast<int16_t>(r.bottom + shift);
    return r;
}

int kelSplashDlgC::LinkAt(int16_t x, int16_t y) const {
    for (int i = 0; i < SPLASH_LINK_COUNT; ++i)
        if (Inside(LinkArea(i), x, y))
            return i;
    return -1;
}

void kelSplashDlgC::DrawContents() {
    const int16_t w = layout_.width;
    const int16_t h = layout_.height;
    win2d_SetFont(font_IndexByName("Arial"), 13, 1);
    if (pathsShown_ != 0)
        return;
    // The picture fills W x H from row 35 and the strip W x 36 from row H + 36:
    // at the pictures' own sizes (the layout's defaults) nothing is stretched.
    win2d_DrawBitmap(1, 0, 35, w, static_cast<int16_t>(h + 35), layout_.pictureId, 0);
    win2d_DrawBitmap(1, 0, static_cast<int16_t>(h + 36), w, static_cast<int16_t>(h + 72),
                     SPLASH_STRIP_PICTURE, 0);
    Color8 previousBack;
    win2d_SetBackColor(&previousBack, Color8(255, 255, 255));
    // The components' names on their tiles of the strip.
    win2d_SetColor(Color8(255, 255, 255));
    // The names are measured at the first paint of the first window only:
    // the font and the names never change. They and the version line are
    // drawn from the port's glyph cache, as every paint draws the same texts.
    static std::vector<int16_t> tileTextLeft;
    if (tileTextLeft.empty()) {
        for (int i = 0; i < SPLASH_LINK_COUNT; ++i) {
            const kelRect& tile = kLinks[i].area;
            int16_t height = 0;
            const int16_t width = win2d_CachedTextWidth(
                kLinks[i].name, std::char_traits<char>::length(kLinks[i].name), &height);
            tileTextLeft.push_back(static_cast<int16_t>((tile.left + tile.right - width) / 2));
        }
    }
    for (int i = 0; i < SPLASH_LINK_COUNT; ++i) {
        const kelRect& tile = kLinks[i].area;
        win2d_DrawCachedText(tileTextLeft[static_cast<std::size_t>(i)],
                             static_cast<int16_t>(h + 36 + (tile.top + tile.bottom) / 2 + 5), kLinks[i].name,
                             0);
    }
    win2d_SetFont(font_IndexByName("Arial"), 14, 0);
    win2d_SetColor(layout_.versionColor);
    static const std::string versionLine = Splash_VersionLine();
    win2d_DrawCachedText(layout_.versionX, layout_.versionY, versionLine.c_str(), 0);
    win2d_UseGlobalFont();
    if (creditShown_ != 0) {
        const std::string credit = IString_Text(kCredit);
        win2d_SetColor(layout_.creditShadow);
        win2d_DrawText(static_cast<int16_t>(layout_.creditX + 2), static_cast<int16_t>(layout_.creditY + 1),
                       credit.c_str());
        win2d_SetColor(layout_.creditColor);
        win2d_DrawText(layout_.creditX, layout_.creditY, credit.c_str());
    }
    win2d_SetBackColor(nullptr, previousBack);
}

void kelSplashDlgC::OpenLink(int link) {
    char address[kAddressSize] = {};
    IniFile prefs(FILE_GetFilePath(FOLDERID_ENVIRON, kFactoryPrefsFile), false);
    prefs.GetString(kLinkSection, kLinks[link].key, kLinks[link].address, address, sizeof address);
    // Only web pages, and only through the desktop's URL handler: never a
    // command configured for other texts.
    if (Splash_IsWebAddress(address))
        win_Launcher().Open("open", address);
}

void kelSplashDlgC::FillPaths() {
    auto* list = dynamic_cast<kelListControl*>(FindControl(SPLASH_PATHS));
    if (list == nullptr)
        return;
    list->ResetContent();
    for (short id = FOLDERID_WINDOWS; id <= FOLDERID_LAST; ++id) {
        const std::string path = FILE_GetFolderPathEx(id, "");
        if (!path.empty())
            list->AddString((std::to_string(id) + "  " + path).c_str());
    }
}

void kelSplashDlgC::TogglePaths() {
    pathsShown_ = pathsShown_ != 0 ? 0 : 1;
    SetItemText(SPLASH_SHOW_PATHS, pathsShown_ != 0 ? kHidePaths : kShowPaths);
    if (pathsShown_ != 0)
        FillPaths();
    ShowItem(SPLASH_PATHS, pathsShown_ != 0);
    win_Redraw(GetHwnd(), true);
}

void kelSplashDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    const bool about = Mode() != SPLASH_MODE_SPLASH;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        if (about) {
            ShowItem(SPLASH_SHOW_PATHS, Splash_ReadLayout().showPaths);
            // Return and Space take OK wherever the pointer is.
            if (kelControl* ok = FindControl(KEL_ID_OK); ok != nullptr && ok->GetHwnd() != nullptr) {
                ok->SetFocus(1);
                static_cast<kelEventDlg*>(event)->focusDone = 1;
            }
        }
        CenterOn(nullptr);
        // The splash is painted by Splash_Show once it is on the screen: a
        // paint here, before it shows, would draw the pictures twice.
        if (about)
            win_Redraw(GetHwnd(), true);
        event->result = 1;
        return;
    }
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_PAINT) {
        DrawContents();
        event->result = 1;
        return;
    }
    if (about && event->group == KEL_GROUP_RAW && event->code == KEL_RAW_MOUSEMOVE &&
        (event->flags & KEL_FLAG_SETCURSOR) != 0 && (event->flags & KEL_FLAG_NONCLIENT) == 0) {
        kelPoint point{event->x, event->y};
        PointFromScreen(&point);
        win_ApplyCursor(LinkAt(point.x, point.y) >= 0 ? kLinkCursor : int16_t{0});
        event->result = 1;
        return;
    }
    if (about && event->group == KEL_GROUP_RAW && event->code == KEL_RAW_MOUSEBTN) {
        const uint32_t f = event->flags;
        const bool bothDown = (f & KEL_FLAG_PRIMARY_DOWN) != 0 && (f & KEL_FLAG_SECONDARY_DOWN) != 0;
        if (bothDown && (f & KEL_FLAG_CONTROL) != 0 && (f & KEL_FLAG_SHIFT) != 0) {
            creditShown_ = 1;
            win_Redraw(GetHwnd(), true);
        } else if ((f & KEL_FLAG_PRIMARY_UP) != 0) {
            kelPoint point{event->x, event->y};
            PointFromScreen(&point);
            const int link = LinkAt(point.x, point.y);
            if (link >= 0) {
                OpenLink(link);
            } else {
                Close();
                EndDialog(0);
            }
        }
        event->result = 1;
        return;
    }
    if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        Close();
        EndDialog(0);
        event->result = 1;
        return;
    }
    if (kel_ButtonPushed(event, controlId, SPLASH_SHOW_PATHS)) {
        TogglePaths();
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

// ---- the openers ----

void Splash_Show(int16_t mode) {
    if (Hidden() || gWindow != nullptr)
        return;
    auto window = std::make_unique<kelSplashDlgC>(Splash_ReadLayout(), mode);
    if (window->GetHwnd() == nullptr)
        return;
    gWindow = window.get();
    window->DoModal();
    if (mode != SPLASH_MODE_SPLASH) {
        gWindow = nullptr;
        return;
    }
    window.release();
    if (Hidden())
        return;
    // The first paint of the new window: nothing has drawn into it since its
    // surface was made in the window's background colour, so the pending
    // erase (which would fill it with that colour once more) is dropped;
    // every later redraw erases first.
    HWND hwnd = gWindow->GetHwnd();
    ValidateRect(hwnd, nullptr);
    win_Redraw(hwnd, false);
}

void Splash_Redraw() {
    if (!Hidden() && gWindow != nullptr)
        win_Redraw(gWindow->GetHwnd(), true);
}

void Splash_Close() {
    if (gWindow == nullptr)
        return;
    std::unique_ptr<kelSplashDlgC> window(gWindow);
    gWindow = nullptr;
    // The frame takes the activation back before the splash goes, so that
    // the window manager never hands it to a palette (which passes it on).
    if (HWND frame = win_FrameWindow(); frame != nullptr && IsWindowVisible(frame))
        SetActiveWindow(frame);
    window->Close();
}

kelSplashDlgC* Splash_Window() {
    return gWindow;
}

void Splash_SetHiddenQuery(std::function<bool()> hidden) {
    gHiddenQuery = std::move(hidden);
}
