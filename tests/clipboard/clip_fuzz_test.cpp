// The clipboard decoder and Paste against arbitrary bytes: each input is taken
// as the payload of another process's copy (clip_TakePayload) and, when it is
// taken, pasted into a model that already holds one line. Every input must be
// taken or refused without a crash, a leak or a read outside its bounds; a
// refused input leaves the clipboard list and the model as they were; a taken
// one leaves a clipboard list of live model entities whose links stay inside
// the list, and Paste adds one entity per copy as one undo command.
//
// Lines, circles, B-splines and solids (their records and kernel blocks) are
// read as their own kinds, and what Paste adds is updated as the next redraw
// does: curves build and facet their kernel edges.
//
// Built normally, this is a test that replays the seeds it makes (payloads of
// small models written by the program's own encoder, and payloads of solid
// records the reader refuses) and the corpus kept in tests/fixtures/clip_fuzz:
// those seeds as this test wrote them (with TORVEX_CLIP_FUZZ_SEEDS naming a
// folder it writes them there) and inputs found since. Built with TORVEX_FUZZ (clang, libFuzzer) it is the
// fuzz target that runs on that corpus (scripts/fuzz-smoke).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/registry/freeform_curves.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve_doc.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/clipboard/clip_copy.h"
#include "modeling/clipboard/clip_payload.h"
#include "modeling/clipboard/clip_services.h"
#include "modeling/files/doc_factory.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"

#ifdef TORVEX_FUZZ
#include "modeling/appstate/appstate.h"
#include "modeling/appstate/pen.h"
#include "modeling/cad_entities/entity/entlinks_port.h"
#include "modeling/cad_entities/entity/entservices.h"
#else
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <limits>

#include "modeling/acis/session/persistent_ids.h"
#include "modeling/acis/session/services.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_regen.h"
#endif

