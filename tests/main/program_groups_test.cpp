// Groups under the program's wiring: a document holding a group of two lines
// opens, in both encodings, with the group read as a group, its members
// linked in their order and marked as drawn through it, and its own fields;
// a group record the reader refuses (a catalogue text longer than its
// record) is kept as a generic record. The selection model answers a group's
// members and its lock, the importers' maker makes live groups, the Select
// tool's services pass a selected group's selection to its members, the
// Pen menu's services weight a group's members and the curve utilities get a
// group's curves chained.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curveutils/curveutils_services.h"
#include "modeling/cad_entities/entapi/entapi_makers.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/files/doc_generic.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/penui/penui_services.h"
#include "modeling/selection/selection_hooks.h"
#include "modeling/tools/select/select_tool_services.h"
#include "tests/files/doc_roundtrip.h"
#include "tests/main/program_doc_fixture.h"

namespace torvex::test {
namespace {

class ProgramGroups : public ProgramDocFixture {
  protected:
    bool Open(const std::string& path, short type) {
        DOC_BindDocument(nullptr);
        document = std::make_unique<DocModel>();
        DOC_BindDocument(document.get());
        messages.clear();
        return DOC_ImportNative(SpecOf(path), type, DOC_READ_OPEN) == 1;
    }
    short Save(const std::string& path, short type) {
        return DOC_SaveNative(SpecOf(path), type, DOC_SAVE_AS);
    }

