// Dropped files, the start and stop of the window layer, and the discarded
// paint (see winprocs.h).
#include <filesystem>
#include <string>

#include "modeling/base/mem.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/winprocs.h"
#include "modeling/windows/winservices.h"
#include "modeling/windows/wintable.h"
#include "platform/win/wininput.h"
#include "platform/win/winmessages.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"

namespace {

// The folder (with its closing '/') and the name of a dropped path, made absolute.
void SplitPath(const std::string& dropped, std::string* folder, std::string* name) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(dropped, ec);
    if (ec)
        p = dropped;
    p = p.lexically_normal();
    *name = p.filename().string();
    std::string f = p.parent_path().string();
    if (f.empty() || f.back() != '/')
        f += '/';
    *folder = f;
}

}  // namespace

void win_DropFiles(HDROP drop, int16_t mode) {
    if (!drop)
        return;
    WinServices& s = win_Services();
    UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    int16_t kept = -1;
    for (UINT i = 0; i < count; ++i) {
        std::string path(DragQueryFile(drop, i, nullptr, 0), '\0');
        DragQueryFile(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
        std::string folder, name;
        SplitPath(path, &folder, &name);
        switch (mode) {
            case 2:
                s.CreateDrawingWindow();
                s.OpenNamedFile(folder, name, 0);
                break;
            case 1:
                if (i == 0) {
                    kept = s.CreateDrawingWindow();
                    if (kept >= 0)
                        s.RememberWindowName(kept);
                }
                s.OpenNamedFile(folder, name, 1);
                break;
            case 3:
                s.OpenNamedFile(folder, name, 1);
                break;
            default:
                break;
        }
    }
    if (mode == 1 && kept >= 0)
        s.RestoreWindowName(kept);
    DragFinish(drop);
}

void win_StartBaseSystem() {
    WinServices& s = win_Services();
    MEM_InitReserve();
    s.LoadPatterns();
    win_ClearWindowTable();
    s.LoadFonts();
    s.DeferDefaultPrinter();
    win_ApplyCursor(-1);
}

void win_StopBaseSystem() {
    WinServices& s = win_Services();
    s.DefaultPrinter(false);
    MEM_FreeReserve();
    s.FreePatterns();
    win_ApplyCursor(-2);
    s.FreeLabels();
    if (HWND frame = win_FrameWindow())
        DestroyWindow(frame);
}

void win_PaintNow(int16_t index) {
    // Sent straight to the window: taking it from the queue would also run
    // the toolkit's pending events in the middle of the caller's work.
    HWND h = win_TableWindow(index);
    if (h && IsWindowVisible(h))
        UpdateWindow(h);
}

void win_DiscardPaint(int16_t index) {
    HWND h = win_TableWindow(index);
    if (!h)
        return;
    MSG msg;
    if (!PeekMessage(&msg, h, WM_PAINT, WM_PAINT, PM_REMOVE))
        return;
    WinEventState& st = win_EventState();
    st.SkipPaintWindow = h;
    DispatchMessage(&msg);
    st.SkipPaintWindow = nullptr;
}
