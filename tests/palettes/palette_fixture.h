// The palette tests' set-up on Qt's offscreen platform: the application
// state, the real frame and drawing-window table, a fixed 1280 x 1024 screen,
// the drawing port following the window layer's port, English texts of the
// palettes, pictures in a temporary data folder, and window services that
// record the message boxes and answer the tooltip preference.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/window/window_services.h"
#include "modeling/display/window/window_table.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_click.h"
#include "modeling/palettes/popup_draw.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/ports/message_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_services.h"
#include "modeling/windows/journal.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/winprocs.h"
#include "modeling/windows/winservices.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winapp.h"
#include "platform/win/winclock.h"
#include "platform/win/wingeometry.h"
#include "platform/win/winmessages.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"
#include "tests/base/language_file.h"
#include "tests/support/folder_roots.h"
#include "tests/support/qt_app.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {

// The window layer's port follows into the 2D drawing layer, as the program wires it.
class PortServices : public WinServices {
  public:
    // Both overrides translate between the HDC that the window layer handles and the context that
    // the 2D layer keeps. The 2D layer's current context is thus the one record of the current
    // port, and the two layers cannot disagree about it.
    HDC CurrentPort() override { return win2d_HDCOf(win2d_GetCurrentDC()); }
    void SetCurrentPort(HDC dc) override { win2d_SetCurrentDC(win2d_ContextOf(dc)); }
};

// The 2D layer's bevel and outline snapping are the palettes', as the program wires them.
class BevelServices : public Win2dServices {
  public:
    void DrawBevelButton(int left, int top, int right, int bottom, int style) override {
        // The 2D layer passes plain ints while the palette routine takes 16-bit values. Each
        // argument must therefore fit in -32768 to 32767, which coordinates on the 1280 x 1024
        // screen do.
        win2d_DrawBevelButton(static_cast<int16_t>(left), static_cast<int16_t>(top),
                              static_cast<int16_t>(right), static_cast<int16_t>(bottom),
                              static_cast<int16_t>(style));
    }
    void SnapOutline(int16_t popupId, int32_t* left, int32_t* top, int32_t width, int32_t height) override {
        // The corner is passed in and out by pointer, but popup_SnapWindow takes 16-bit pointers.
        // It works on these copies, and the two assignments after the call carry the snapped
        // corner back to the caller.
        int16_t x = static_cast<int16_t>(*left), y = static_cast<int16_t>(*top);
        popup_SnapWindow(popupId, &x, &y, static_cast<int16_t>(width), static_cast<int16_t>(height));
        *left = x;
        *top = y;
    }
};

// One object plays two roles: SetUp registers it both as the window services and as the message
// port, so TearDown has to clear both registrations.
class PaletteWindowServices : public WindowServices, public MessagePort {
  public:
    int MessageBox(int kind, const std::string& text, const std::string& title) override {
        // Each box becomes one line of the form "kind text / title", for example "1 Popup Array
        // FULL! / Internal Error". Answering 1 at once keeps a test from waiting for a click.
        messages.push_back(std::to_string(kind) + " " + text + " / " + title);
        return 1;
    }
    // The field is read on each call, so a test can switch the preference in the middle of its
    // run.
    bool ToolTipsOn() const override { return tooltips; }
    std::vector<std::string> messages;
    bool tooltips = true;
};

// The English texts the palettes show.
inline std::string PaletteLanguageFile() {
    // Text number n is stored at index n - 1, so record 874 fills element 873. Numbers must lie in
    // 1 to 6000; those without a record stay empty.
    std::vector<std::string> texts(6000);
    const std::vector<LanguageRecord> records = {
        {874, "No tool is chosen."},
        {1583, "Choose a tool."},
        {1612, "Value:"},
        {1613, " on"},
        {1614, " off"},
        {1585, "Tools"},
        {1586, "Select"},
        {1587, "Select objects"},
        {1588, "Line"},
        {1589, "Draw lines"},
        {2270, "First"},
        {2271, "Second"},
        {2272, "Third"},
        {2273, "Fourth"},
        {2274, "Fifth"},
        {2287, "Other..."},
    };
    for (const LanguageRecord& r : records)
        texts[static_cast<std::size_t>(r.id - 1)] = r.text;
    return NumberedLanguageFile(texts);
}

class PaletteTest : public ::testing::Test {
  protected:
    // The order matters: the language files must exist before IString_Init reads them, and the
    // services and the screen are in place before the frame is created. When an ASSERT fails here,
    // GoogleTest skips the test body but still runs TearDown, which therefore has to cope with a
    // half-built state.
    void SetUp() override {
        roots_ = std::make_unique<FolderRoots>(dir_.path().string());
        const std::string strings = dir_.file("share") + "/Strings/";
        std::filesystem::create_directories(strings + "win");
        std::filesystem::create_directories(dir_.file("share") + "/Bitmaps");
        WriteFileBytes(strings + "Strings.ini", "[IString]\nLanguage_new=English USA\n");
        WriteFileBytes(strings + "StrSysIds.ini", "");
        WriteFileBytes(strings + "win/Strings_English USA.lng", PaletteLanguageFile());
        ASSERT_EQ(IString_Init(), 1);
        QtApp();
        qwin_Init();
        ASSERT_TRUE(win_RegisterWindowClasses());
        state_ = std::make_unique<AppSettingsScope>();
        // The layers get pointers to members of this fixture. GoogleTest makes a new fixture
        // object for each test, so TearDown resets these pointers before the object goes away.
        win_SetServices(&port_);
        win_SetWindowServices(&windowServices_);
        message_SetPort(&windowServices_);
        win2d_SetServices(&bevel_);
        const RECT screen{0, 0, 1280, 1024};
        const RECT work{0, 0, 1280, 1000};
        // The work area is 24 pixels shorter than the screen. RECT's right and bottom are
        // exclusive, so its last column is 1279 and its last row 999, the edges the snapping and
        // tooltip tests count from.
        qwin_SetScreenOverride(&screen, &work);
        frame_ = win_CreateFrame();
        ASSERT_TRUE(frame_ != nullptr);
        win_InitWindowTable();
        render_CreateOptions();
        // The journal, the event state and the two flags below are global and outlive a test, so
        // they are reset here rather than trusted to be as the previous test found them.
        journal_MemoryRecorder().Stop();
        Journal::SetBackend(nullptr);
        win_ResetEventState();
        gLeaveTool = 0;
        gQuit = 0;
        globals->CurDrawWindow = -1;
        globals->CurrentTool = 100;
        globals->CurrentSubTool = 0;
    }