    LineClass* Line(const Pt3D& a, const Pt3D& b) {
        auto* line = new LineClass(&a, &b);
        line->Flags().layer = document->layers->GetCurrentIndex();
        EXPECT_TRUE(document->model->Append(line));
        return line;
    }
    GroupClass* Group(const std::vector<EntData*>& members) {
        auto* group = new GroupClass();
        group->SetSubType(GROUP_SUBTYPE_LIVE);
        group->Flags().layer = document->layers->GetCurrentIndex();
        for (EntData* m : members)
            group->AddMember(m);
        EXPECT_TRUE(document->model->Append(group));
        group->Update();
        return group;
    }
    std::vector<GroupClass*> Groups() const {
        std::vector<GroupClass*> out;
        for (EntData* e : Entities(document->model.get()))
            if (GroupClass* g = group_Of(e))
                out.push_back(g);
        return out;
    }
};

TEST_F(ProgramGroups, AGroupOpensWithItsMembersInBothEncodings) {
    LineClass* a = Line({0, 0, 0}, {1, 0, 0});
    LineClass* b = Line({0, 2, 0}, {3, 2, 1});
    GroupClass* g = Group({b, a});
    g->SetText("pair");
    g->SetOrderNumber(7);
    for (short encoding : kDocEncodings) {
        const std::string path = dir.file(std::string("group.") + EncodingName(encoding));
        ASSERT_EQ(Save(path, encoding), 1);
        ASSERT_TRUE(Open(path, encoding)) << (messages.empty() ? "" : messages[0]);
        const std::vector<GroupClass*> groups = Groups();
        ASSERT_EQ(groups.size(), 1u) << EncodingName(encoding);
        GroupClass* read = groups[0];
        EXPECT_EQ(read->Text(), "pair");
        EXPECT_EQ(read->OrderNumber(), 7);
        const std::vector<EntData*> members = read->Members();
        ASSERT_EQ(members.size(), 2u);
        EXPECT_EQ(members[0]->RefPts(1), Pt3D(3, 2, 1));  // link order kept
        EXPECT_EQ(members[1]->RefPts(1), Pt3D(1, 0, 0));
        for (EntData* m : members) {
            EXPECT_EQ(m->Flags().ownerSubType, GROUP_SUBTYPE_LIVE);
            EXPECT_EQ(m->Flags().hiddenState, GROUP_HIDE_MEMBER);
        }
        EXPECT_EQ(read->RefPts(6), Pt3D(3, 2, 1));
        // Saving what was read gives the same file again.
        const std::string again = dir.file(std::string("again.") + EncodingName(encoding));
        ASSERT_EQ(Save(again, encoding), 1);
        EXPECT_TRUE(RoundTrips(
            [&] {
                RoundTripHooks h;
                h.open = [this](const std::string& p, short t) { return Open(p, t); };
                h.save = [this](const std::string& p, short t) { return Save(p, t); };
                h.model = [this] { return DescribeEntities(document->model.get()); };
                h.keepsTextRecords = [this] { return KeepsTextRecords(document->model.get()); };
                h.lastMessage = [this] { return messages.empty() ? std::string() : messages.back(); };
                h.file = [this](const std::string& name) { return dir.file(name); };
                return h;
            }(),
            again, encoding, again));
    }
}

// A group whose catalogue text claims more bytes than its record holds.
class DamagedGroup : public GroupClass {
  public:
    int WriteData(FILE* stream, signed char mode, int) override {
        const long start = FIO_BeginBlock(stream, mode);
        FIO_WriteShort(stream, mode, 2);
        for (int i = 0; i < 4; ++i)
            Pt3D().Write(stream, mode);
        const char text[GROUP_TEXT_SIZE] = "damaged";
        FIO_WriteBytes(stream, mode, text, sizeof text);
        const unsigned char reserved[GROUP_RESERVED_SIZE] = {};
        FIO_WriteBytes(stream, mode, reserved, sizeof reserved);
        FIO_WriteShort(stream, mode, 0);
        FIO_WriteLong(stream, mode, 1000000);
        FIO_WriteBytes(stream, mode, "x", 2);
        FIO_EndBlock(stream, mode, start);
        return ENT_READ_OK;
    }
};

TEST_F(ProgramGroups, ARefusedGroupRecordIsKeptAsAGenericRecord) {
    auto* damaged = new DamagedGroup();
    damaged->SetSubType(GROUP_SUBTYPE_LIVE);
    damaged->Flags().layer = document->layers->GetCurrentIndex();
    ASSERT_TRUE(document->model->Append(damaged));
    const std::string path = dir.file("damaged.bin");
    ASSERT_EQ(Save(path, FILETYPE_NATIVE), 1);
    ASSERT_TRUE(Open(path, FILETYPE_NATIVE)) << (messages.empty() ? "" : messages[0]);
    EXPECT_TRUE(Groups().empty());
    std::vector<GenericClass*> generics;
    for (EntData* e : Entities(document->model.get()))
        if (auto* g = dynamic_cast<GenericClass*>(e))
            generics.push_back(g);
    ASSERT_EQ(generics.size(), 1u);
    EXPECT_EQ(generics[0]->RememberedType(), ENT_GROUP);
}

TEST_F(ProgramGroups, TheSelectionAndTheMakersAnswerForGroups) {
    LineClass* a = Line({0, 0, 0}, {1, 0, 0});
    LineClass* b = Line({0, 1, 0}, {1, 1, 0});
    GroupClass* inner = Group({b});
    GroupClass* outer = Group({a, inner});
    std::vector<EntData*> members;
    selection_Model().GroupMembers(*outer, &members);
    EXPECT_EQ(members, (std::vector<EntData*>{a, b}));
    EXPECT_FALSE(selection_Model().LockedByGroup(*b));
    outer->Flags().pickLock = 1;
    EXPECT_TRUE(selection_Model().LockedByGroup(*b));

    outer->Flags().selected = 1;
    selecttool_Services().PassToMembers(true, 1);
    EXPECT_EQ(b->Flags().selected, 1);
    EXPECT_TRUE(selecttool_Services().GroupChildSelected(*a));

    // The Pen menu weights a group's members through the group functions.
    a->Pen().SetWeight(2.0f);
    penui_Services().GroupSetPenWeight(*outer, 1.5f);
    EXPECT_FLOAT_EQ(a->Pen().GetWeight(), 3.0f);
    EXPECT_FLOAT_EQ(outer->Pen().GetWeight(), 1.5f);

    // The curve utilities see a group's curves chained.
    kelList chained;
    EXPECT_TRUE(curveutil_Services().group_CollectSortedMembers(inner, &chained));
    EXPECT_EQ(chained.GetCount(), 1);

    std::unique_ptr<EntData> made(entapi_Makers().MakeGroup());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Type(), ENT_GROUP);
    EXPECT_EQ(made->IsSubType(), GROUP_SUBTYPE_LIVE);
}

}  // namespace
}  // namespace torvex::test
