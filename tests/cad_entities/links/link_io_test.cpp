// The link section of documents: records written and read back identical in
// both encodings and for old generations, resolution only among the entities
// of a read, renumbering of a merge, the repair pass, transforms of old
// documents, and damaged sections that fail with a message instead of crashing
// or desynchronising; then links and layer tables through the whole native
// document (save, open, merge, generation 5) with the section hooks served by
// this code.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "modeling/base/filetypes.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/layers/layer_io.h"
#include "modeling/cad_entities/links/link_io.h"
#include "modeling/cad_entities/links/link_io_repair.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "tests/cad_entities/links/link_test_fixture.h"
#include "tests/files/doc_test_support.h"
#include "tests/support/temp_dir.h"

using torvex::test::ReadFileBytes;
using torvex::test::TempDir;
using torvex::test::WriteFileBytes;

namespace {

// A record's content with the target named by id, comparable across models.
struct Saved {
    uint8_t type, role, state;
    int16_t id;
    int32_t otherId;
    std::vector<unsigned char> extra;
    bool operator==(const Saved&) const = default;
};

std::vector<Saved> Content(const EntData* e) {
    std::vector<Saved> out;
    for (const LinkRecord* r = e->LinkHead(); r != nullptr; r = r->next)
        out.push_back({r->type, r->role, r->state, r->id,
                       r->other != nullptr ? r->other->GetId() : r->otherId, r->extra});
    return out;
}

Matrix3D SampleTransform() {
    Matrix3D m = Matrix3D(3, 30.0);
    m.m[3][0] = 10;
    m.m[3][1] = -2.5;
    m.m[3][2] = 7;
    m.SetScalar(2);
    m.SetXAxis(Pt3D(1, 0, 0));
    m.SetYAxis(Pt3D(0, 1, 0));
    m.SetOriginPoint(Pt3D(4, 5, 0));
    return m;
}

bool SameTransform(const Matrix3D& a, const Matrix3D& b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (a.m[r][c] != b.m[r][c])
                return false;
    return a.GetType() == b.GetType() && a.GetScalar() == b.GetScalar() && a.GetAngle() == b.GetAngle() &&
           a.GetXAxis() == b.GetXAxis() && a.GetYAxis() == b.GetYAxis() &&
           a.GetOriginPoint() == b.GetOriginPoint();
}

class LinkIoTest : public torvex::test::LinkWorld {
  protected:
    // Writes the section of the given entities to a file of the mode.
    std::string Write(const std::vector<EntData*>& entities, signed char mode, int generation) {
        const std::string path = dir.file("links.dat");
        FILE* s = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
        EXPECT_NE(s, nullptr);
        EXPECT_TRUE(link_WriteList(entities, s, mode, generation));
        EXPECT_TRUE(FIO_Close(s, mode));
        return path;
    }

    // What the document reader leaves of an entity before the link section:
    // its type, its id and the link count in its header word.
    struct Spec {
        int32_t type;
        uint8_t subType;
        int32_t id;
        int16_t count;
    };
    static std::vector<Spec> Specs(const std::vector<EntData*>& originals) {
        std::vector<Spec> specs;
        for (EntData* o : originals)
            specs.push_back({o->Type(), o->IsSubType(), o->GetId(), link_WriteCount(*o)});
        return specs;
    }
    // Appends bare entities of the specs to a list (the model when null).
    std::vector<EntData*> Reread(const std::vector<Spec>& specs, EntListClass* into = nullptr) {
        std::vector<EntData*> made;
        for (const Spec& sp : specs) {
            auto* c = new torvex::test::ScriptedEntity(&log, sp.type, sp.subType);
            (into != nullptr ? into : &model)->Append(c);
            c->Flags().entityId = sp.id;
            c->Flags().currentPoint = sp.count;
            made.push_back(c);
        }
        return made;
    }
    std::vector<EntData*> RereadCopies(const std::vector<EntData*>& originals) {
        return Reread(Specs(originals), &copies);
    }

    // Reads the section for the entities of `list` (the copies when null) after `after`.
    bool Read(const std::string& path, signed char mode, EntData* after, int masterVersion,
              LinkReadReport* report, EntListClass* list = nullptr, double fileVersion = 8.41) {
        EntListClass* saved = ModelList;
        ModelList = list != nullptr ? list : &copies;
        FILE* s = FIO_Open(mode, FIO_OP_READ, path.c_str());
        EXPECT_NE(s, nullptr);
        const bool ok = link_ReadAll(s, mode, after, masterVersion, fileVersion, report);
        FIO_Close(s, mode);
        ModelList = saved;
        return ok;
    }

