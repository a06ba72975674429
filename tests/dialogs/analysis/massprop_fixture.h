// A document under the program's wiring with the program's English texts,
// its own folders (installation and per-user settings in a temporary tree), an
// undo history, solids made from kernel bodies, the message boxes answered by
// script and recorded, and Qt's offscreen windows for the dialog.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/undo/undolist.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winprocs.h"
#include "platform/kernel/features/primitives.h"
#include "platform/win/winapp.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"
#include "tests/main/program_doc_fixture.h"
#include "tests/support/folder_roots.h"
#include "tests/support/program_texts.h"
#include "tests/support/qt_app.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {

class MassPropFixture : public ProgramDocFixture {
  protected:
    void SetUp() override {
        QtApp();
        ProgramDocFixture::SetUp();
        WriteProgramTexts(root_.file("share"), TORVEX_SOURCE_DIR "/data");
        ASSERT_EQ(IString_Init(), 1);
        undo_SetCurrent(&history);
        boxes().clear();
        answer() = 1;
        msgbox_SetAnswerHook(&Record);
    }
    void TearDown() override {
        msgbox_SetAnswerHook(nullptr);
        undo_SetCurrent(nullptr);
        history.Clear();
        IString_Term();
        ProgramDocFixture::TearDown();
    }

    // A plain solid of the body, in the model.
    SolidClass* AddSolid(const tvk::OpResult& made, const char* name = nullptr) {
        EXPECT_TRUE(made.ok()) << made.outcome.message;
        auto* solid = new SolidClass();
        solid->SetSubType(solidsub::plain);
        solid->Flags().shown = 1;
        EXPECT_EQ(GEI_ReplaceBody(solid, KernelObject::OfBody(made.body), false), 1);
        EXPECT_TRUE(document->model->Append(solid));
        if (name != nullptr)
            solid->SetName(name);
        return solid;
    }
    // A block of the sizes centred at the point.
    SolidClass* AddBlock(const tvk::Point3& centre, double x, double y, double z,
                         const char* name = nullptr) {
        tvk::Frame frame;
        frame.origin = centre;
        return AddSolid(tvk::makeBlock(frame, x, y, z), name);
    }

    std::string Installed() const { return root_.file("share") + "/Environ/Materials.ini"; }
    std::string User() const { return root_.file("config") + "/torvex/Environ/Materials.ini"; }

    // The message boxes shown (their texts), and the answer the next ones get.
    static std::vector<std::string>& boxes() {
        static std::vector<std::string> shown;
        return shown;
    }
    static int16_t& answer() {
        static int16_t next = 1;
        return next;
    }

    UndoList history;

    // The live entities of a kind in the model, in list order.
    template <class T>
    std::vector<T*> Live() const {
        std::vector<T*> out;
        for (EntListElement* e = document->model->GetHead(); e != nullptr; e = e->Next())
            if (auto* t = dynamic_cast<T*>(e->GetEntity());
                t != nullptr && t->Flags().deleteState == ENT_LIVE)
                out.push_back(t);
        return out;
    }

  private:
    static int16_t Record(const char* text, const char*, uint16_t) {
        boxes().push_back(text != nullptr ? text : "");
        return answer();
    }

    TempDir root_;
    FolderRoots roots_{root_.path().string()};
};

// The same with the dialogs' windows: the window classes, the dialog
// procedures and a frame window, as the program has them.
class DocDialogFixture : public MassPropFixture {
  protected:
    void SetUp() override {
        MassPropFixture::SetUp();
        qwin_Init();
        ASSERT_TRUE(win_RegisterWindowClasses());
        ASSERT_TRUE(win_RegisterDialogClasses());
        win_InstallDialogProcedures();
        frame_ = win_CreateFrame();
        ASSERT_NE(frame_, nullptr);
    }
    void TearDown() override {
        IniFile_FlushAll();
        if (IsWindow(frame_))
            DestroyWindow(frame_);
        qwin_FlushDeletes();
        MassPropFixture::TearDown();
    }

    HWND frame_ = nullptr;
};

}  // namespace torvex::test
