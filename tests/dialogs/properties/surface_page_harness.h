// The harness of the surface pages of the Edit Object window, over the solid
// pages' (solid_page_harness.h): surfaces of a kind over their parents,
// built by the kernel or only shown, the kinds without a builder to hand
// rebuilt by a stand-in that counts its calls and keeps the body, boxes and
// numbers read back as the page shows them, and the area of a rebuilt face.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/asurf_regen.h"
#include "modeling/ui/controls/checkbox.h"
#include "platform/kernel/bodies/query.h"
#include "tests/dialogs/properties/entedit_user.h"
#include "tests/dialogs/properties/solid_page_harness.h"

namespace torvex::test {

class SurfacePageHarness : public SolidPageHarness {
  protected:
    void TearDown() override {
        for (const auto& [kind, regenerator] : previous_)
            asurf_SetRegenerator(kind, regenerator);
        previous_.clear();
        SolidPageHarness::TearDown();
    }

    // The kinds rebuild through the stand-in until the test ends.
    void StandInFor(std::initializer_list<uint8_t> kinds) {
        for (uint8_t kind : kinds)
            previous_.push_back({kind, asurf_SetRegenerator(kind, StandInRebuild)});
        StandInRebuilds() = 0;
    }
    static int& StandInRebuilds() {
        static int count = 0;
        return count;
    }

  public:
    // ---- the model (public: case tables build their surfaces through it) ----
    LineClass* AddLine(const Pt3D& a, const Pt3D& b) {
        auto* line = new LineClass(&a, &b);
        line->Flags().shown = 1;
        EXPECT_TRUE(ModelList->Append(line));
        return line;
    }
    // A surface of the kind over its parents (linked in order), with the
    // fields set, built when build is true.
    ASurfClass* AddSurface(uint8_t kind, const std::vector<EntData*>& parents, uint8_t linkType,
                           const std::function<void(ASurfClass&)>& fields, bool build = true) {
        auto* s = new ASurfClass();
        s->SetSubType(kind);
        s->Flags().shown = 1;
        if (fields)
            fields(*s);
        for (EntData* p : parents)
            link_Add(p, s, linkType, 0, LINK_STATE_NORMAL);
        if (build) {
            EXPECT_EQ(s->Update(), 1) << "kind " << int(kind);
        }
        EXPECT_TRUE(ModelList->Append(s));
        return s;
    }
    // A surface of a kind only shown (nothing built).
    ASurfClass* AddShown(uint8_t kind, const std::function<void(ASurfClass&)>& fields = nullptr) {
        return AddSurface(kind, {}, 0, fields, false);
    }

    static double AreaOf(const ASurfClass* s) {
        double a = -1.0;
        if (s == nullptr || !s->body.body || !tvk::area(*s->body.body, a))
            return -1.0;
        return a;
    }

  protected:
    static void Select(const std::vector<EntData*>& entities) { SelectOnly(entities); }
    static kelCheckBtnControl* Box(int32_t id) { return dynamic_cast<kelCheckBtnControl*>(Control(id)); }
    static double ShownNumber(int32_t id) { return std::stod(Shown(id)); }

  private:
    static int StandInRebuild(ASurfClass&) {
        ++StandInRebuilds();
        return 1;
    }

    std::vector<std::pair<uint8_t, ASurfRegenerator>> previous_;
};

}  // namespace torvex::test
