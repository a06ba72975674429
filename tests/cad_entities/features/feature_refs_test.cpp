// Feature reference records on file (versions, counts, save levels) and the
// capture and resolution of every kind of feature, as one table on fake solids
// built on a block's kernel body.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "modeling/acis/session/fingerprints.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/features/feature_refs.h"
#include "tests/cad_entities/features/feature_fakes.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// These tests check that reference lists survive a trip through a file, and that each kind of
// feature captures and then finds again the faces and edges it uses on its parent. The file tests
// write a list into a temporary file, follow it with a sentinel, read it back into another solid
// and then expect the sentinel next, which proves that the reader consumed exactly the list. The
// capture tests link a fake feature to a parent holding a block body, capture its references, then
// resolve them against the unchanged parent. Capture must come before resolution, because
// resolution works from the records that capture left on the solid.
constexpr int32_t kSentinel = 0x5EED;

// Only a.x, c.x, id1 and id depend on the seed, so two records can be told apart: seed 2 gives id1
// 22 and id 100003. The values -1/3 and 1e-9 have no short exact decimal form, which makes them a
// test of the digits kept by the text encoding.
FeatureRefRecord SampleRecord(int seed) {
    FeatureRefRecord r;
    r.a = Pt3D(seed, 0.5, -1.0 / 3.0);
    r.b = Pt3D(1, 2, 3);
    r.c = Pt3D(-seed, 1e-9, 7);
    r.d = Pt3D(0, 0, 1);
    r.id1 = 11 * seed;
    r.id2 = 13;
    r.number = 2.75;
    r.kind = 2;
    r.id = 100001 + seed;
    r.count = 6;
    return r;
}

// Compares all ten fields that SampleRecord fills. A field added to the record has to be added in
// both places, or its loss on file would go unnoticed.
bool Same(const FeatureRefRecord& x, const FeatureRefRecord& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.id1 == y.id1 && x.id2 == y.id2 &&
           x.number == y.number && x.kind == y.kind && x.id == y.id && x.count == y.count;
}

class RefListFile : public ::testing::Test {
  protected:
    // Writes with `write`, then the sentinel; opens the file for reading.
    FILE* Written(signed char mode, const std::function<void(FILE*)>& write) {
        FILE* out = FIO_Open(mode, FIO_OP_WRITE, path_.c_str());
        write(out);
        FIO_WriteLong(out, mode, kSentinel);
        // The file is closed before it is opened again, so that everything buffered has been
        // written out when reading starts. The caller gets the reading handle and has to close it.
        EXPECT_TRUE(FIO_Close(out, mode));
        return FIO_Open(mode, FIO_OP_READ, path_.c_str());
    }
    // Must stay declared before path_, whose initializer calls it; members are initialized in
    // order of declaration.
    TempDir dir_;
    std::string path_ = dir_.file("refs.bin");
};

TEST_F(RefListFile, ListsRoundTripInBothEncodings) {
    for (signed char mode : {FIO_MODE_BINARY, FIO_MODE_TEXT}) {
        FakeFeatureSolid solid;
        feat_AddRef(&solid, SampleRecord(1));
        feat_AddRef(&solid, SampleRecord(2));
        // Save level 1 is what makes the records themselves go to the file; at level 0 only a
        // count of 0 is written, as the next test shows.
        FILE* in = Written(mode, [&](FILE* out) { EXPECT_EQ(feat_WriteRefList(&solid, out, mode, 1), 1); });
        FakeFeatureSolid copy;
        EXPECT_EQ(feat_ReadRefList(&copy, in, mode), 1);
        EXPECT_EQ(FIO_ReadLong(in, mode), kSentinel);
        FIO_Close(in, mode);
        ASSERT_TRUE(copy.data.refs.has_value());
        ASSERT_EQ(copy.data.refs->size(), 2u);
        // Checking the second record also checks the length of the first: had the reader taken too
        // much or too little for it, the fields here would be shifted.
        EXPECT_TRUE(Same((*copy.data.refs)[1], SampleRecord(2)));
    }
}

