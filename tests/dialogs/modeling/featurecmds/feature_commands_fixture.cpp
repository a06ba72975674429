// The feature command tests' set-up and model snapshots (see feature_commands_fixture.h).
#include "tests/dialogs/modeling/featurecmds/feature_commands_fixture.h"

#include <cstdio>

#include "modeling/acis/session/operations.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/tools/blends/blend_feature.h"
#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/geometry/fingerprint.h"

namespace torvex::test {

namespace {

std::vector<unsigned char> RecordOf(EntData& entity) {
    std::vector<unsigned char> bytes;
    FILE* f = FIO_OpenWriteStream(std::tmpfile(), FIO_MODE_BINARY_DOC);
    if (f == nullptr)
        return bytes;
    const long start = std::ftell(f);
    entity.WriteData(f, FIO_MODE_BINARY_DOC, 10);
    const long end = std::ftell(f);
    bytes.resize(static_cast<size_t>(end - start));
    std::fseek(f, start, SEEK_SET);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    FIO_Close(f, FIO_MODE_BINARY_DOC);
    return bytes;
}

std::string HeaderOf(const EntData& e) {
    const FlagData& f = e.Flags();
    return "delete=" + std::to_string(f.deleteState) + " hidden=" + std::to_string(f.hiddenState) +
           " layer=" + std::to_string(e.GetLayer());
}

std::string LinksOf(const EntData& e) {
    std::string text;
    for (const LinkRecord* r = e.LinkHead(); r != nullptr; r = r->next)
        text += std::to_string(r->type) + "/" + std::to_string(r->role) + "/" + std::to_string(r->state) +
                "/" + std::to_string(r->id) + ">" +
                std::to_string(r->other != nullptr ? r->other->GetId() : -1) + " ";
    return text;
}

}  // namespace

// A solid rebuilt from its links gets fresh face and edge ids (the kernel
// never gives an id back once its face is gone), and Undo rebuilds what its
// links name: a solid is kept as what its record says apart from those ids.
std::vector<unsigned char> SolidStateOf(SolidClass& s) {
    std::string text = "subtype=" + std::to_string(s.IsSubType()) +
                       " state=" + std::to_string(s.SuppressState()) + " points=";
    for (int32_t i = 0; i < s.NumDefPts(); ++i) {
        const Pt3D p = s.RefPts(i);
        text += std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + ";";
    }
    double v = -1;
    if (s.Body()) {
        tvk::volume(*s.Body(), v);
        text += " faces=" + std::to_string(s.Body()->faceCount()) +
                " edges=" + std::to_string(s.Body()->edgeCount());
    }
    char volume[32];
    std::snprintf(volume, sizeof volume, " volume=%.6f", v);
    text += volume;
    return {text.begin(), text.end()};
}

ModelSnapshot TakeSnapshot() {
    ModelSnapshot snapshot;
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next()) {
        EntData* e = el->GetEntity();
        auto* solid = dynamic_cast<SolidClass*>(e);
        snapshot.push_back(
            {e->GetId(), solid != nullptr ? SolidStateOf(*solid) : RecordOf(*e), HeaderOf(*e), LinksOf(*e)});
    }
    return snapshot;
}

std::string SnapshotDifference(const ModelSnapshot& a, const ModelSnapshot& b) {
    if (a.size() != b.size())
        return "entities " + std::to_string(a.size()) + " != " + std::to_string(b.size());
    std::string out;
    for (size_t i = 0; i < a.size(); ++i) {
        const EntitySnapshot& x = a[i];
        const EntitySnapshot& y = b[i];
        if (x.id != y.id)
            out += "#" + std::to_string(i) + " id " + std::to_string(x.id) + " != " + std::to_string(y.id) +
                   "\n";
        if (x.header != y.header)
            out += "#" + std::to_string(i) + " header " + x.header + " != " + y.header + "\n";
        if (x.links != y.links)
            out += "#" + std::to_string(i) + " links " + x.links + " != " + y.links + "\n";
        if (x.record != y.record) {
            size_t at = 0;
            while (at < x.record.size() && at < y.record.size() && x.record[at] == y.record[at])
                ++at;
            out += "#" + std::to_string(i) + " record (" + std::to_string(x.record.size()) + "/" +
                   std::to_string(y.record.size()) + " bytes) differs at " + std::to_string(at) +
                   (at < x.record.size() && at < y.record.size()
                        ? " (" + std::to_string(x.record[at]) + " != " + std::to_string(y.record[at]) + ")"
                        : std::string()) +
                   "\n";
        }
    }
    return out;
}

std::string BrokenLinkPairs() {
    std::string broken;
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next()) {
        EntData* e = el->GetEntity();
        for (const LinkRecord* r = e->LinkHead(); r != nullptr; r = r->next) {
            if (r->other == nullptr)
                continue;
            int matches = 0;
            for (const LinkRecord* o = r->other->LinkHead(); o != nullptr; o = o->next)
                matches += o->other == e && o->role != r->role && o->type == r->type &&
                                   o->state == r->state && o->id == r->id
                               ? 1
                               : 0;
            if (matches != 1)
                broken += std::to_string(e->GetId()) + ">" + std::to_string(r->other->GetId()) + " ";
        }
    }
    return broken;
}

void FeatureCommandsTest::SetUp() {
    EntEditFixture::SetUp();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(DesignExplorer_Show(1, DE_FEATURE_PAGE_ID), 1);
}

void FeatureCommandsTest::TearDown() {
    DesignExplorer_Show(0, 0);
    EntEditFixture::TearDown();
}

void FeatureCommandsTest::MakeChain(bool blend, bool shell, bool blendOnRim) {
    FeatureChain chain;
    ASSERT_TRUE(chain_Make(blend, shell, blendOnRim, &chain));
    block_ = chain.block;
    hole_ = chain.hole;
    blend_ = chain.blend;
    shell_ = chain.shell;
    points_ = chain.points;
}

void FeatureCommandsTest::MakeHoleChain(int holes) {
    holes_.clear();
    block_ = Put(new BlockClass(Pt3D(0, 0, -2), 10, 10, 2), "Block");
    ASSERT_EQ(block_->Update(), 1);
    SolidClass* previous = block_;
    for (int i = 0; i < holes; ++i) {
        auto* hole = new HoleClass(solidsub::holePlain, GEI_DEPTH_THROUGH, GEI_DEPTH_BLIND);
        hole->SetDiameter(0.5, false);
        link_Add(previous, hole, LINK_SOLID_HOLE, 0, LINK_STATE_HISTORY);
        auto* placement = new PointClass(Pt3D(-4 + i, 0, 0));
        link_Add(placement, hole, LINK_FEATURE_POINT, 0, LINK_STATE_NORMAL);
        ModelList->Append(placement);
        ASSERT_EQ(hole->Update(), 1) << i;
        Put(hole, ("Hole " + std::to_string(i + 1)).c_str());
        previous->Flags().hiddenState = 1;
        holes_.push_back(hole);
        previous = hole;
    }
}

}  // namespace torvex::test