    int StatusCount(int id) const {
        int n = 0;
        for (int t : services.statusTexts)
            n += t == id ? 1 : 0;
        return n;
    }

    TempDir dir;
    EntListClass copies{EntListOwnership::Owning};
};

// Types, roles, states, ids, extra bytes and transforms come back identical,
// in list order, in both encodings; a transform is a Matrix3D record from
// generation 2 on and raw bytes before.
TEST_F(LinkIoTest, RoundTripKeepsEveryRecord) {
    struct Case {
        signed char mode;
        int generation;
        int masterVersion;
    };
    for (const Case& c : {Case{FIO_MODE_BINARY, 10, 5}, Case{FIO_MODE_TEXT, 10, 5},
                          Case{FIO_MODE_BINARY, 1, 0}, Case{FIO_MODE_TEXT, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " generation " << c.generation);
        copies.Clear(1);
        model.Clear(1);
        EntData* a = Make();
        EntData* b = Make(ENT_SOLID, SOLID_INSTANCE);
        EntData* g = Make(ENT_GROUP);
        link_Add(a, b, LINK_COPY, 0, LINK_STATE_NORMAL);
        link_SetCopyTransform(link_FindRecordTo(a, b), SampleTransform());
        link_Add(a, g, LINK_GROUP, 7, LINK_STATE_REFERENCE);
        link_Add(b, g, LINK_GROUP, 0, LINK_STATE_ATTACHED);
        const unsigned char bytes[5] = {0, 1, 0x7F, 0x80, 0xFF};
        // An unresolved record with extra bytes.
        link_AddRecord(g, nullptr, 124, LINK_ROLE_PARENT, LINK_STATE_HISTORY, 3, 5, bytes)->otherId = -1;
        const std::vector<EntData*> originals{a, b, g};
        const std::string path = Write(originals, c.mode, c.generation);

        const std::vector<EntData*> read = RereadCopies(originals);
        LinkReadReport report;
        ASSERT_TRUE(Read(path, c.mode, nullptr, c.masterVersion, &report)) << report.error;
        for (std::size_t i = 0; i < originals.size(); ++i) {
            std::vector<Saved> expected = Content(originals[i]);
            std::vector<Saved> got = Content(read[i]);
            ASSERT_EQ(got.size(), expected.size());
            for (std::size_t k = 0; k < got.size(); ++k) {
                if (expected[k].extra.size() == sizeof(Matrix3D)) {
                    Matrix3D m1, m2;
                    std::memcpy(static_cast<void*>(&m1), expected[k].extra.data(), sizeof m1);
                    std::memcpy(static_cast<void*>(&m2), got[k].extra.data(), sizeof m2);
                    EXPECT_TRUE(SameTransform(m1, m2));
                    expected[k].extra.clear();
                    got[k].extra.clear();
                }
                EXPECT_TRUE(got[k] == expected[k]) << "record " << k << " of entity " << i;
            }
            EXPECT_EQ(read[i]->Flags().currentPoint, 0);
            EXPECT_EQ(read[i]->FileId(), originals[i]->GetId());
        }
        EXPECT_EQ(report.recordsRead, 7);
    }
}

// Words that held pointers are 0 or 1 on file, never an address.
TEST_F(LinkIoTest, PointerWordsAreSentinels) {
    EntData* a = Make();
    EntData* b = Make();
    link_Add(a, b, LINK_SPATIAL, 0, LINK_STATE_NORMAL);
    link_AddRecord(a, b, LINK_DATA, LINK_ROLE_PARENT, LINK_STATE_NORMAL, 0, 3, "xyz");
    const std::string bytes = ReadFileBytes(Write({a}, FIO_MODE_BINARY, 10));
    // Record: type, role, state, Short id, Hex other, Long otherId, Short extraLen, Hex extra, Hex next.
    ASSERT_GE(bytes.size(), 46u);
    auto hexAt = [&](std::size_t at) {
        return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
               (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint8_t(bytes[at + 3]);
    };
    EXPECT_EQ(hexAt(5), 1u);   // target present
    EXPECT_EQ(hexAt(15), 0u);  // no extra bytes
    EXPECT_EQ(hexAt(19), 1u);  // another record follows
    EXPECT_EQ(hexAt(23 + 5), 1u);
    EXPECT_EQ(hexAt(23 + 15), 1u);  // extra bytes present
    EXPECT_EQ(hexAt(23 + 19), 0u);  // last record
}

// A target that was not written reads back unresolved; the status text shows once.
TEST_F(LinkIoTest, MissingTargetsStayUnresolvedWithOneWarning) {
    EntData* parent = Make();
    EntData* c1 = Make();
    EntData* c2 = Make();
    link_Add(parent, c1, LINK_SPATIAL, 0, LINK_STATE_NORMAL);
    link_Add(parent, c2, LINK_SPATIAL, 0, LINK_STATE_NORMAL);
    link_AddRecord(parent, nullptr, LINK_DATA, LINK_ROLE_PARENT, LINK_STATE_NORMAL, 9, 0, nullptr)->otherId =
        -1;
    const std::string path = Write({parent}, FIO_MODE_TEXT, 10);  // the children are not saved
    std::vector<EntData*> read = RereadCopies({parent});
    LinkReadReport report;
    ASSERT_TRUE(Read(path, FIO_MODE_TEXT, nullptr, 5, &report));
    EXPECT_EQ(report.unresolved, 2);  // the record already -1 in the file is not counted
    EXPECT_EQ(StatusCount(LINK_TEXT_UNRESOLVED), 1);
    for (const LinkRecord* r = read[0]->LinkHead(); r != nullptr; r = r->next) {
        EXPECT_EQ(r->other, nullptr);
        EXPECT_EQ(r->otherId, -1);
    }
}

// A merge into a model holding ids 1..50: the read's ids and target ids move
// up by NextEntityId, links resolve among the merged entities only, and the
// counter ends one above the largest new id.
TEST_F(LinkIoTest, MergeRenumbersAndResolvesOnlyAmongMergedEntities) {
    std::vector<EntData*> source;
    for (int i = 0; i < 3; ++i) {
        source.push_back(Make());
        source.back()->Flags().entityId = i + 1;
    }
    link_Add(source[0], source[1], LINK_SPATIAL, 0, LINK_STATE_NORMAL);
    link_Add(source[2], source[0], LINK_DIMENSION, 0,
             LINK_STATE_NORMAL);  // a child written before its parent
    const std::string path = Write(source, FIO_MODE_BINARY, 10);
    const std::vector<Spec> specs = Specs(source);
    model.Clear(1);

    for (int i = 1; i <= 50; ++i)
        Make()->Flags().entityId = i;
    EntData* lastExisting = model.TailEntity();
    std::vector<EntData*> merged = Reread(specs);
    ent_SetNextEntityId(51);
    LinkReadReport report;
    ASSERT_TRUE(Read(path, FIO_MODE_BINARY, lastExisting, 5, &report, &model)) << report.error;
    EXPECT_EQ(merged[0]->GetId(), 52);
    EXPECT_EQ(merged[2]->GetId(), 54);
    EXPECT_EQ(ent_GetNextEntityId(), 55);
    EXPECT_EQ(report.unresolved, 0);
    for (EntData* e : merged) {
        for (const LinkRecord* r = e->LinkHead(); r != nullptr; r = r->next) {
            ASSERT_NE(r->other, nullptr);
            EXPECT_EQ(r->other->OwningList(), &model);
            EXPECT_GT(r->other->GetId(), 51) << "a merged link reached an entity that was already open";
            EXPECT_EQ(r->otherId, r->other->GetId());
        }
    }
    // The existing entities gained no link.
    for (EntListElement* e = model.GetHead(); e->GetEntity() != merged[0]; e = e->Next())
        EXPECT_EQ(e->GetEntity()->LinkHead(), nullptr);
    ExpectPairsWhole();
}

// Damaged sections fail with a message and leave no half-read state behind.
TEST_F(LinkIoTest, DamagedSectionsFailWithAMessage) {
    EntData* a = Make();
    EntData* b = Make();
    link_Add(a, b, LINK_SPATIAL, 0, LINK_STATE_NORMAL);
    link_AddRecord(a, b, LINK_DATA, LINK_ROLE_PARENT, LINK_STATE_NORMAL, 0, 12, "twelve bytes");
    for (signed char mode : {FIO_MODE_BINARY, FIO_MODE_TEXT}) {
        const std::string good = ReadFileBytes(Write({a, b}, mode, 10));
        struct Damage {
            const char* what;
            std::string bytes;
            int16_t countOfA;
        };
        const int16_t realCount = link_WriteCount(*a);
        std::vector<Damage> cases{
            {"truncated", good.substr(0, good.size() / 2), realCount},
            {"count above the file", good, 3000},
            {"negative count", good, -2},
        };
        if (mode == FIO_MODE_BINARY) {
            std::string hugeExtra = good;
            hugeExtra[23 + 13] = 0x7F;  // extraLen of the second record: 0x7F0C
            cases.push_back({"huge extra length", hugeExtra, realCount});
            std::string negativeExtra = good;
            negativeExtra[23 + 13] = char(0xFF);
            cases.push_back({"negative extra length", negativeExtra, realCount});
        }
        for (const Damage& d : cases) {
            SCOPED_TRACE(testing::Message() << d.what << " mode " << int(mode));
            const std::string path = dir.file("damaged.dat");
            WriteFileBytes(path, d.bytes);
            EntListClass other(EntListOwnership::Owning);
            std::vector<Spec> specs = Specs({a, b});
            specs[0].count = d.countOfA;
            Reread(specs, &other);
            LinkReadReport report;
            EXPECT_FALSE(Read(path, mode, nullptr, 5, &report, &other));
            EXPECT_FALSE(report.error.empty());
        }
    }
}

// Every one-sided record is removed, not only the first hundred; pairs stay.
TEST_F(LinkIoTest, RepairRemovesEveryOneSidedRecord) {
    EntData* hub = Make();
    std::vector<EntData*> children;
    for (int i = 0; i < 150; ++i) {
        children.push_back(Make());
        link_AddRecord(children.back(), hub, LINK_SPATIAL, LINK_ROLE_CHILD, LINK_STATE_NORMAL, 1, 0, nullptr);
    }
    EntData* kept = Make();
    EntData* lonely = Make();
    link_Add(hub, kept, LINK_SPATIAL, 0, LINK_STATE_NORMAL);
    link_AddRecord(hub, lonely, LINK_DATA, LINK_ROLE_PARENT, LINK_STATE_NORMAL, 0, 0, nullptr);
    EXPECT_EQ(link_RepairAfterRead(nullptr, 8.41), 151);
    for (EntData* c : children)
        EXPECT_EQ(c->LinkHead(), nullptr);
    EXPECT_EQ(link_Count(hub), 1);
    ExpectPairsWhole();
}

// A record pairs only with one record of the other entity of the opposite
// role, kind and id: records of another role, surplus copies of a pair and
// halves that disagree on kind or id are removed; unresolved records stay.
TEST_F(LinkIoTest, RepairRemovesRecordsWithoutTheirOwnCounterpart) {
    EntData* a = Make();
    EntData* b = Make();
    EntData* c = Make();
    link_AddRecord(a, b, LINK_DATA, 7, LINK_STATE_NORMAL, 0, 0, nullptr);  // no such role
    link_Add(a, b, LINK_SPATIAL, 3, LINK_STATE_NORMAL);
    link_AddRecord(a, b, LINK_SPATIAL, LINK_ROLE_PARENT, LINK_STATE_NORMAL, 3, 0, nullptr);  // surplus
    link_AddRecord(b, c, LINK_SPATIAL, LINK_ROLE_PARENT, LINK_STATE_NORMAL, 1, 0, nullptr);
    link_AddRecord(c, b, LINK_SPATIAL, LINK_ROLE_CHILD, LINK_STATE_NORMAL, 2, 0, nullptr);  // other id
    link_AddRecord(c, nullptr, LINK_DATA, LINK_ROLE_CHILD, LINK_STATE_NORMAL, 0, 0, nullptr);
    EXPECT_EQ(link_RepairAfterRead(nullptr, 8.41), 4);
    EXPECT_EQ(link_Count(a), 1);
    EXPECT_EQ(link_Count(b), 1);
    ASSERT_NE(c->LinkHead(), nullptr);
    EXPECT_EQ(c->LinkHead()->other, nullptr);
    EXPECT_EQ(c->LinkHead()->next, nullptr);
    link_FreeList(&c->LinkHead());  // the check below wants resolved records only
    ExpectPairsWhole();
}

// A group that lists itself loses that record; two groups that are members of
// each other are separated and the inner one is shown again; groups without
// records go.
TEST_F(LinkIoTest, RepairBreaksGroupCycles) {
    EntData* self = Make(ENT_GROUP);
    EntData* member = Make();
    link_Add(self, member, LINK_GROUP, 0, LINK_STATE_NORMAL);
    link_AddRecord(self, self, LINK_GROUP, LINK_ROLE_CHILD, LINK_STATE_NORMAL, 5, 0, nullptr);
    link_AddRecord(self, self, LINK_GROUP, LINK_ROLE_PARENT, LINK_STATE_NORMAL, 5, 0, nullptr);
    EntData* g1 = Make(ENT_GROUP);
    EntData* g2 = Make(ENT_GROUP);
    EntData* m2 = Make();
    link_Add(g1, g2, LINK_GROUP, 0, LINK_STATE_NORMAL);
    link_Add(g2, g1, LINK_GROUP, 0, LINK_STATE_NORMAL);
    link_Add(g1, m2, LINK_GROUP, 0, LINK_STATE_NORMAL);
    link_Add(g2, m2, LINK_GROUP, 0, LINK_STATE_NORMAL);
    g2->Flags().hiddenState = 2;
    EntData* empty = Make(ENT_GROUP);

    link_RepairAfterRead(nullptr, 8.41);
    for (const LinkRecord* r = self->LinkHead(); r != nullptr; r = r->next)
        EXPECT_FALSE(r->role == LINK_ROLE_CHILD && r->other == self);
    auto memberOf = [](const EntData* entity, const EntData* group) {
        for (const LinkRecord* r = entity->LinkHead(); r != nullptr; r = r->next)
            if (r->role == LINK_ROLE_CHILD && r->type == LINK_GROUP && r->other == group)
                return true;
        return false;
    };
    EXPECT_FALSE(memberOf(g1, g2) && memberOf(g2, g1));
    EXPECT_EQ(g2->Flags().hiddenState, 0);
    EXPECT_EQ(empty->Flags().DeleteState(), ENT_TEMPORARY);
    EXPECT_EQ(self->Flags().DeleteState(), ENT_LIVE);
    ExpectPairsWhole();  // no half of a broken link is left behind
}

// Version 2.61: a split solid and its piece linked in state 1 get history
// links; plain solids without a kernel body are kept, solids that lost their
// parents become plain.
TEST_F(LinkIoTest, RepairUpgradesOldHistoryAndKeepsSolidsWithoutBody) {
    EntData* split = MakeSolid(SOLID_SPLIT);
    EntData* piece = MakeSolid(SOLID_SPLIT_PIECE);
    link_Add(split, piece, LINK_SOLID_SPLIT, 0, LINK_STATE_NORMAL);
    EntData* plain = MakeSolid(SOLID_PLAIN);
    EntData* orphan = MakeSolid(SOLID_INSTANCE);
    orphan->Flags().SetNeedsRegen(1);
    link_RepairAfterRead(nullptr, 2.61);
    EXPECT_EQ(link_FindRecordTo(split, piece)->state, LINK_STATE_HISTORY);
    EXPECT_EQ(link_FindRecordTo(piece, split)->state, LINK_STATE_HISTORY);
    EXPECT_EQ(plain->Flags().DeleteState(), ENT_LIVE);
    EXPECT_EQ(orphan->IsSubType(), SOLID_PLAIN);
    EXPECT_EQ(orphan->Flags().NeedsRegen(), 0);

    // A newer document keeps its states.
    EntData* split2 = MakeSolid(SOLID_SPLIT);
    EntData* piece2 = MakeSolid(SOLID_SPLIT_PIECE);
    link_Add(split2, piece2, LINK_SOLID_SPLIT, 0, LINK_STATE_NORMAL);
    link_RepairAfterRead(piece, 8.41);
    EXPECT_EQ(link_FindRecordTo(split2, piece2)->state, LINK_STATE_NORMAL);
}

// A transform of a version-0 document written by a big-endian platform that
// aligned reals on 4 bytes is turned into this platform's Matrix3D.
TEST_F(LinkIoTest, OldTransformOfTheOtherByteOrderIsConverted) {
    Matrix3D m = SampleTransform();
    m.SetType(MATRIX3D_TRANSLATION);
    unsigned char image[224] = {};
    auto putBE = [&](std::size_t at, double v) {
        const uint64_t b = std::bit_cast<uint64_t>(v);
        for (int i = 0; i < 8; ++i)
            image[at + i] = static_cast<unsigned char>(b >> (56 - 8 * i));
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            putBE(8 * (4 * r + c), m.m[r][c]);
    image[128] = 0;
    image[129] = MATRIX3D_TRANSLATION;
    putBE(132, m.GetScalar());
    putBE(140, m.GetAngle());
    const Pt3D pts[3] = {m.GetXAxis(), m.GetYAxis(), m.GetOriginPoint()};
    for (int p = 0; p < 3; ++p) {
        putBE(148 + 24 * p, pts[p].x);
        putBE(156 + 24 * p, pts[p].y);
        if (p < 2)
            putBE(164 + 24 * p, pts[p].z);  // the origin's z lies beyond the moved bytes
    }
    EntData* a = Make();
    EntData* b = Make();
    link_AddRecord(a, b, LINK_COPY, LINK_ROLE_PARENT, LINK_STATE_NORMAL, 1, 224, image);
    link_AddRecord(b, a, LINK_COPY, LINK_ROLE_CHILD, LINK_STATE_NORMAL, 1, 0, nullptr);
    const std::string path = Write({a, b}, FIO_MODE_BINARY, 1);
    std::vector<EntData*> read = RereadCopies({a, b});
    ASSERT_TRUE(Read(path, FIO_MODE_BINARY, nullptr, 0, nullptr));
    Matrix3D got;
    ASSERT_TRUE(link_GetCopyTransform(link_FindRecordTo(read[0], read[1]), &got));
    EXPECT_TRUE(SameTransform(got, m));
}

}  // namespace

// ---- the link section and the layer table through the native document ----

namespace {

// The document's section hooks served by the link and layer-table code, as the
// document module installs them.
void InstallSectionHandlers() {
    DocSectionHandler links;
    links.linkCount = [](const EntData& e, const DocWriteContext&) { return link_WriteCount(e); };
    links.write = [](DocWriteContext& c) {
        return link_WriteList(c.written, c.stream, c.mode, c.generation);
    };
    links.read = [](DocReadContext& c) {
        LinkReadReport r;
        const bool ok = link_ReadAll(c.stream, c.mode, nullptr, c.masterVersion, c.fileVersion, &r);
        if (c.report != nullptr)
            c.report->unresolvedLinks += r.unresolved;
        if (!ok)
            c.error = r.error;
        return ok;
    };
    DOC_SetSectionHandler(DOC_SECTION_LINKS, links);

    auto old = std::make_shared<LayerOldTable>();
    DocSectionHandler layers;
    layers.prepare = [old](DocWriteContext& c) {
        if (c.generation <= 5 && c.layers != nullptr) {
            *old = layer_PrepareOldTable(*c.layers);
            c.fileLayerOf = [old](int16_t layer) { return old->FileLayerOf(layer); };
        }
        return true;
    };
    layers.write = [old](DocWriteContext& c) {
        return c.generation >= 6 ? layer_WriteTable(*c.layers, c.stream, c.mode, c.generation)
                                 : layer_WriteOldTable(*old, c.stream, c.mode);
    };
    layers.read = [](DocReadContext& c) {
        LayerReadOptions o;
        o.masterVersion = c.masterVersion;
        o.merge = c.readKind == DOC_READ_MERGE;
        o.mergeBaseName = c.baseName;
        o.keepLayers = c.keepLayers;
        LayerReadReport r;
        const bool ok = layer_ReadTable(*c.layers, c.stream, c.mode, o, &r) == 1;
        if (!ok)
            c.error = r.error;
        return ok;
    };
    DOC_SetSectionHandler(DOC_SECTION_LAYERS, layers);
}

FileSpec SpecOf(const std::string& path) {
    FileSpec spec;
    spec.SetPath(path);
    return spec;
}

// Each entity: id, layer path, and its records with the target's id.
std::string Describe(const EntListClass* list, const LayerClass& layers) {
    std::string out;
    for (EntData* e : torvex::test::Entities(list)) {
        out += "id " + std::to_string(e->GetId()) + " on " + layers.GetPath(e->GetLayer()) + ":";
        for (const LinkRecord* r = e->LinkHead(); r != nullptr; r = r->next) {
            out += " [" + std::to_string(r->type) + "/" + std::to_string(r->role) + "/" +
                   std::to_string(r->state) + "/" + std::to_string(r->id) + " -> " +
                   std::to_string(r->other ? r->other->GetId() : -1) + " extra " +
                   std::to_string(r->extra.size()) + "]";
        }
        out += "\n";
    }
    return out;
}

int CountLinksOf(const std::vector<EntData*>& entities) {
    int n = 0;
    for (EntData* e : entities)
        n += torvex::test::CountLinks(e);
    return n;
}

class DocumentLinksTest : public torvex::test::DocFixture, public ::testing::WithParamInterface<short> {
  protected:
    void SetUp() override {
        DocFixture::SetUp();
        InstallSectionHandlers();
    }

    // Three lines on nested layers with links of several kinds, states and extras.
    void BuildModel() {
        LayerClass& t = *document->layers;
        const int16_t parts = t.AddLayer("Parts", 0, 0);
        const int16_t bolts = t.AddLayer("Bolts", parts, 0);
        t.SetFlags(bolts, 1, LAYER_LOCKED);
        auto* a = AddLine(1);
        auto* b = AddLine(2);
        auto* c = AddLine(3);
        a->Flags().layer = parts;
        b->Flags().layer = bolts;
        c->Flags().layer = 1;
        link_Add(a, b, LINK_COPY, 0, LINK_STATE_NORMAL);
        link_SetCopyTransform(link_FindRecordTo(a, b), SampleTransform());
        link_Add(b, c, LINK_DIMENSION, 4, LINK_STATE_ATTACHED);
        link_AddRecord(c, a, LINK_DATA, LINK_ROLE_PARENT, LINK_STATE_REFERENCE, 9, 3, "abc");
        link_AddRecord(a, c, LINK_DATA, LINK_ROLE_CHILD, LINK_STATE_REFERENCE, 9, 3, "abc");
    }
};

// Saved and opened again in both encodings: links and nested layers as they
// were; saving the opened model gives the same bytes.
TEST_P(DocumentLinksTest, SaveAndOpenKeepLinksAndLayers) {
    const short type = GetParam();
    BuildModel();
    const std::string expected = Describe(document->model.get(), *document->layers);
    const std::string ext = type == FILETYPE_NATIVE_TEXT ? "asc" : "tx";
    const std::string first = dir.file("model." + ext);
    ASSERT_EQ(DOC_SaveNative(SpecOf(first), type, DOC_SAVE), 1);
    ASSERT_EQ(DOC_ImportNative(SpecOf(first), type, DOC_READ_OPEN), 1)
        << (messages.empty() ? "" : messages[0]);
    EXPECT_EQ(Describe(ModelList, *CurrentLayerTable), expected);
    EXPECT_EQ(CurrentLayerTable->IsLocked(CurrentLayerTable->FindByName("Bolts", 1, -1)), 1);
    const std::string second = dir.file("again." + ext);
    ASSERT_EQ(DOC_SaveNative(SpecOf(second), type, DOC_SAVE_AS), 1);
    EXPECT_EQ(ReadFileBytes(first), ReadFileBytes(second));
}

// Generation 5: the old layer table; the entities carry slot numbers only in
// the file, and come back on layers of the same names.
TEST_P(DocumentLinksTest, GenerationFiveKeepsLayersByName) {
    const short type = GetParam();
    BuildModel();
    const std::string path = dir.file(type == FILETYPE_NATIVE_TEXT ? "old.asc" : "old.tx");
    const std::vector<int16_t> layersBefore = [&] {
        std::vector<int16_t> v;
        for (EntData* e : torvex::test::Entities(document->model.get()))
            v.push_back(e->GetLayer());
        return v;
    }();
    {
        FileSaveVersionScope scope(5);
        ASSERT_EQ(DOC_SaveNative(SpecOf(path), type, DOC_SAVE), 1);
    }
    std::size_t i = 0;
    for (EntData* e : torvex::test::Entities(document->model.get()))
        EXPECT_EQ(e->GetLayer(), layersBefore[i++]) << "the save moved an entity";
    ASSERT_EQ(DOC_ImportNative(SpecOf(path), type, DOC_READ_OPEN), 1)
        << (messages.empty() ? "" : messages[0]);
    const auto read = torvex::test::Entities(ModelList);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(CurrentLayerTable->GetName(read[0]->GetLayer()), "Parts");
    EXPECT_EQ(CurrentLayerTable->GetName(read[1]->GetLayer()), "Parts\\Bolts");
    EXPECT_EQ(CurrentLayerTable->GetName(read[2]->GetLayer()), "Construction");
    EXPECT_EQ(CountLinksOf(read), 6);
}

// Merged into a model of 50 entities: new ids, links only among the merged
// entities, layers under the group named after the file.
TEST_P(DocumentLinksTest, MergeRenumbersAndGroupsLayers) {
    const short type = GetParam();
    BuildModel();
    const std::string path = dir.file(type == FILETYPE_NATIVE_TEXT ? "part.asc" : "part.tx");
    ASSERT_EQ(DOC_SaveNative(SpecOf(path), type, DOC_SAVE), 1);
    document->model->Clear(1);
    document->spec = FileSpec();
    ent_SetNextEntityId(1);
    for (int i = 0; i < 50; ++i)
        AddLine(100 + i);
    ASSERT_EQ(DOC_ImportNative(SpecOf(path), type, DOC_READ_MERGE), 1)
        << (messages.empty() ? "" : messages[0]);
    const auto all = torvex::test::Entities(ModelList);
    ASSERT_EQ(all.size(), 53u);
    std::set<int32_t> ids;
    for (EntData* e : all)
        EXPECT_TRUE(ids.insert(e->GetId()).second) << "duplicate id " << e->GetId();
    for (std::size_t k = 0; k < 50; ++k)
        EXPECT_EQ(all[k]->LinkHead(), nullptr);
    for (std::size_t k = 50; k < 53; ++k)
        for (const LinkRecord* r = all[k]->LinkHead(); r != nullptr; r = r->next) {
            ASSERT_NE(r->other, nullptr);
            EXPECT_GT(r->other->GetId(), 50);
        }
    EXPECT_EQ(CurrentLayerTable->GetPath(all[51]->GetLayer()), "part\\Parts\\Bolts");
    EXPECT_GT(ent_GetNextEntityId(), all.back()->GetId());
}

// An entity of any type stored like the test line: its header and a small block.
class StoredAs : public torvex::test::TestLine {
  public:
    explicit StoredAs(int type) { SetType(type); }
};

// A document without links (no entity holds a record) holding what the repair
// of such a read looks after: empty groups and entities hidden by a group go,
// view members without their view go, solids and kernel surfaces without their
// parents become plain, and render properties lose their rebuild mark.
TEST_P(DocumentLinksTest, OpenWithoutLinksRepairsWhatLostItsLinks) {
    const short type = GetParam();
    for (const int kind : {ENT_GROUP, ENT_SOLID, ENT_ASURF, ENT_RENDER_PROPS})
        DOC_RegisterEntityKind(kind, {[kind](int) { return std::make_unique<StoredAs>(kind); }, {}});
    auto add = [&](int kind, uint8_t subType) {
        auto* e = new StoredAs(kind);
        e->SetSubType(subType);
        e->Flags().layer = document->layers->GetCurrentIndex();
        document->model->Append(e);
        return e;
    };
    add(ENT_GROUP, 0);                                              // 1: an empty group
    add(ENT_LINE, 0)->Flags().hiddenState = 2;                      // 2: hidden by a group it lost
    add(ENT_LINE, 0)->Flags().ownerViewId = 77;                     // 3: a view member without its view
    add(ENT_SOLID, SOLID_INSTANCE)->Flags().SetNeedsRegen(1);       // 4: a solid without its parents
    add(ENT_SOLID, SOLID_PLAIN);                                    // 5: a plain solid: kept
    add(ENT_ASURF, ASURF_SKETCH_REGION)->Flags().SetNeedsRegen(1);  // 6: a surface without its parents
    add(ENT_RENDER_PROPS, 0)->Flags().SetNeedsRegen(1);             // 7: render properties
    add(ENT_LINE, 0);                                               // 8: a plain line: kept
    const std::string path = dir.file(type == FILETYPE_NATIVE_TEXT ? "unlinked.asc" : "unlinked.tx");
    ASSERT_EQ(DOC_SaveNative(SpecOf(path), type, DOC_SAVE), 1);

    ASSERT_EQ(DOC_ImportNative(SpecOf(path), type, DOC_READ_OPEN), 1)
        << (messages.empty() ? "" : messages[0]);
    // The three that go are gone once the document is open (a save would drop
    // them, so the model opened is the model the next save holds).
    const auto read = torvex::test::Entities(ModelList);
    ASSERT_EQ(read.size(), 5u);
    // The reader marks every solid without a kernel body for rebuilding after the
    // repair: the two solids keep that mark.
    const struct {
        int8_t deleteState;
        uint8_t subType;
        uint8_t needsRegen;
    } expected[] = {
        {ENT_LIVE, SOLID_PLAIN, 1}, {ENT_LIVE, SOLID_PLAIN, 1}, {ENT_LIVE, ASURF_PLAIN, 0},
        {ENT_LIVE, 0, 0},           {ENT_LIVE, 0, 0},
    };
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i]->Flags().DeleteState(), expected[i].deleteState) << i + 4;
        EXPECT_EQ(read[i]->IsSubType(), expected[i].subType) << i + 4;
        EXPECT_EQ(read[i]->Flags().NeedsRegen(), expected[i].needsRegen) << i + 4;
        EXPECT_EQ(read[i]->LinkHead(), nullptr) << i + 4;
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, DocumentLinksTest,
                         ::testing::Values(FILETYPE_NATIVE, FILETYPE_NATIVE_TEXT));

}  // namespace