TEST_F(RefListFile, RecordsAndCountsFromTheFile) {
    const signed char mode = FIO_MODE_BINARY;
    struct Case {
        const char* name;
        std::function<void(FILE*)> write;
        int16_t result;
        int records;  // -1: no list made
        bool sentinelFollows;
    };
    const Case cases[] = {
        // A record of version 0 is nothing but its version, and still counts.
        {"version 0",
         [&](FILE* out) {
             // The count of 2 covers the bare version and the full record after it. The reader
             // must go straight from the version 0 short to the next record, leaving the first at
             // its defaults.
             FIO_WriteLong(out, mode, 2);
             FIO_WriteShort(out, mode, 0);
             SampleRecord(3).Write(out, mode, 1);
         },
         1, 2, true},
        {"count 0", [&](FILE* out) { FIO_WriteLong(out, mode, 0); }, 1, -1, true},
        {"negative count", [&](FILE* out) { FIO_WriteLong(out, mode, -5); }, 1, -1, true},
        {"count above a million", [&](FILE* out) { FIO_WriteLong(out, mode, 1000001); }, 0, -1, false},
        {"count the file cannot hold", [&](FILE* out) { FIO_WriteLong(out, mode, 999999); }, 0, -1, false},
    };
    // The two refused counts fail for different reasons: 1000001 is over the limit, while 999999
    // is under it but only the sentinel follows in the file. After a refusal the reading position
    // is not checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FILE* in = Written(mode, c.write);
        FakeFeatureSolid solid;
        EXPECT_EQ(feat_ReadRefList(&solid, in, mode), c.result);
        // The value -1 keeps a solid with no list apart from one with an empty list, so a count of
        // 0 must not create a list.
        EXPECT_EQ(solid.data.refs ? static_cast<int>(solid.data.refs->size()) : -1, c.records);
        if (c.records > 0) {
            EXPECT_TRUE(Same((*solid.data.refs)[0], FeatureRefRecord{}));
            EXPECT_TRUE(Same((*solid.data.refs)[1], SampleRecord(3)));
        }
        if (c.sentinelFollows) {
            EXPECT_EQ(FIO_ReadLong(in, mode), kSentinel);
        }
        FIO_Close(in, mode);
    }
    // A solid without a list, and records at save level 0, write the count 0 alone.
    FakeFeatureSolid bare, levelZero;
    feat_AddRef(&levelZero, SampleRecord(4));
    for (FakeFeatureSolid* s : {&bare, &levelZero}) {
        // The bare solid is written at level 1, so its count of 0 comes from the missing list
        // alone; the other has a record, so its 0 comes from the save level alone.
        FILE* in = Written(mode, [&](FILE* out) { feat_WriteRefList(s, out, mode, s == &bare ? 1 : 0); });
        EXPECT_EQ(FIO_ReadLong(in, mode), 0);
        EXPECT_EQ(FIO_ReadLong(in, mode), kSentinel);
        FIO_Close(in, mode);
    }
    // The null stream shows that at level 0 a record reports success without needing a file.
    EXPECT_EQ(SampleRecord(4).Write(nullptr, mode, 0), 1);
}

// ---- capture and resolution by subtype ----------------------------------------------------

class FeatureKinds : public ::testing::Test {
  protected:
    void SetUp() override {
        // Numbering starts afresh for each test, so ids do not depend on which tests ran before.
        GEI_ResetIdCounter();
        GiveBody(&parent, Block({-1, -1, -1}, {1, 1, 1}));
        const tvk::Body& body = *parent.object.body;
        // The fake solid does not derive this list from its body, so it is filled by hand.
        // Position i in faces and edges is the kernel's index i, which the table below relies on.
        for (int f = 0; f < body.faceCount(); ++f)
            parent.data.faceIds.push_back(body.faceId(f));
        for (int e = 0; e < body.edgeCount(); ++e)
            edges.push_back(body.edgeId(e));
        faces = parent.data.faceIds;
    }
    // Links are removed while the parent still exists; the fixture's members are destroyed only
    // after this.
    void TearDown() override { link_RemoveAll(&parent, 0, 0); }

    AppSettingsScope app_;
    RecordingAcisServices acisServices_;
    AcisServicesScope acisScope_{&acisServices_};
    // Declared after the services and their scope, so it is destroyed before them.
    FakeFeatureSolid parent;
    std::vector<int32_t> edges, faces;
};

// Pairs the two lists by position. A missing alternate becomes 0, so Elements({a, b}, {c}) gives
// (a, c) and (b, 0).
std::vector<FeatureElement> Elements(const std::vector<int32_t>& primary,
                                     const std::vector<int32_t>& alternate = {}) {
    std::vector<FeatureElement> out;
    for (std::size_t i = 0; i < primary.size(); ++i) {
        FeatureElement e;
        e.primaryId = primary[i];
        e.alternateId = i < alternate.size() ? alternate[i] : 0;
        out.push_back(e);
    }
    return out;
}

