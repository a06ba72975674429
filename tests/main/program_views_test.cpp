// The program's wiring of the views: once installed, the entity services, the
// work plane, the geometry routines and the undo history answer from the
// current views, and native documents keep named views and texture materials;
// the stand-ins are back after program_RemoveServices.
#include <gtest/gtest.h>

#include <memory>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_services.h"
#include "modeling/display/material/material.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_list.h"
#include "modeling/display/view/view_saved.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/main/program_services.h"
#include "modeling/math/angles.h"
#include "modeling/math/geom_context.h"
#include "modeling/snap/scdata.h"
#include "modeling/undo/undo_services.h"
#include "tests/main/program_doc_fixture.h"

namespace torvex::test {
namespace {

// Fixture helpers for the tests below. Both allocate an object, fill it in and append it to a list
// of the document fixture (the document's model or views_). They hand back the pointer only so
// that a test can adjust the object further.
class ProgramViews : public ProgramDocFixture {
  protected:
    // The material goes on the layer that is current at the time of the call, and a refused append
    // is reported as a test failure.
    MaterialClass* AddMaterial(const char* name) {
        auto* material = new MaterialClass();
        material->SetMaterialName(name);
        material->Flags().layer = document->layers->GetCurrentIndex();
        EXPECT_TRUE(document->model->Append(material));
        return material;
    }
    // Appending does not make the view current; a test that needs that passes the result to
    // view_SetCurrent.
    ViewClass* AddView(uint8_t subType, const char* name) {
        auto* v = new ViewClass();
        v->SetSubType(subType);
        v->SetViewName(name);
        v->SetScreenExtents(0, 0, 400, 400);
        // A window of 100 by 100 units on an extent of 400 by 400 pixels gives four pixels per
        // unit, which the screen coordinates expected below rely on.
        v->SetViewWindow(0, 0, 0, 100, 100, 0);
        EXPECT_TRUE(views_.Append(v));
        return v;
    }
};

TEST_F(ProgramViews, TheLayersBelowAskTheCurrentView) {
    ViewClass* front = AddView(2, "Front");
    front->SetStandardView(2, 0);
    view_SetCurrent(front);

    EntServices& ent = ent_Services();
    EXPECT_NEAR(ent.ViewNormal().y, 1, 1e-12);  // front looks along +y
    EXPECT_DOUBLE_EQ(ent.ViewWidth(), 100);
    EXPECT_EQ(ent.ViewScreenRect().right, 400);
    const Pt3D v = ent.WorldToView(Pt3D(10, 0, 20));
    EXPECT_NEAR(v.x, 10, 1e-12);
    EXPECT_NEAR(v.y, 20, 1e-12);  // world z is up on the screen
    int32_t x = 0, y = 0;
    // At four pixels per unit, x = 50 lands on pixel 200. Screen y runs downwards, so y = 50 comes
    // out as 199, which is 399 - 200.
    ent.ViewToScreen(Pt3D(50, 50, 0), &x, &y);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 199);

    EXPECT_EQ(cp_Services().CurrentView(), static_cast<CPView*>(front));
    EXPECT_EQ(cp_Services().WindowView(), static_cast<CPView*>(front));
    EXPECT_EQ(GEOM_Context().ViewSubType(), 2);
    // The points are converted in place: seven units up in world z become seven units of y in the
    // front view.
    Pt3D p(0, 0, 7);
    GEOM_Context().WorldToViewPoints(&p, 1);
    EXPECT_NEAR(p.y, 7, 1e-12);
    EntData* view = nullptr;
    int32_t kind = 0;
    EXPECT_TRUE(undo_Services().CurrentView(&view, &kind));
    EXPECT_EQ(view, front);
    EXPECT_EQ(kind, 2);

