// The program's wiring of picture pasting: the current view turns pixels into
// world points and back, and the model list takes the pasted picture; the
// stand-in (no view, no model) is back after program_RemoveServices.
#include <gtest/gtest.h>

#include <memory>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/view/view.h"
#include "modeling/main/program_services.h"
#include "modeling/win2d/win2d_records.h"

namespace torvex::test {
namespace {

TEST(ProgramServices, PastedPicturesArePlacedByTheCurrentViewIntoTheModel) {
    AppSettingsScope state;
    ViewClass view;
    view.SetScreenExtents(0, 0, 400, 400);
    view.SetViewWindow(0, 0, 0, 100, 100, 0);
    view_SetViews(&view, &view);
    EntListClass model(EntListOwnership::Owning);
    ModelList = &model;
    program_InstallServices();

    PasteServices& paste = win_PasteServices();
    int x = -1, y = -1;
    ASSERT_TRUE(paste.WorldToScreen(Pt3D(50, 50, 0), &x, &y));
    Pt3D back;
    ASSERT_TRUE(paste.ScreenToWorld(x, y, &back));
    EXPECT_NEAR(back.x, 50, 0.5);
    EXPECT_NEAR(back.y, 50, 0.5);
    EXPECT_FALSE(paste.AddToModel(new EntData()));  // type 0: the list refuses it, and deletes it
    EXPECT_EQ(model.HeadEntity(), nullptr);
    auto picture = std::make_unique<EntData>();
    picture->SetType(26);
    EntData* placed = picture.get();
    EXPECT_TRUE(paste.AddToModel(picture.release()));
    EXPECT_EQ(model.HeadEntity(), placed);

    program_RemoveServices();
    EXPECT_FALSE(win_PasteServices().ScreenToWorld(x, y, &back));
    ModelList = nullptr;
    view_SetViews(nullptr, nullptr);
}

}  // namespace
}  // namespace torvex::test
