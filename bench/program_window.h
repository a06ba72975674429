// The program with its services installed and one drawing window whose client
// (the window's backing image, Qt offscreen) has the given size, for the
// benchmarks that measure what the user sees in a drawing window. It needs the
// Qt application, so a benchmark makes it on first use, never before main.
#pragma once

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "bench/temp_path.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/window/window_document.h"
#include "modeling/display/window/window_table.h"
#include "modeling/main/program_services.h"
#include "modeling/shell/shell_services.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winprocs.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winapp.h"
#include "platform/win/wingeometry.h"
#include "platform/win/winmessages.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"

namespace bench {

struct ProgramWindow {
    // `home` names the benchmark's settings folder below the temporary one;
    // the program's texts come from the source tree's data folder. What a
    // benchmark needs of the start-up before the window opens (menu bars,
    // status bars) is `beforeWindow`.
    ProgramWindow(const char* home, int width, int height, const std::function<void()>& beforeWindow = {})
        : folder(TempPath(home)) {
        std::filesystem::create_directories(folder);
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
        setenv("TORVEX_DATA_DIR", TORVEX_SOURCE_DATA_DIR, 1);
        qwin_Init();
        IString_Init();
        AppSettings::CreateGlobals();
        globals->Quiet = 1;
        win_RegisterWindowClasses();
        frame = win_CreateFrame();
        SetWindowPos(frame, nullptr, 0, 0, width + 200, height + 200, SWP_NOZORDER);
        program_InstallServices();
        win_InitWindowTable();
        render_CreateOptions();
        if (beforeWindow)
            beforeWindow();
        window = shell_Services().CreateDrawingWindow(1);
        // The window's outer size takes its frame: grown until the client has the size.
        HWND drawing = win_TableWindow(window);
        int outerWidth = width, outerHeight = height;
        for (int attempt = 0; attempt < 3; ++attempt) {
            SetWindowPos(drawing, nullptr, 0, 0, outerWidth, outerHeight, SWP_NOZORDER | SWP_NOMOVE);
            const QImage* image = qwin_WindowImage(drawing);
            if (image == nullptr || (image->width() == width && image->height() == height))
                break;
            outerWidth += width - image->width();
            outerHeight += height - image->height();
        }
    }
    // Closes the windows, takes the program's services out and removes the
    // settings folder.
    void Close() {
        win_CloseAllDrawingWindows();
        win_DeleteAllWindows();
        render_DestroyOptions();
        program_RemoveServices();
        if (IsWindow(frame))
            DestroyWindow(frame);
        std::filesystem::remove_all(folder);
    }
    ProgramWindow(const ProgramWindow&) = delete;
    ProgramWindow& operator=(const ProgramWindow&) = delete;

    std::string folder;
    HWND frame = nullptr;
    int16_t window = -1;  // the drawing window's table index
};

}  // namespace bench