namespace {

// Services that answer without a user interface and show nothing.
class QuietServices : public ClipServices {
  public:
    bool MessageBox(int16_t, const std::string&, const std::string&) override { return true; }
    std::string Text(uint32_t id) override { return "T" + std::to_string(id); }
    bool RegenerateDirty(int) override { return true; }
    void RedrawActive() override {}
    void LeaveTool() override {}
    void MenuEnable(int16_t, int16_t, bool) override {}
};

// The selection as the entities' selected bytes.
class BytePort : public SelectionPort {
  public:
    void Select(EntData* entity, bool deselectFirst, int value, bool bracket) override {
        if (deselectFirst)
            DeselectAll(bracket);
        if (entity != nullptr)
            entity->Flags().selected = static_cast<uint8_t>(value);
    }
};

// What one input did.
struct PasteResult {
    bool taken = false;  // it became the clipboard list
    bool sound = true;   // every check of the header's comment held
    size_t pasted = 0;   // entities Paste added
};

// A document's globals for one input: the application state with its
// clipboard list, a model of one line, views, layers, an undo history.
class Session {
  public:
    Session() {
        saved_ = globals;
        globals = &state_;
        ModelList = &model_;
        ViewList = &views_;
        CurrentLayerTable = &layers_;
        undo_SetCurrent(&history_);
        clip_SetServices(&services_);
        selection_SetPort(&port_);
        const Pt3D a(0, 0, 0), b(1, 0, 0);
        model_.Append(new LineClass(&a, &b));
    }
    ~Session() {
        clip_ClearList();
        clip_SetServices(nullptr);
        selection_SetPort(nullptr);
        undo_SetCurrent(nullptr);
        history_.Clear();
        model_.Clear(1);
        ModelList = nullptr;
        ViewList = nullptr;
        CurrentLayerTable = nullptr;
        globals = saved_;
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    EntListClass& Model() { return model_; }
    UndoList& History() { return history_; }

  private:
    AppSettings* saved_ = nullptr;
    AppSettings state_;
    EntListClass model_{EntListOwnership::Owning};
    EntListClass views_{EntListOwnership::Owning};
    LayerClass layers_{1, 0};
    UndoList history_;
    QuietServices services_;
    BytePort port_;
};

std::vector<EntData*> EntitiesOf(const EntListClass& list) {
    std::vector<EntData*> out;
    for (EntListElement* e = list.GetHead(); e != nullptr; e = e->Next())
        if (e->GetEntity() != nullptr)
            out.push_back(e->GetEntity());
    return out;
}

// The clipboard list holds live model entities only, and each link record of
// a copy names another copy that names it back.
bool ClipboardListIsSound(const EntListClass& list) {
    const std::vector<EntData*> copies = EntitiesOf(list);
    const std::unordered_set<const EntData*> inside(copies.begin(), copies.end());
    for (const EntData* copy : copies) {
        if (copy->Flags().deleteState != ENT_LIVE || copy->Type() == ENT_VIEW || copy->Type() == ENT_CP)
            return false;
        for (const LinkRecord* r = copy->LinkHead(); r != nullptr; r = r->next)
            if (inside.count(r->other) == 0 || link_FindRecordTo(r->other, copy) == nullptr)
                return false;
    }
    return true;
}

PasteResult PasteOne(const uint8_t* data, size_t size) {
    static const bool once = [] {
        curve_RegisterDocumentKinds();
        // Curves build and facet their kernel edges as the program's do.
        curve_SetKernel(&acis_CurveKernel());
        acis_RegisterFreeformCurves();
        DOC_RegisterEntityKind(ENT_SOLID, {&Solid_MakeForDocument, {}});
        return true;
    }();
    (void)once;
    PasteResult result;
    Session session;
    EntListClass& clip = *globals->ClipboardList;
    const Pt3D a(5, 5, 5), b(6, 6, 6);
    auto* earlier = new LineClass(&a, &b);
    clip.Append(earlier);

    const std::vector<unsigned char> bytes(data, data + size);
    std::string error;
    result.taken = clip_TakePayload(bytes, &error);
    if (!result.taken) {
        const std::vector<EntData*> kept = EntitiesOf(clip);
        result.sound = !error.empty() && kept.size() == 1 && kept[0] == earlier;
        return result;
    }
    result.sound = ClipboardListIsSound(clip);
    const size_t before = EntitiesOf(session.Model()).size();
    const int16_t commands = session.History().CountUndo();
    clip_Paste(CLIP_PASTE);
    result.pasted = EntitiesOf(session.Model()).size() - before;
    // What was pasted is made ready to draw, as the program's next redraw does:
    // curves build and facet their kernel edges.
    const std::vector<EntData*> all = EntitiesOf(session.Model());
    for (size_t i = before; i < all.size(); ++i)
        all[i]->Update();
    const bool oneCommand = session.History().CountUndo() == commands + (result.pasted > 0 ? 1 : 0);
    result.sound = result.sound && oneCommand && result.pasted <= EntitiesOf(clip).size();
    return result;
}

}  // namespace

#ifdef TORVEX_FUZZ
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ports = [] {
        // The entity model's ports, as the program installs them.
        ent_SetLinkPort(link_EntityPort());
        app_SetClipboardListPort(entlist_ClipboardListPort());
        pen_SetStyleLookup(&ent_PenStyle);
        return true;
    }();
    (void)ports;
    if (!PasteOne(data, size).sound)
        __builtin_trap();
    return 0;
}
#else
namespace {

// A line that goes into a payload as a deleted entity (a split piece kept for undo).
class WrittenAsDeleted : public LineClass {
  public:
    WrittenAsDeleted(const Pt3D& a, const Pt3D& b) : LineClass(&a, &b) {}
    int Write(FILE* stream, signed char mode, int generation) override {
        Flags().SetDeleteState(ENT_DELETED);
        const int written = LineClass::Write(stream, mode, generation);
        Flags().SetDeleteState(ENT_LIVE);
        return written;
    }
};

LineClass* NewLine(double x) {
    const Pt3D a(x, 0, 0), b(x, 1, 2);
    return new LineClass(&a, &b);
}

// The payload the encoder makes of a model.
std::vector<unsigned char> Encode(EntListClass& list, uint32_t serial) {
    std::vector<unsigned char> bytes;
    LayerClass layers(1, 0);
    EXPECT_TRUE(clip_EncodePayload(list, &layers, {0x0BADF00Du, serial}, &bytes));
    for (EntData* e : EntitiesOf(list))
        link_FreeList(&e->LinkHead());
    return bytes;
}

struct Seed {
    std::string name;
    std::vector<unsigned char> bytes;
    size_t pasted;  // entities Paste adds
};

// The seeds: payloads of small models as the program writes them.
std::vector<Seed> MakeSeeds() {
    std::vector<Seed> seeds;
    {
        EntListClass list(EntListOwnership::Owning);
        list.Append(NewLine(1));
        seeds.push_back({"seed_one_line", Encode(list, 1), 1});
    }
    {
        EntListClass list(EntListOwnership::Owning);
        list.Append(NewLine(1));
        list.Append(new CircleClass(Pt3D(2, 3, 0), 1.5));
        list.Append(NewLine(4));
        seeds.push_back({"seed_lines_and_circle", Encode(list, 2), 3});
    }
    {
        EntListClass list(EntListOwnership::Owning);
        LineClass* parent = NewLine(1);
        LineClass* child = NewLine(2);
        LineClass* grandchild = NewLine(3);
        list.Append(parent);
        list.Append(child);
        list.Append(grandchild);
        link_Add(parent, child, LINK_SOLID_SPLIT, 0, LINK_STATE_NORMAL);
        link_Add(child, grandchild, LINK_COPY, 0, LINK_STATE_REFERENCE);
        seeds.push_back({"seed_linked_chain", Encode(list, 3), 3});
    }
    {
        // A deleted piece linked to a live entity on either side: Paste drops it.
        EntListClass list(EntListOwnership::Owning);
        LineClass* kept = NewLine(1);
        auto* before = new WrittenAsDeleted({2, 0, 0}, {2, 1, 0});
        auto* after = new WrittenAsDeleted({3, 0, 0}, {3, 1, 0});
        list.Append(before);
        list.Append(kept);
        list.Append(after);
        link_Add(before, kept, LINK_SOLID_SPLIT, 0, LINK_STATE_NORMAL);
        link_Add(kept, after, LINK_SOLID_SPLIT, 0, LINK_STATE_NORMAL);
        seeds.push_back({"seed_deleted_pieces_linked_to_a_live_line", Encode(list, 4), 1});
    }
    {
        // A B-spline whose knots are not clamped: Paste builds and facets its edge.
        EntListClass list(EntListOwnership::Owning);
        const std::vector<Pt3D> poles{{0, 0, 0},  {1, 2, 0}, {3, 3, 1}, {4, 0, 2},
                                      {6, -1, 1}, {7, 2, 0}, {9, 1, 0}};
        list.Append(new BSplClass(3, poles, nullptr, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        seeds.push_back({"seed_unclamped_bspline", Encode(list, 7), 1});
    }
    return seeds;
}

// Kernel services that keep every body in a payload, so that the solid seeds
// carry kernel blocks.
class FullSaves : public AcisServices {
  public:
    bool CompactFile() override { return false; }
};

// The big-endian bytes of a double, as the binary form keeps it.
std::vector<unsigned char> DoubleBytes(double value) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    std::vector<unsigned char> bytes(8);
    for (int i = 0; i < 8; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<unsigned char>(bits >> (56 - 8 * i));
    return bytes;
}

// Solids as the encoder writes them: a block and a pentagonal pyramid with their
// kernel blocks (taken and pasted), and with one field made bad (refused): an
// integer parameter beyond 32 bits, more than 1000 sides, a point beyond the
// model's range, a length that is not a number.
std::vector<Seed> MakeSolidSeeds() {
    std::vector<Seed> seeds;
    AppSettingsScope app;
    FullSaves full;
    AcisServicesScope scope(&full);
    GEI_ResetIdCounter();
    solid_Stages() = solid_DefaultStages();
    EntListClass list(EntListOwnership::Borrowing);
    BlockClass block(Pt3D(), 1, 2, 3);
    PyramidClass pyramid(Pt3D(5, 0, 0), 1, 2, 5);
    for (SolidClass* s : {static_cast<SolidClass*>(&block), static_cast<SolidClass*>(&pyramid)}) {
        EXPECT_EQ(s->Update(), 1);
        list.Append(s);
    }
    block.data.I1 = 0x1717;  // a marker to find the field by
    seeds.push_back({"seed_block_and_pyramid", Encode(list, 5), 2});
    std::vector<unsigned char> beyond32 = seeds.back().bytes;
    const std::vector<unsigned char> marker = DoubleBytes(0x1717);
    const auto at = std::search(beyond32.begin(), beyond32.end(), marker.begin(), marker.end());
    EXPECT_NE(at, beyond32.end());
    if (at != beyond32.end()) {
        const std::vector<unsigned char> huge = DoubleBytes(1e300);
        std::copy(huge.begin(), huge.end(), at);
    }
    seeds.push_back({"refused_solid_integer_beyond_32_bits", beyond32, 0});
    // A pyramid of too many sides, made bad, written, and made good again.
    const int16_t sides = pyramid.data.S1;
    pyramid.data.S1 = 30000;
    seeds.push_back({"refused_solid_pyramid_of_30000_sides", Encode(list, 6), 0});
    pyramid.data.S1 = sides;
    // The encoder leaves out a record holding a value beyond the model's range,
    // so such a record is made in the payload: a marker value written, then
    // replaced.
    const struct {
        const char* name;
        double* field;
        double bad;
    } damage[] = {
        {"refused_solid_point_beyond_the_model_range", &block.data.P1.x, 1e16},
        {"refused_solid_length_not_a_number", &block.data.D1, std::numeric_limits<double>::quiet_NaN()},
    };
    for (const auto& d : damage) {
        const double kept = *d.field;
        *d.field = 0x1718;
        std::vector<unsigned char> bytes = Encode(list, 6);
        *d.field = kept;
        const std::vector<unsigned char> mark = DoubleBytes(0x1718);
        const auto found = std::search(bytes.begin(), bytes.end(), mark.begin(), mark.end());
        EXPECT_NE(found, bytes.end()) << d.name;
        if (found != bytes.end()) {
            const std::vector<unsigned char> value = DoubleBytes(d.bad);
            std::copy(value.begin(), value.end(), found);
        }
        seeds.push_back({d.name, bytes, 0});
    }
    list.Clear(0);
    return seeds;
}

void WriteSeed(const Seed& seed) {
    const char* out = std::getenv("TORVEX_CLIP_FUZZ_SEEDS");
    if (out == nullptr || *out == '\0')
        return;
    std::ofstream file(std::filesystem::path(out) / seed.name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(seed.bytes.data()),
               static_cast<std::streamsize>(seed.bytes.size()));
    EXPECT_TRUE(file.good());
}

// The seeds are taken and pasted whole; with TORVEX_CLIP_FUZZ_SEEDS set they
// are written into that folder for a fuzz run.
TEST(ClipFuzzCorpus, SeedsTheEncoderMakesAreTakenAndPasted) {
    const std::vector<Seed> seeds = MakeSeeds();
    for (const Seed& seed : seeds) {
        SCOPED_TRACE(seed.name);
        const PasteResult result = PasteOne(seed.bytes.data(), seed.bytes.size());
        EXPECT_TRUE(result.taken);
        EXPECT_TRUE(result.sound);
        EXPECT_EQ(result.pasted, seed.pasted);
        WriteSeed(seed);
    }
}

// A payload of solids is taken and pasted with their bodies; one whose solid
// record the reader refuses is refused whole, leaving the clipboard list and
// the model as they were. Written with the seeds.
TEST(ClipFuzzCorpus, SolidPayloadsArePastedAndBadRecordsRefused) {
    const std::vector<Seed> seeds = MakeSolidSeeds();
    for (const Seed& seed : seeds) {
        SCOPED_TRACE(seed.name);
        const bool good = seed.name.rfind("seed_", 0) == 0;
        const PasteResult result = PasteOne(seed.bytes.data(), seed.bytes.size());
        EXPECT_EQ(result.taken, good);
        EXPECT_TRUE(result.sound);
        EXPECT_EQ(result.pasted, seed.pasted);
        WriteSeed(seed);
    }
}

// The kept corpus: the seeds ("seed_", among them the deleted pieces linked to
// a live line that Paste once read after freeing them), which are taken and
// pasted; damaged payloads ("refused_"), which are refused; and any input a
// fuzz run found, which is taken or refused soundly.
TEST(ClipFuzzCorpus, EveryKeptInputIsTakenOrRefusedSoundly) {
    const std::filesystem::path corpus =
        std::filesystem::path(TORVEX_SOURCE_DIR) / "tests/fixtures/clip_fuzz";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int seeds = 0;
    int refused = 0;
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const PasteResult result = PasteOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        EXPECT_TRUE(result.sound) << entry.path();
        const std::string name = entry.path().filename().string();
        if (name.rfind("seed_", 0) == 0) {
            EXPECT_TRUE(result.taken) << entry.path();
            EXPECT_GT(result.pasted, 0u) << entry.path();
            ++seeds;
        } else if (name.rfind("refused_", 0) == 0) {
            EXPECT_FALSE(result.taken) << entry.path();
            ++refused;
        }
        ++inputs;
    }
    EXPECT_GE(seeds, 4);
    EXPECT_GE(refused, 2);
    RecordProperty("inputs", inputs);
}

}  // namespace
#endif
