// Render > Render Settings in the program as the start-up leaves it (under
// xvfb-run), driven by a journal through the real getter: the bounces typed
// and OK write the custom preset into the user's "RenderPresets.ini"; the
// sun switch ticked is kept with the document saved through File > Save As
// and read back. Deleting a named preset and cancelling switches the model's
// options off and marks the document changed, and leaves the undo history
// as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "modeling/base/iniutils.h"
#include "modeling/dialogs/render/settings/RenderSettings.h"
#include "modeling/display/window/window_table.h"
#include "modeling/photorender/sunsky_record.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/undolist.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

constexpr int16_t kRenderMenu = 139;
constexpr int16_t kRenderSettings = 22;

// Walks the program's list of dialogs and takes the first of this type that is open. A dialog that
// is listed but not open is passed over, and null means that no render settings window is up.
kelRenSettingsDlgC* OpenDialog() {
    for (int32_t i = 0; i < gDialogList.GetCount(); ++i)
        if (auto* d = dynamic_cast<kelRenSettingsDlgC*>(gDialogList.GetAt(i)); d && d->IsOpen())
            return d;
    return nullptr;
}

// The dialog is looked up when the returned step runs, not when the script is put together,
// because the menu step has yet to open it then. The step writes to opened in either case, so that
// variable must outlive the run. Without a dialog the user's actions are skipped, and the test's
// own check of opened reports it.
std::function<void()> InDialog(bool* opened, std::function<void(kelRenSettingsDlgC*)> user) {
    return [opened, user] {
        kelRenSettingsDlgC* d = OpenDialog();
        *opened = d != nullptr;
        if (d)
            user(d);
    };
}

// The text alone does not count as typing. The change event sent after it is what tells the
// dialog, and the id must be that of a control the dialog has.
void Enter(kelDialog& d, int32_t id, const char* text) {
    d.FindControl(id)->SetText(text);
    kelEvent changed(KEL_EDIT_TEXTCHANGE, KEL_GROUP_EDIT);
    kelDialog::SendEvent(&d, id, &changed);
}
void Tick(kelDialog& d, int32_t id) {
    // The box is set before the event goes out, so a handler that reads the box finds it ticked.
    if (auto* box = dynamic_cast<kelCheckBtnControl*>(d.FindControl(id)))
        box->SetCheck(1);
    kelEvent clicked(KEL_CHECK_CLICKED, KEL_GROUP_CHECKBTN);
    kelDialog::SendEvent(&d, id, &clicked);
}
// The selection event follows only when the list holds the text, so an unknown preset name sends
// the dialog nothing.
void Choose(kelDialog& d, int32_t id, const std::string& text) {
    if (auto* list = dynamic_cast<kelDropDownControl*>(d.FindControl(id));
        list && list->SelectString(text.c_str())) {
        kelEvent chosen(KEL_LIST_SELCHANGE, KEL_GROUP_LIST);
        kelDialog::SendEvent(&d, id, &chosen);
    }
}
void Push(kelDialog& d, int32_t id) {
    kelEvent pushed(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
    kelDialog::SendEvent(&d, id, &pushed);
}

int16_t UndoCount() {
    // Without a current undo list the count is -1, which keeps that case apart from an empty
    // list's 0.
    return undo_GetCurrent() != nullptr ? undo_GetCurrent()->CountUndo() : -1;
}

class RenderSettingsSession : public DrawingSessionTest {};

TEST_F(RenderSettingsSession, BouncesTypedAndOkWriteTheCustomPresetAndTheSunSwitchIsSaved) {
    bool opened = false;
    int16_t result = -1;
    DrawingSession s = Session();
    // The steps capture the locals above by reference, so those must live until Run returns. The
    // first wait lets the window come up before InDialog looks for it.
    s.Menu(kRenderMenu, kRenderSettings)
        .Wait(200)
        .Do(InDialog(&opened,
                     [&](kelRenSettingsDlgC* d) {
                         Enter(*d, RENSET_BOUNCES, "5");
                         Tick(*d, RENSET_SUN_ON);
                         Push(*d, KEL_ID_OK);
                         // Read inside the step, straight after the push, because the dialog
                         // pointer is not kept beyond it.
                         result = d->GetResult();
                     }))
        .Move({0, 0, 0})
        .Wait(200)
        .SaveAs()
        .Wait(200);
    ASSERT_TRUE(Run(s));
    ASSERT_TRUE(opened) << "Render > Render Settings opened no window";
    EXPECT_EQ(result, 1);
    // Flushed before the file is opened again, so that the read sees what OK wrote. The default of
    // 0 differs from the typed 5, so a missing key fails too.
    IniFile_FlushAll();
    IniFile presets(renderpreset_FilePath(), false);
    EXPECT_EQ(presets.GetUINT32(rensettings_CustomPresetName().c_str(), "max_ray_bounces", 0), 5u)
        << renderpreset_FilePath();
    ASSERT_FALSE(savedPath_.empty()) << "File > Save As wrote no document";
    // Stays -1 when the document read back has no sun record, which tells a lost record from a
    // switch stored as 0.
    int16_t sunOn = -1;
    ASSERT_TRUE(session_VisitDocument(savedPath_, [&](const std::vector<EntData*>&) {
        if (SunSkyRecord* r = rend_GetModelSunSky(false))
            sunOn = r->isOn;
    }));
    EXPECT_EQ(sunOn, 1) << "the document read back lost the sun switch";
}

TEST_F(RenderSettingsSession, DeleteAndCancelSwitchTheModelOptionsOffAndMarkTheDocument) {
    bool opened = false;
    TableWindowRecord* record = nullptr;
    int16_t undoBefore = -1, sunAfter = -1;
    DrawingSession s = Session();
    s.Do([&] {
         {
             // The inner block ends this writer before the flush that follows it.
             IniFile presets(renderpreset_FilePath(), true);
             presets.WriteUINT32("Studio", "max_ray_bounces", 8);
         }
         IniFile_FlushAll();
         // The sun starts switched on, so the 0 expected at the end can only come from a
         // switch-off during the session.
         if (SunSkyRecord* r = rend_GetModelSunSky(true))
             r->isOn = 1;
         // Cleared before the menu command, so that a 1 found later was set by the steps that
         // follow.
         if (win_GetCurrentWindow(&record))
             record->changed = 0;
         undoBefore = UndoCount();
     })
        .Menu(kRenderMenu, kRenderSettings)
        .Wait(200)
        .Do(InDialog(&opened,
                     [&](kelRenSettingsDlgC* d) {
                         // Delete works on the chosen preset, so the choice comes first. Cancel
                         // comes last to show that it takes back neither the deletion nor the
                         // switch-off.
                         Choose(*d, RENSET_PRESETS, "Studio");
                         Push(*d, RENSET_DELETE);
                         Push(*d, KEL_ID_CANCEL);
                     }))
        .Move({0, 0, 0})
        .Wait(200)
        .Do([&] {
            if (SunSkyRecord* r = rend_GetModelSunSky(false))
                sunAfter = r->isOn;
        });
    ASSERT_TRUE(Run(s));
    ASSERT_TRUE(opened);
    EXPECT_EQ(sunAfter, 0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->changed, 1) << "closing would not ask to save the switched-off sun";
    EXPECT_EQ(UndoCount(), undoBefore);
    IniFile_FlushAll();
    EXPECT_FALSE(IniFile(renderpreset_FilePath(), false).HasSection("Studio"));
}

}  // namespace
}  // namespace torvex::test