TEST_F(FeatureKinds, CaptureAndResolveByKind) {
    struct Case {
        const char* name;
        uint8_t subType;
        uint8_t link;   // kind of the parent link; 0: no parent
        uint8_t state;  // its state (4: a history link)
        std::function<void(FeatureSolidData&)> setup;
        int16_t captured;
        std::vector<int32_t> recordIds;  // the ids the records name; empty with `noList`
        bool noList;
        int16_t resolved;
    };
    const int32_t top = faces[1], other = faces[4];
    // The id 99999 stands for a face or edge the block does not have. Capturing nothing can still
    // count as success, and a missing list does not settle the resolution: the hole on a lost face
    // ends without a list and fails to resolve, while the two-sided edges without a list resolve
    // with 1.
    const Case cases[] = {
        {"fillet: an edge record per element",
         175,
         LINK_SOLID_FILLET,
         LINK_STATE_NORMAL,
         [&](FeatureSolidData& d) {
             d.elements = Elements({edges[0], edges[5]});
         },
         1,
         {edges[0], edges[5]},
         false,
         1},
        // An element whose edge is gone has no record; the lists no longer pair up.
        {"fillet with a lost edge",
         222,
         LINK_SOLID_FILLET,
         LINK_STATE_NORMAL,
         [&](FeatureSolidData& d) {
             d.elements = Elements({edges[2], 99999});
         },
         1,
         {edges[2]},
         false,
         0},
        {"two-sided edges of the alternate kind",
         236,
         LINK_SOLID_FILLET,
         LINK_STATE_NORMAL,
         [&](FeatureSolidData& d) {
             d.kind = FEAT_KIND_ALTERNATE;
             // The pairs are (0, 7) and (1, 8), and the records must name 7 and 8: for this kind
             // the alternate edge is captured, not the primary one.
             d.elements = Elements({edges[0], edges[1]}, {edges[7], edges[8]});
         },
         1,
         {edges[7], edges[8]},
         false,
         1},
        {"two-sided edges of another kind",
         236,
         LINK_SOLID_FILLET,
         LINK_STATE_NORMAL,
         [&](FeatureSolidData& d) { d.elements = Elements({edges[0]}); },
         1,
         {},
         true,
         1},
        {"two-sided edges without their parent",
         236,
         0,
         0,
         [&](FeatureSolidData& d) {
             d.kind = FEAT_KIND_ALTERNATE;
             d.elements = Elements({edges[0]}, {edges[1]});
         },
         0,
         {},
         true,
         1},
        {"hole: its placement face",
         212,
         LINK_SOLID_HOLE,
         LINK_STATE_NORMAL,
         [&](FeatureSolidData& d) {
             d.faceId = top;
             d.u = 0.25;
             d.v = -0.5;
         },
         1,
         {top},
         false,
         1},
        {"hole on a face that is gone",
         213,
         LINK_SOLID_HOLE,
         LINK_STATE_NORMAL,
         [&](FeatureSolidData& d) { d.faceId = 99999; },
         1,
         {},
         true,
         0},
        {"boss",
         215,
         LINK_SOLID_BOSS,
         LINK_STATE_NORMAL,
         [&](FeatureSolidData& d) { d.faceId = other; },
         1,
         {other},
         false,
         1},
        {"sketch feature without its sketch",
         237,
         0,
         0,
         [&](FeatureSolidData& d) { d.faceId = top; },
         1,
         {},
         true,
         1},
        {"shell: a face record per element",
         230,
         LINK_SOLID_SHELL,
         LINK_STATE_NORMAL,
         [&](FeatureSolidData& d) {
             d.elements = Elements({faces[0], faces[2]});
         },
         1,
         {faces[0], faces[2]},
         false,
         1},
        {"element faces on the history parent",
         231,
         LINK_SOLID_FILLET,
         LINK_STATE_HISTORY,
         [&](FeatureSolidData& d) {
             // The faces are deliberately out of index order, which shows that records follow the
             // order of the elements.
             d.elements = Elements({faces[3], faces[5], faces[1]});
         },
         1,
         {faces[3], faces[5], faces[1]},
         false,
         1},
        {"element faces stop at the first failure",
         233,
         LINK_SOLID_FILLET,
         LINK_STATE_HISTORY,
         [&](FeatureSolidData& d) {
             // The third face exists but gets no record, because capture ends at the second. One
             // record for three elements still resolves with 1 here, unlike the fillet with a lost
             // edge above.
             d.elements = Elements({faces[3], 99999, faces[1]});
         },
         1,
         {faces[3]},
         false,
         1},
        {"a face id",
         221,
         LINK_SOLID_FILLET,
         LINK_STATE_HISTORY,
         [&](FeatureSolidData& d) { d.faceId = top; },
         1,
         {top},
         false,
         1},
        {"a replaced face and its second face",
         225,
         LINK_SOLID_FILLET,
         LINK_STATE_HISTORY,
         [&](FeatureSolidData& d) {
             // One feature yields two records without any elements, and their order matters: the
             // replaced face first, then the second face.
             d.faceId = top;
             d.secondFaceId = other;
         },
         1,
         {top, other},
         false,
         1},
        {"a kind without references",
         200,
         LINK_SOLID_FILLET,
         LINK_STATE_NORMAL,
         [&](FeatureSolidData& d) { d.elements = Elements({edges[0]}); },
         1,
         {},
         true,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFeatureSolid solid(c.subType);
        c.setup(solid.data);
        if (c.link != 0)
            link_Add(&parent, &solid, c.link, 0, c.state);
        EXPECT_EQ(feat_CaptureRefs(&solid), c.captured);
        EXPECT_EQ(solid.data.refs.has_value(), !c.noList);
        std::vector<int32_t> ids;
        if (solid.data.refs) {
            for (const FeatureRefRecord& r : *solid.data.refs) {
                ids.push_back(r.id);
                // The count is the number of edges or faces on the parent's body: a block has 12
                // edges and 6 faces. The three subtypes listed are the ones in the table that
                // record edges.
                EXPECT_EQ(r.count, c.subType == 175 || c.subType == 222 || c.subType == 236 ? 12 : 6);
            }
        }
        EXPECT_EQ(ids, c.recordIds);
        // The parent did not change: every reference is found as it was.
        const FeatureSolidData before = solid.data;
        EXPECT_EQ(feat_ResolveRefs(&solid), c.resolved);
        // An assertion rather than an expectation, since the loop below reads both element lists.
        ASSERT_EQ(solid.data.elements.has_value(), before.elements.has_value());
        if (solid.data.elements) {
            for (std::size_t i = 0; i < before.elements->size(); ++i) {
                // This holds for the rows that fail to resolve as well: a failure must leave the
                // ids as they were.
                EXPECT_EQ((*solid.data.elements)[i].primaryId, (*before.elements)[i].primaryId) << i;
                EXPECT_EQ((*solid.data.elements)[i].alternateId, (*before.elements)[i].alternateId) << i;
            }
        }
        EXPECT_EQ(solid.data.faceId, before.faceId);
        EXPECT_EQ(solid.data.u, before.u);
        // The solid lives for one turn of the loop but the parent outlives it, so the link has to
        // go before the solid does.
        link_RemoveAll(&solid, 0, 0);
    }
}

TEST_F(FeatureKinds, ResolvedEdgesCarryTheirFacesAndRecordsStayAsCaptured) {
    FakeFeatureSolid fillet(FEAT_SUBTYPE_FILLET_A);
    fillet.data.elements = Elements({edges[3]});
    link_Add(&parent, &fillet, LINK_SOLID_FILLET, 0, LINK_STATE_NORMAL);
    ASSERT_EQ(feat_CaptureRefs(&fillet), 1);
    // A copy, so that the comparison after resolving sees the record as capture left it.
    const FeatureRefRecord record = fillet.data.refs->front();
    EXPECT_EQ(record.kind, 1);  // straight
    EXPECT_DOUBLE_EQ(record.number, 2.0);
    EXPECT_EQ(Pt3D_Distance(record.c, Pt3D()), 2.0);  // derivative along the whole edge
    ASSERT_EQ(feat_ResolveRefs(&fillet), 1);
    int32_t f1 = 0, f2 = 0;
    ASSERT_EQ(GEI_GetEdgeFaceIds(&parent, edges[3], &f1, &f2), 1);
    // Elements() sets neither face id, so these values were filled in by the feature code.
    EXPECT_EQ(fillet.data.elements->front().faceId1, f1);
    EXPECT_EQ(fillet.data.elements->front().faceId2, f2);
    EXPECT_TRUE(Same(fillet.data.refs->front(), record));

    // The solid's wrappers leave history holders, split solids and failed or
    // suppressed features alone.
    for (uint8_t sub : {SOLID_HISTORY_HOLDER, SOLID_SPLIT}) {
        FakeFeatureSolid s(sub);
        EXPECT_EQ(FeatureSolid_CaptureRefs(&s), 1);
        EXPECT_EQ(FeatureSolid_UpdateRefs(&s), 1);
        EXPECT_FALSE(s.data.refs.has_value());
    }
    fillet.data.featureState = FEAT_STATE_FAILED;
    // A resolution that really ran would have to fail or put a real edge id here. Returning 1 with
    // 99999 still in place shows that the failed feature was skipped.
    fillet.data.elements->front().primaryId = 99999;
    EXPECT_EQ(FeatureSolid_UpdateRefs(&fillet), 1);
    EXPECT_EQ(fillet.data.elements->front().primaryId, 99999);
    EXPECT_EQ(FeatureSolid_CaptureRefs(&fillet), 1);
    // A fresh capture would find no edge 99999 and so make no record for it; the one record still
    // present is the earlier one, left alone.
    EXPECT_EQ(fillet.data.refs->size(), 1u);
    link_RemoveAll(&fillet, 0, 0);
}

}  // namespace
}  // namespace torvex::test
