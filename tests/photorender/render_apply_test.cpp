// Applying a library material to picked faces of solids: one material and one
// render-properties entity per root solid, faces taken over from older render
// properties (with the question when one is left without faces), one undo
// command that undo and redo play back, the face pick when no picks are
// given, and picks that are no faces of a solid changing nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/photorender/apply/render_apply.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "tests/support/folder_roots.h"
#include "tests/support/temp_dir.h"
#include "tests/undo/undo_fixture.h"

namespace torvex::test {
namespace {

// Plays the user's part for ApplyToPicked: a pick request is answered from toPick and a question
// with the preset answer, while counters and texts are kept for the tests to check. It has to be
// installed with renderapply_SetPort before an apply that may pick or ask.
class FakeApplyPort : public RenderApplyPort {
  public:
    bool PickEntities(Selection& list, PickRequest& request) override {
        ++picks;
        // True only when the request wants faces, lets solids through and keeps lines out; the
        // line stands here as the sample of an entity that must not be pickable.
        faceRequest = request.subElements == PICK_SUB_FACES && request.typeFilter[ENT_SOLID] != 0 &&
                      request.typeFilter[ENT_LINE] == 0;
        for (const PickResult& r : toPick)
            list.AddRecord(r, 1, true);
        return true;
    }
    int16_t Ask(const std::string& text, const std::string& /*title*/) override {
        questions.push_back(text);
        return answer;
    }
    std::vector<PickResult> toPick;
    std::vector<std::string> questions;
    // 0 is no and 1 is yes, as the case table below uses them: after a no the render properties
    // left without faces are deleted, after a yes they stay.
    int16_t answer = 0;
    int picks = 0;
    bool faceRequest = false;
};

PickResult Face(EntData* entity, int32_t id) {
    PickResult r;
    r.entity = entity;
    r.kind = PICK_KIND_FACE;
    r.AddId(id);
    return r;
}

class ApplyToFaces : public UndoFixture {
  protected:
    void SetUp() override {
        UndoFixture::SetUp();
        // Cleared before the lookup, so that the folder path comes from this test's own roots_ and
        // not from a list cached earlier.
        FILE_ClearFolderListCache();
        const std::string folder = FILE_GetFolderPathEx(RENDMAT_FOLDER, "");
        std::filesystem::create_directories(folder);
        WriteFileBytes(folder + "chrome.tsm", "[Material]\nCategory=Metal\nName=Chrome\n");
        WriteFileBytes(folder + "oak.tsm", "[Material]\nCategory=Wood\nName=Oak\n");
        chrome_ = std::make_unique<kelMaterialSpec>((folder + "chrome.tsm").c_str());
        oak_ = std::make_unique<kelMaterialSpec>((folder + "oak.tsm").c_str());
        // The two files written above hold only a category and a name, so the flag is set on the
        // specs in memory.
        chrome_->applyToFaces = oak_->applyToFaces = 1;
        solid_ = new SolidClass();
        solid_->Flags().shown = 1;
        model_.Append(solid_);
        renderapply_SetPort(&port_);
        // Zeroed so that a 1 found after an apply was set by that apply.
        gLeaveTool = 0;
    }
    void TearDown() override {
        // The port is a member of this fixture, so the global pointer to it must be dropped before
        // the fixture goes away.
        renderapply_SetPort(nullptr);
        gLeaveTool = 0;
        UndoFixture::TearDown();
        FILE_ClearFolderListCache();
    }

    // Each call starts from a fresh list. The result is 0 both when faces got the material and
    // when nothing changed, so tests have to look at the model and the undo history as well.
    int Apply(kelMaterialSpec& spec, std::vector<PickResult> picks) {
        Selection list;
        for (const PickResult& r : picks)
            list.AddRecord(r, 1, true);
        return ApplyToPicked(spec, &list);
    }
    // The live render properties of the solid's root, in link order.
    std::vector<kelRenderProps*> Props() {
        std::vector<kelRenderProps*> out;
        EntData* root = Solid_GetRootSolid(solid_, false);
        EntData* child = nullptr;
        // Link positions count from 1 and the walk ends at the first one without a child. Deleted
        // children still take a position, so they are skipped and do not end it.
        for (int k = 1; root && link_FindChild(root->LinkHead(), LINK_RENDER_PROPS, k, &child); ++k)
            if (child->Flags().DeleteState() == ENT_LIVE)
                out.push_back(rendprops_Of(child));
        return out;
    }
    static std::vector<int32_t> Faces(kelRenderProps* p) { return p->GetMaterial()->Faces(); }