    program_RemoveServices();
    EXPECT_DOUBLE_EQ(ent_Services().ViewWidth(), 0);
    EXPECT_EQ(cp_Services().CurrentView(), nullptr);
    EXPECT_EQ(GEOM_Context().ViewSubType(), 0);
    EXPECT_FALSE(undo_Services().CurrentView(&view, &kind));
    // Installs the wiring again so that the test ends in the state in which it began.
    program_InstallServices();
}

// An entity that updates gets its snap points from the snap layer, with the
// division percent of the snap state.
TEST_F(ProgramViews, UpdatedEntitiesGetTheirSnapPoints) {
    // A line of length 8, so its second endpoint is recognisable by x = 8.
    const Pt3D a(0, 0, 0), b(8, 0, 0);
    LineClass line(&a, &b);
    ASSERT_EQ(line.Update(), 1);
    SnapCacheBlock* cache = snap_CacheOf(line);
    ASSERT_NE(cache, nullptr);
    int32_t count = 0;
    const Pt3D* ends = SCData::SnapPointGroup(cache, SNAP_ENDPOINT, nullptr, &count);
    ASSERT_NE(ends, nullptr);
    EXPECT_EQ(count, 2);
    EXPECT_DOUBLE_EQ(ends[1].x, 8);

    // Remembers whether a snap state already existed, because only a state made by this test may
    // be deleted at its end.
    const bool hadState = gSCData != nullptr;
    SCData* state = snap_CreateState();
    const double saved = state->percentPoint;
    // A quarter of the line per division gives three points between the ends, 1 / 0.25 - 1 = 3;
    // the ends themselves are not counted.
    state->percentPoint = 0.25;
    ASSERT_EQ(line.Update(), 1);
    count = 0;
    // The cache is looked up again because the second Update may have replaced the one fetched
    // before.
    ASSERT_NE(SCData::SnapPointGroup(snap_CacheOf(line), SNAP_DIVISION, nullptr, &count), nullptr);
    EXPECT_EQ(count, 3);
    // The percent is put back even when the state existed before the test, since later users would
    // otherwise inherit 0.25.
    state->percentPoint = saved;
    if (!hadState)
        snap_DeleteState();
}

TEST_F(ProgramViews, AnglesAreMeasuredInTheActiveWorkPlane) {
    // The direction +y gives 270 and not 90, so angles here grow clockwise from the x axis.
    EXPECT_NEAR(GEOM_WorkPlaneAngle(Pt3D(), Pt3D(0, 1, 0)), 270, 1e-9)
        << "the world XY plane without a plane";
    CPClass workPlane(CP_SUBTYPE_NAMED);
    // Turned a quarter about z: its x axis is the world's y axis.
    workPlane.SetAxes(Pt3D(0, 1, 0), Pt3D(-1, 0, 0), Pt3D(0, 0, 1), Pt3D(10, 0, 0));
    workPlane.UpdateDisplayAxes();
    ActivePlane = &workPlane;
    // The length of the difference compares all three components against one tolerance.
    EXPECT_NEAR((GEOM_Context().WorkPlaneXAxis() - Pt3D(0, 1, 0)).Length(), 0, 1e-12);
    EXPECT_NEAR((GEOM_Context().WorkPlaneNormal() - Pt3D(0, 0, 1)).Length(), 0, 1e-12);
    EXPECT_NEAR(GEOM_WorkPlaneAngle(Pt3D(), Pt3D(0, 1, 0)), 0, 1e-9) << "along the plane's own x axis";
    // The plane is a local object, so the global pointer must be cleared before it goes out of
    // scope. The checks above are EXPECTs, which do not leave the test early, so a failed one
    // still reaches this line.
    ActivePlane = nullptr;
}

TEST_F(ProgramViews, DocumentsKeepNamedViewsAndMaterials) {
    for (short type : {FILETYPE_NATIVE, FILETYPE_NATIVE_TEXT}) {
        SCOPED_TRACE(type);
        // The current views are released before the list is cleared, so that no global keeps
        // naming a removed view. Each later clear follows the same order.
        view_SetViews(nullptr, nullptr);
        views_.Clear(1);
        document->model->Clear(1);
        AddView(3, "Top");
        AddView(20, "North")->SetEyeAndTarget(Pt3D(0, -10, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        AddView(20, "South");
        // East is current when the file is written, and the read must make it the window's view
        // again in place of Top.
        view_SetCurrent(AddView(20, "East"));
        AddMaterial("Brass")->Data().reference = 77;
        ASSERT_EQ(DOC_SaveNative(Spec("views.tx"), type, DOC_SAVE), 1)
            << (messages.empty() ? "" : messages[0]);

        // Read into a document that has only its standard Top view.
        view_SetViews(nullptr, nullptr);
        views_.Clear(1);
        view_SetCurrent(AddView(3, "Top"));
        ASSERT_EQ(DOC_ImportNative(Spec("views.tx"), type, DOC_READ_OPEN), 1)
            << (messages.empty() ? "" : messages[0]);
        // North, South and East count as named views; the standard Top view, of subtype 3, does
        // not.
        EXPECT_EQ(view_CountNamedViews(), 3);
        ViewClass* north = view_FindViewByName("North");
        ASSERT_NE(north, nullptr);
        EXPECT_NEAR(north->Data().eye.y, -10, 1e-4);
        EXPECT_STREQ(gWindowView->GetViewName(), "East");
        auto* read = dynamic_cast<MaterialClass*>(document->model->HeadEntity());
        ASSERT_NE(read, nullptr);
        EXPECT_STREQ(read->Data().name.data(), "Brass");
        EXPECT_EQ(read->Data().reference, 77u);
    }
}

TEST_F(ProgramViews, ADamagedViewsSectionLeavesTheOpenDocumentAlone) {
    view_SetCurrent(AddView(3, "Top"));
    AddView(20, "North");
    AddMaterial("Saved");
    ASSERT_EQ(DOC_SaveNative(Spec("cut.tx"), FILETYPE_NATIVE_TEXT, DOC_SAVE), 1);
    // The view count in the text file becomes impossible.
    // The view count (named views + 1) follows the end of the entity records (-1).
    std::string text = ReadFileBytes(dir.file("cut.tx"));
    const std::size_t at = text.find("\r\n-1\r\n2\r\n");
    ASSERT_NE(at, std::string::npos);
    // Nine is the length of the text searched for: three line ends of two characters, "-1" and
    // "2". The 2 stands for North plus one.
    text.replace(at, 9, "\r\n-1\r\n20000\r\n");
    WriteFileBytes(dir.file("cut.tx"), text);
    view_SetViews(nullptr, nullptr);
    views_.Clear(1);
    view_SetCurrent(AddView(3, "Top"));
    document->model->Clear(1);
    // Two materials against the file's one tell the outcomes apart: 2 means untouched, 1 would
    // mean replaced and 3 merged.
    AddMaterial("Open");
    AddMaterial("Open too");
    EXPECT_EQ(DOC_ImportNative(Spec("cut.tx"), FILETYPE_NATIVE_TEXT, DOC_READ_OPEN), 0);
    EXPECT_EQ(document->model->Count(), 2);
    EXPECT_EQ(views_.Count(), 1);
    // An ASSERT, because calling back() on an empty vector is undefined.
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find("number of views"), std::string::npos) << messages.back();
}

}  // namespace
}  // namespace torvex::test