    void TearDown() override {
        // Palettes go first, while the window table and the services they may use still exist.
        // This call also frees the objects made by OpenPalette, so a test must not delete those
        // itself.
        popup_DeleteAll();
        Journal::SetBackend(nullptr);
        qwin_ClockLive();
        win_DeleteAllWindows();
        render_DestroyOptions();
        // The handle is null when SetUp stopped early, and the frame may already have been
        // destroyed by the time control gets here, so both are checked.
        if (frame_ != nullptr && IsWindow(frame_))
            DestroyWindow(frame_);
        qwin_FlushDeletes();
        for (int16_t i = 0; i < WIN_TABLE_SIZE; ++i)
            win_SetTableWindow(i, nullptr);
        qwin_SetScreenOverride(nullptr, nullptr);
        win2d_SetCurrentDC(nullptr);
        // SetUp installs no palette services, but a derived fixture may register a member of its
        // own, as Tooltips does, and that pointer must not outlive the test.
        palette_SetServices(nullptr);
        win2d_SetServices(nullptr);
        win_SetServices(nullptr);
        win_SetWindowServices(nullptr);
        message_SetPort(nullptr);
        state_.reset();
        gLeaveTool = 0;
        IString_Term();
        roots_.reset();
    }

    // A picture file of the program's pictures: a solid square of the colour,
    // with a white top-left pixel (the transparent key) unless keyless.
    void WritePicture(int id, QColor colour, int size = 20, bool keyless = false) {
        // RGB32 carries no alpha, so transparency can only be expressed through the key pixel at
        // (0, 0).
        QImage image(size, size, QImage::Format_RGB32);
        image.fill(colour);
        if (!keyless)
            image.setPixelColor(0, 0, Qt::white);
        ASSERT_TRUE(image.save(
            QString::fromStdString(dir_.file("share") + "/Bitmaps/" + std::to_string(id) + ".bmp"), "BMP"));
    }

    // A palette registered in the table and opened (the table deletes it).
    PopUpClass* OpenPalette(int16_t id, int16_t orientation, int kind, int count, int16_t x = 300,
                            int16_t y = 200, int16_t buttonWidth = 30, int16_t buttonHeight = 24) {
        // Allocated with new because the table takes it over once Open succeeds. Until then it
        // belongs to this method, which is why the failure branch deletes it.
        auto* p = new PopUpClass(orientation, kind, 0, 1, x, y);
        if (kind == POPUP_STRS) {
            // Text lists have fixed lines of 130 x 16, and the buttonWidth and buttonHeight
            // arguments are ignored for them.
            p->SetButtonSize(0, 130, 16);
            for (int i = 0; i < count; ++i)
                p->AddStringItem(PopupStringItem{"Line", 0.0, "", "", ""});
        } else {
            p->SetButtonSize(orientation == POPUP_HORIZONTAL ? 1 : 0, buttonWidth, buttonHeight);
            for (int i = 0; i < count; ++i)
                p->AddCustomItem(PopupCustomItem{POPUP_NO_PICTURE, "", "", ""});
        }
        // The id is set before Open so that the palette is already findable by it when it enters
        // the table.
        p->SetMenuId(id);
        // Open takes the item to select, here item 0. It creates the window but does not show it;
        // a test does that with POPUP_OP_SHOW.
        if (p->Open(0) == 0) {
            // ASSERT macros need a function returning void, so the failure is recorded and a null
            // pointer returned.
            ADD_FAILURE() << "palette " << id << " did not open";
            delete p;
            return nullptr;
        }
        return p;
    }

    // The palette window's backing image.
    static QImage* Image(const PopUpClass* p) { return qwin_WindowImage(win_TableWindow(p->GetWindowId())); }
    // The coordinates count from the window's own top-left corner, not the screen's, and the
    // palette must be open to have an image.
    static QColor Pixel(const PopUpClass* p, int x, int y) { return QColor(Image(p)->pixel(x, y)); }

    // Runs the getter without waiting until nothing is left.
    void Drain() {
        // The limit of 1000 rounds ends the loop even if handling one event keeps causing another,
        // such as an endless repaint.
        for (int i = 0;
             i < 1000 && (qwin_QueueLength() != 0 || GetQueueStatus(QS_PAINT | QS_POSTMESSAGE) != 0); ++i)
            win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, WIN_IDLE);
    }

    // Members are destroyed in reverse order, so the folder, declared first, outlasts everything
    // that works inside it.
    TempDir dir_;
    std::unique_ptr<FolderRoots> roots_;
    std::unique_ptr<AppSettingsScope> state_;
    PortServices port_;
    PaletteWindowServices windowServices_;
    BevelServices bevel_;
    HWND frame_ = nullptr;
};

}  // namespace torvex::test