    // Must stay declared before roots_, whose initializer calls dir_.file(); members are built in
    // declaration order.
    TempDir dir_;
    FolderRoots roots_{dir_.file("roots")};
    std::unique_ptr<kelMaterialSpec> chrome_, oak_;
    SolidClass* solid_ = nullptr;
    FakeApplyPort port_;
};

TEST_F(ApplyToFaces, TwoPickedFacesGetOneMaterialOnTheRootSolid) {
    EXPECT_EQ(Apply(*chrome_, {Face(solid_, 3), Face(solid_, 5)}), 0);
    const std::vector<kelRenderProps*> props = Props();
    ASSERT_EQ(props.size(), 1u);
    // The pick names solid_, yet the properties hang on a different entity, its root.
    EXPECT_NE(Solid_GetRootSolid(solid_, false), solid_);
    EXPECT_EQ(Faces(props[0]), std::vector<int32_t>({3, 5}));
    EXPECT_EQ(props[0]->GetMaterial()->IsWholeEntity(), 0);
    EXPECT_STREQ(props[0]->GetMaterial()->GetName(), "Chrome");
    EXPECT_EQ(history_.CountUndo(), 1);
    EXPECT_EQ(gLeaveTool, 1);
}

TEST_F(ApplyToFaces, FacesAreTakenFromOlderRenderProperties) {
    struct Case {
        const char* what;
        std::vector<int32_t> older;  // the faces of the first material
        std::vector<int32_t> again;  // the faces the second one takes
        int16_t answer;
        size_t questions;
        std::vector<int32_t> left;  // of the first material; empty with `deleted`
        bool deleted;
    };
    // With older {3, 5, 7} and again {5}, the first material keeps {3, 7} and nothing is asked.
    // With {3, 5} taken whole, nothing is left, so one question comes up and its answer decides
    // between deletion and an empty face list.
    const std::vector<Case> cases = {
        {"all faces, answer no", {3, 5}, {5, 3}, 0, 1, {}, true},
        {"all faces, answer yes", {3, 5}, {3, 5}, 1, 1, {}, false},
        {"some faces", {3, 5, 7}, {5}, 0, 0, {3, 7}, false},
        {"other faces", {3}, {8}, 0, 0, {3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<PickResult> first, second;
        for (int32_t id : c.older)
            first.push_back(Face(solid_, id));
        for (int32_t id : c.again)
            second.push_back(Face(solid_, id));
        Apply(*chrome_, first);
        // Props() is in link order and earlier cases leave nothing live, so the last entry is the
        // one just made. The pointer stays usable after a deletion, which only sets the entity's
        // delete state.
        kelRenderProps* older = Props().back();
        port_.questions.clear();
        port_.answer = c.answer;
        Apply(*oak_, second);
        EXPECT_EQ(port_.questions.size(), c.questions);
        EXPECT_EQ(older->Flags().DeleteState(), c.deleted ? ENT_DELETED : ENT_LIVE);
        if (!c.deleted)
            EXPECT_EQ(Faces(older), c.left);
        const std::vector<int32_t> olderFaces = Faces(older);

        // Undo gives the older faces back and takes the new entity away; redo repeats both.
        history_.PerformUndo(0);
        EXPECT_EQ(older->Flags().DeleteState(), ENT_LIVE);
        EXPECT_EQ(Faces(older), c.older);
        // The second entity would come after the older one in link order, so finding the older one
        // last shows the new one is no longer live.
        EXPECT_EQ(Props().back(), older);
        history_.PerformRedo();
        EXPECT_EQ(older->Flags().DeleteState(), c.deleted ? ENT_DELETED : ENT_LIVE);
        EXPECT_EQ(Faces(older), olderFaces);
        // Faces are kept in the order picked: the first case expects {5, 3}, not a sorted list.
        EXPECT_EQ(Faces(Props().back()), c.again);
        // All cases share solid_. Properties left live here would lose faces to the next case's
        // applies and upset its question count.
        for (kelRenderProps* p : Props())
            p->Flags().SetDeleteState(ENT_DELETED);
        history_.Clear();
    }
}

TEST_F(ApplyToFaces, WithoutPicksTheFacesArePickedHere) {
    port_.toPick = {Face(solid_, 4)};
    Selection list;
    ApplyToPicked(*chrome_, &list);
    EXPECT_EQ(port_.picks, 1);
    EXPECT_TRUE(port_.faceRequest);
    ASSERT_EQ(Props().size(), 1u);
    EXPECT_EQ(Faces(Props()[0]), std::vector<int32_t>({4}));
}

TEST_F(ApplyToFaces, PicksThatAreNoFacesOfASolidChangeNothing) {
    const Pt3D a(0, 0, 0), b(1, 0, 0);
    auto* line = new LineClass(&a, &b);
    model_.Append(line);
    // Counted after the line is appended, so only entities added by the applies could change it.
    const int32_t before = model_.Count();
    EXPECT_EQ(Apply(*chrome_, {Face(line, 3)}), 0);
    // A pick of the solid as a whole, with no face kind and no id.
    PickResult whole;
    whole.entity = solid_;
    EXPECT_EQ(Apply(*chrome_, {whole}), 0);
    EXPECT_EQ(history_.CountUndo(), 0);
    EXPECT_TRUE(Props().empty());
    EXPECT_EQ(model_.Count(), before);
    // Not even a root solid was linked to it, unlike after a successful apply.
    EXPECT_EQ(solid_->LinkHead(), nullptr);
}

}  // namespace
}  // namespace torvex::test
