// The printing tests' set-up: the real frame with drawing windows (Qt
// offscreen), a recording printer read as the default printer, recording
// print services, pinned fonts and message boxes answered and recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/printing/print_job.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/windows/winclasses.h"
#include "tests/display/window_fixture.h"
#include "tests/printing/print_fakes.h"

namespace torvex::test {

struct ShownMessage {
    std::string text;
    std::string caption;
    UINT type;
};

// The static in an inline function is one object for the whole test program, so the list outlives
// a test. SetUp empties it and puts the answer back to IDOK, or one test would see another's
// messages.
inline std::vector<ShownMessage>& ShownMessages() {
    static std::vector<ShownMessage> shown;
    return shown;
}
inline int& MessageAnswer() {
    static int answer = IDOK;
    return answer;
}
// A null text or caption is kept as an empty string, because a std::string cannot be built from a
// null pointer.
inline int RecordMessage(HWND, const char* text, const char* caption, UINT type) {
    ShownMessages().push_back({text ? text : "", caption ? caption : "", type});
    return MessageAnswer();
}

class PrintTest : public WindowTableTest {
  protected:
    PrintTest() : WindowTableTest(true) {}

    void SetUp() override {
        WindowTableTest::SetUp();
        font_SetFamilySource([] {
            return std::vector<FontFamilyInfo>{{"Arial", true}, {"Courier New", true}};
        });
        font_LoadFonts();
        ShownMessages().clear();
        MessageAnswer() = IDOK;
        win_SetMessageBoxHandler(RecordMessage);
        print_SetSystem(&system_);
        print_SetServices(&services_);
        prefs_SetPort(&services_);
        // Comes last because it reads the printer from system_, which must already be installed
        // for the tests to find "Recorder".
        print_InitDefaultPrinter(true);
    }

    void TearDown() override {
        // The shared pointers are reset while system_ and services_ still exist, as both go with
        // the test object.
        print_InitDefaultPrinter(false);
        gPrinterKnown = false;
        print_SetServices(nullptr);
        prefs_SetPort(nullptr);
        print_SetSystem(nullptr);
        win_SetMessageBoxHandler(nullptr);
        font_SetFamilySource(nullptr);
        WindowTableTest::TearDown();
    }

    RecordingPrintSystem system_;
    RecordingPrintServices services_;
};

}  // namespace torvex::test
