// The render material dialog in the program as the start-up leaves it
// (under xvfb-run), played by journal through the real getter: a block made
// with its palette tool and given the default material, its context menu's
// "Edit Material..." chosen, a reflectance argument changed in the dialog,
// OK, File > Save As. The saved document holds the changed argument, and the
// edit is one undo command; Cancel in a second run changes nothing and
// records nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/dialogs/render/material/material_texts.h"
#include "modeling/dialogs/render/material/rendermaterialdlg.h"
#include "modeling/entmenu/entmenu.h"
#include "modeling/photorender/kelrendermaterial.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/listctl.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_steps.h"

namespace torvex::test {
namespace {

// The row of the block's context menu by the menu's running count: Hide,
// Hide Others, a separator, Edit Object, Change Type, Make Symbol, a
// separator, the name line, a separator, the copy and instance rows, the
// sketch row, a separator, Transparent, a separator, the material's name,
// Add to Library, Edit Material.
constexpr int32_t kEditMaterialRow = 19;

SolidClass* TheBlock() {
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity && entity->Type() == ENT_SOLID && entity->IsSubType() == solidsub::block &&
            entity->Flags().DeleteState() == 0)
            return static_cast<SolidClass*>(entity);
    }
    return nullptr;
}

kelRenderMaterial* MaterialOf(SolidClass* block) {
    kelRenderProps* props = nullptr;
    kelRenderMaterial* material = nullptr;
    SolidClass* root = block ? Solid_GetRootSolid(block, false) : nullptr;
    return root && RENU_GetEntityMaterial(root, &props, &material) ? material : nullptr;
}

kelRenderMaterialDlgC* OpenDialog() {
    for (int32_t i = gDialogList.GetCount() - 1; i >= 0; --i)
        if (auto* d = dynamic_cast<kelRenderMaterialDlgC*>(gDialogList.GetAt(i));
            d && d->IsOpen() && !d->IsFinished())
            return d;
    return nullptr;
}

void Choose(kelDialog& d, int32_t id, int32_t index) {
    auto* list = dynamic_cast<kelBaseListControl*>(d.FindControl(id));
    if (list == nullptr || !list->SetCurSel(index))
        return;
    kelEventBaseList chosen(KEL_LIST_SELCHANGE, list);
    kelDialog::SendEvent(&d, id, &chosen);
}

class MaterialSession : public DrawingSessionTest {
  protected:
    // Makes the block with its material, opens its menu's Edit Material and,
    // with ok, sets the first decimal argument of the reflectance to 0.75.
    DrawingSession Edit(bool ok) {
        DrawingSession s = Session();
        BlockAtOrigin(s)
            .Do([this] {
                SolidClass* block = TheBlock();
                if (block == nullptr)
                    return;
                RENU_SetMaterial(Solid_GetRootSolid(block, true), new kelRenderMaterial(""));
                undoBefore_ = UndoNames();
            })
            .Popup({0.5, 0.5, 0}, ENTMENU_BASE_ENTITY, kEditMaterialRow)
            .Wait(200)
            .Do([this, ok] {
                kelRenderMaterialDlgC* d = OpenDialog();
                opened_ = d != nullptr;
                if (d == nullptr)
                    return;
                if (!ok)
                    return;
                auto* classes = dynamic_cast<kelBaseListControl*>(d->FindControl(MATDLG_CLASS));
                for (int32_t i = 0; i < 5 && d->CurrentClass() != 2; ++i)
                    Choose(*d, MATDLG_CLASS, i);
                (void)classes;
                auto* arguments = dynamic_cast<kelListControl*>(d->FindControl(MATDLG_ARGUMENTS));
                int32_t count = 0;
                arguments->GetCount(&count);
                for (int32_t i = 0; i < count; ++i) {
                    Choose(*d, MATDLG_ARGUMENTS, i);
                    if (d->CurrentPage() != nullptr && std::string(d->CurrentPage()->GetTitle()) == "Float") {
                        char name[64] = {};
                        arguments->GetText(i, name, sizeof name);
                        argument_ = name;
                        break;
                    }
                }
                if (argument_.empty())
                    return;
                // The field shows the new value; OK lets the page write it.
                if (auto* field = dynamic_cast<kelFloatControl*>(d->FindControl(SHARG_FLOAT_FIELD)))
                    field->SetDisplayValue(0.75, 255, 255);
            })
            .Wait(200)
            // Return in the dialog is OK, Escape Cancel.
            .InDialog(-1,
                      [ok](JournalBuilder& j) {
                          if (ok)
                              j.Enter().Wait(50);
                          else
                              j.Escape().Wait(50);
                      })
            .Wait(300)
            .Move({-40, -30, 0})
            .Wait(300)
            .SaveAs()
            .Escape();
        return s;
    }
    // What the program holds after the run.
    void ReadBack() {
        undoAfter_ = UndoNames();
        if (kelRenderMaterial* material = MaterialOf(TheBlock()))
            if (kelShader* refl = material->GetShaderOfClass(2); refl && !argument_.empty())
                refl->GetArgDouble(argument_.c_str(), &value_);
    }

    bool opened_ = false;
    std::string argument_;
    double value_ = -1;
    std::vector<std::string> undoBefore_, undoAfter_;
};

TEST_F(MaterialSession, AReflectanceEditedFromTheBlocksMenuIsSavedAsOneCommand) {
    ASSERT_TRUE(Run(Edit(true)));
    ReadBack();
    ASSERT_TRUE(opened_) << "Edit Material opened no dialog";
    ASSERT_FALSE(argument_.empty()) << "the reflectance has no decimal argument";
    EXPECT_NEAR(value_, 0.75, 1e-6) << argument_;
    ASSERT_EQ(undoAfter_.size(), undoBefore_.size() + 1);
    EXPECT_EQ(undoAfter_.back(), "Edit Material...");

    double saved = -1;
    ASSERT_TRUE(session_VisitDocument(savedPath_, [&](const std::vector<EntData*>& entities) {
        for (EntData* e : entities) {
            kelRenderProps* props = e->Type() == ENT_RENDER_PROPS ? rendprops_Of(e) : nullptr;
            if (props && props->GetMaterial() && props->GetMaterial()->IsWholeEntity())
                if (kelShader* refl = props->GetMaterial()->GetShaderOfClass(2)) {
                    refl->GetArgDouble(argument_.c_str(), &saved);
                }
        }
    }));
    EXPECT_NEAR(saved, 0.75, 1e-6) << "the reopened document holds the edit";
}

TEST_F(MaterialSession, CancelChangesNothingAndRecordsNothing) {
    ASSERT_TRUE(Run(Edit(false)));
    ReadBack();
    ASSERT_TRUE(opened_);
    EXPECT_EQ(undoAfter_, undoBefore_);
    kelRenderMaterial* material = MaterialOf(TheBlock());
    ASSERT_NE(material, nullptr);
    kelRenderProps* props = nullptr;
    ASSERT_TRUE(RENU_GetEntityMaterial(Solid_GetRootSolid(TheBlock(), false), &props));
    EXPECT_EQ(props->Edited(), 0) << "Cancel leaves the render properties unedited";
}

}  // namespace
}  // namespace torvex::test
