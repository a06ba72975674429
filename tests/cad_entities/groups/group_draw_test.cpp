// How a group draws its members: through OpenGL each live member draws with
// the group's selected byte and transparency lent (its own given back after),
// and only in the sweep of its lent kind (opaque or transparent) unless it is
// a group itself; outside OpenGL each draws with its own flags; deleted
// members and members on hidden layers (with the member-layer flag) are
// passed over, and every member drawn is marked as drawn through the group.
#include <gtest/gtest.h>

#include <vector>

#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/display/redraw/model_pass.h"
#include "tests/cad_entities/groups/group_fixture.h"

namespace torvex::test {
namespace {

// A member that notes the flags it was drawn with.
class NotingMember : public EntData {
  public:
    NotingMember() { SetType(ENT_LINE); }
    void Draw(int) override {
        ++draws;
        selectedSeen = Flags().selected;
        transparentSeen = Transparent();
    }
    int draws = 0;
    uint8_t selectedSeen = 0, transparentSeen = 0;
};

class DrawServices : public EntServices {
  public:
    bool OpenGLDraws() const override { return gl; }
    int RenderMode() const override { return mode; }
    bool LayerIsVisible(int16_t layer) const override { return layer != 7; }
    bool gl = true;
    int mode = 2;
};

class GroupDraw : public GroupFixture {
  protected:
    NotingMember* Member() {
        auto* m = new NotingMember();
        model_.Append(m);
        return m;
    }
    DrawServices services_;
    EntServicesScope scope_{&services_};
};

TEST_F(GroupDraw, OpenGLSweepsDrawTheMembersOfTheirLentKind) {
    struct Case {
        const char* name;
        bool gl;
        int renderMode;
        int16_t transparentPass;
        uint8_t groupTransparent;
        int draws;
        uint8_t seenTransparent;
    };
    const Case cases[] = {
        {"opaque sweep, opaque group", true, 2, 0, 0, 1, 0},
        {"opaque sweep, transparent group", true, 2, 0, 1, 0, 0},
        {"transparent sweep, transparent group", true, 2, 1, 1, 1, 1},
        {"transparent sweep, opaque group", true, 2, 1, 0, 0, 0},
        {"no OpenGL: own flags", false, 2, 1, 1, 1, 0},
        {"straight redraw: own flags", true, 1, 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NotingMember* m = Member();
        GroupClass* g = Group({m});
        g->Flags().selected = 1;
        g->SetTransparent(c.groupTransparent);
        services_.gl = c.gl;
        services_.mode = c.renderMode;
        gTransparentPass = c.transparentPass;
        g->Draw(3);
        gTransparentPass = 0;
        EXPECT_EQ(m->draws, c.draws);
        if (c.draws > 0) {
            EXPECT_EQ(m->transparentSeen, c.seenTransparent);
            EXPECT_EQ(m->selectedSeen, c.gl && c.renderMode != 1 ? 1 : 0);
        }
        // Its own flags back, marked as drawn through the group.
        EXPECT_EQ(m->Flags().selected, 0);
        EXPECT_EQ(m->Transparent(), 0);
        EXPECT_EQ(m->Flags().hiddenState, GROUP_HIDE_MEMBER);
        EXPECT_EQ(m->Flags().redrawMark, 1);
    }
}

TEST_F(GroupDraw, NestedGroupsDeletedMembersAndHiddenLayers) {
    NotingMember* inner = Member();
    GroupClass* nested = Group({inner});
    NotingMember* gone = Member();
    NotingMember* hidden = Member();
    hidden->Flags().layer = 7;
    GroupClass* g = Group({nested, gone, hidden});
    gone->Flags().deleteState = ENT_DELETED;
    g->SetTransparent(1);
    // In the opaque sweep the nested group is drawn all the same, and its own
    // transparency (lent) decides for its member.
    g->Draw(3);
    EXPECT_EQ(inner->draws, 0);
    EXPECT_EQ(gone->draws, 0);
    EXPECT_EQ(hidden->draws, 0);  // transparent, in the opaque sweep
    g->SetTransparent(0);
    g->SetMemberLayerFlag(1);
    g->Draw(3);
    EXPECT_EQ(inner->draws, 1);
    EXPECT_EQ(hidden->draws, 0);  // on a hidden layer
    g->SetMemberLayerFlag(0);
    g->Draw(3);
    EXPECT_EQ(hidden->draws, 1);
    // A dissolved group draws nothing.
    g->SetSubType(0);
    g->Draw(3);
    EXPECT_EQ(inner->draws, 2);
}

}  // namespace
}  // namespace torvex::test
