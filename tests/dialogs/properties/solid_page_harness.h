// The harness of the solid and surface pages of the Edit Object window, in
// the program's wiring (Qt offscreen) with the kernel running: a model of
// real solids built by the kernel, selected whole or as picked faces, the
// window opened, text typed into a field with the field's change event,
// Apply pushed, the solids read back, a regeneration made to fail on
// purpose, and every message box recorded by its text and title ids
// instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "modeling/acis/session/session.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_page.h"
#include "modeling/selection/pick_result.h"
#include "modeling/ui/dialog/control.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/ui/native/kelevent.h"
#include "platform/kernel/bodies/query.h"
#include "tests/dialogs/properties/entedit_fixture.h"

namespace torvex::test {

// An entity whose regeneration always fails: marked for regeneration, it
// makes the next Apply's regeneration fail.
class FailingRegeneration : public EntData {
  public:
    FailingRegeneration() {
        FlagData::Init(&Flags());
        SetType(ENT_GENERIC);
    }
    int Update() override { return 0; }
};

// A message box as the user would have seen it: its text and title.
struct ShownBox {
    std::string text, title;
};

class SolidPageHarness : public EntEditFixture {
  protected:
    void SetUp() override {
        EntEditFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(ACIS_ModellerStart(), 1);
        prefs_.DisplayDecimalDigits = 4;
        prefs_.DisplayDecimalAngles = 1;
        TXT_SetDisplayPrefsProvider([this] { return prefs_; });
        ShownBoxes().clear();
        msgbox_SetAnswerHook(KeepBox);
        ASSERT_EQ(EntEdit_Show(1), 1);
    }
    void TearDown() override {
        EntEdit_Show(0);
        if (failing_ != nullptr)
            failing_->Flags().SetNeedsRegen(0);
        TXT_SetDisplayPrefsProvider(nullptr);
        ACIS_ModellerStop();
        EntEditFixture::TearDown();
    }

  public:
    // ---- the model (public: case tables build their solids through it) ----
    // Appends a solid the test made (its body built) to the model.
    template <class Solid>
    Solid* Add(Solid* solid) {
        solid->Flags().shown = 1;
        EXPECT_TRUE(ModelList->Append(solid));
        EXPECT_TRUE(solid->Body()) << "the kernel built the solid";
        return solid;
    }
    SolidClass* AddSphere(double radius, const Pt3D& centre = Pt3D()) {
        return Add(new SphereClass(centre, radius));
    }
    SolidClass* AddBlock(double x, double y, double z) { return Add(new BlockClass(Pt3D(), x, y, z)); }
    SolidClass* AddCylinder(double radius, double height, const Pt3D& base = Pt3D()) {
        return Add(new CylinderClass(base, radius, radius, height));
    }
    SolidClass* AddCone(double radius, double topRadius, double height) {
        auto* cone = new ConeClass(Pt3D(), radius, height);
        cone->data.D3 = topRadius;
        cone->Update();
        return Add(cone);
    }
    SolidClass* AddTorus(double ring, double tube) { return Add(new TorusClass(Pt3D(), ring, tube)); }
    SolidClass* AddPyramid(double radius, double height, int sides) {
        return Add(new PyramidClass(Pt3D(), radius, height, sides));
    }
    SolidClass* AddPrism(double radius, double height, int sides) {
        return Add(new PrismClass(Pt3D(), radius, height, sides));
    }
    SolidClass* AddSlab(const std::vector<Pt3D>& outline, double thickness, double draft) {
        return Add(new SlabClass(outline, thickness, draft));
    }

  protected:
    // ---- the selection ----
    // The solids selected whole, in one update (the window refreshes).
    static void SelectSolids(const std::vector<SolidClass*>& solids) {
        std::vector<EntData*> entities(solids.begin(), solids.end());
        SelectOnly(entities);
    }
    // Faces picked on a body: one face record each.
    static void SelectFaces(const std::vector<std::pair<SolidClass*, int32_t>>& faces) {
        gSelect->BeginEndUpdate(SEL_UPDATE_BEGIN);
        gSelect->DeselectAll(false);
        for (const auto& [solid, faceId] : faces) {
            PickResult face;
            face.entity = solid;
            face.kind = PICK_KIND_FACE;
            face.AddId(faceId);
            gSelect->AddRecord(face, 1, false);
        }
        gSelect->BeginEndUpdate(SEL_UPDATE_END);
    }

    // ---- the window ----
    static kelEntEditCtlPage* Page(int32_t pageId) {
        for (kelEntEditCtlPage* page : Window()->Pages())
            if (page->GetPageId() == pageId)
                return page;
        return nullptr;
    }
    // The window's page of the class: pages that share an id are told apart by what they are.
    template <class P>
    static P* PageOf() {
        for (kelEntEditCtlPage* page : Window()->Pages())
            if (auto* p = dynamic_cast<P*>(page))
                return p;
        return nullptr;
    }
    // The ids of the kind pages shown as tabs.
    static std::vector<int32_t> ShownPages() { return ShownKindPages(); }
    static kelControl* Control(int32_t id) { return Window()->FindControl(id); }
    static std::string Shown(int32_t id) {
        char text[128] = {};
        if (kelControl* c = Control(id))
            c->GetText(text, sizeof text);
        return text;
    }
    // The user types the text into the field: the text, then its change event.
    static void Type(int32_t id, const char* text) {
        kelControl* field = Control(id);
        ASSERT_NE(field, nullptr) << "field " << id;
        field->SetText(text);
        kelEventEdit changed(KEL_EDIT_TEXTCHANGE);
        kelDialog::SendEvent(Window(), id, &changed);
    }
    static void Apply() { PressApply(); }

    // ---- what happened ----
    // The next Apply's regeneration fails (a dirty entity that cannot be rebuilt).
    void FailNextRegeneration() {
        if (failing_ == nullptr) {
            failing_ = new FailingRegeneration();
            ASSERT_TRUE(ModelList->Append(failing_));
        }
        failing_->Flags().SetNeedsRegen(1);
    }
    static std::vector<ShownBox>& ShownBoxes() {
        static std::vector<ShownBox> boxes;
        return boxes;
    }
    // How many boxes showed the message under the title (string ids).
    static int BoxesSaid(uint32_t message, uint32_t title) {
        int n = 0;
        for (const ShownBox& b : ShownBoxes())
            n += b.text == IString_Text(message) && b.title == IString_Text(title) ? 1 : 0;
        return n;
    }
    static double Volume(const SolidClass* solid) {
        double v = -1.0;
        if (solid != nullptr && solid->Body()) {
            EXPECT_TRUE(tvk::preciseVolume(*solid->Body(), v).ok());
        }
        return v;
    }

    TXT_DisplayPrefs prefs_;
    FailingRegeneration* failing_ = nullptr;

  private:
    static int16_t KeepBox(const char* text, const char* title, uint16_t) {
        ShownBoxes().push_back({text != nullptr ? text : "", title != nullptr ? title : ""});
        Boxes().emplace_back(text != nullptr ? text : "");
        return 1;
    }
};

}  // namespace torvex::test
