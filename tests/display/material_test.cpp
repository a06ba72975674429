// The texture material entity: its record in both encodings and two save
// generations, refused records, the name bound, undo and update.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/display/material/material.h"
#include "modeling/undo/hook/undo.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using torvex::test::TempDir;

// Checks that a texture material keeps its fields through saving, refusing a foreign record, undo
// and update. Fill gives fields values that differ from the defaults, and ExpectSame compares two
// data blocks exactly. The record test puts an unacceptable record ahead of a good one in a single
// file, so the good one is found only if the refused one is stepped over whole. The undo test
// installs a recorder through a shared pointer and must take it out again before the recorder
// leaves scope.
void Fill(MaterialClass& m) {
    MaterialData& d = m.Data();
    d.firstColor = Color8(10, 200, 30);
    d.secondColor = Color8(255, 0, 128);
    // Fractions such as 0.375 and 9.125 are exact in binary, so a round trip can be compared with
    // plain equality.
    d.value = 0.375f;
    d.firstPoint = Pt3D(1.5, -2, 3);
    d.secondPoint = Pt3D(4, 5.25, -6);
    d.thirdPoint = Pt3D(-7, 8, 9.125);
    d.firstSwitch = 0;
    // A value of 7 shows that the switch is kept as a number; a record that reduced it to 0 or 1
    // would fail the comparison.
    d.secondSwitch = 7;
    // 39 characters plus the closing zero fill the 40-byte name field exactly, the longest name
    // that survives uncut.
    m.SetMaterialName(std::string(39, 'm').c_str());
    d.reference = 0xDEADBEEF;
}

void ExpectSame(const MaterialData& a, const MaterialData& b) {
    EXPECT_EQ(a.firstColor, b.firstColor);
    EXPECT_EQ(a.secondColor, b.secondColor);
    EXPECT_EQ(a.value, b.value);
    // Only the first element spells out std::pair: the list's element type is deduced from it, and
    // the two brace lists after it are converted to that type.
    for (auto [p, q] : {std::pair{a.firstPoint, b.firstPoint},
                        {a.secondPoint, b.secondPoint},
                        {a.thirdPoint, b.thirdPoint}}) {
        EXPECT_EQ(p.x, q.x);
        EXPECT_EQ(p.y, q.y);
        EXPECT_EQ(p.z, q.z);
    }
    EXPECT_EQ(a.firstSwitch, b.firstSwitch);
    EXPECT_EQ(a.secondSwitch, b.secondSwitch);
    // The comparison stops at the closing zero, so bytes left behind it in the name field do not
    // matter.
    EXPECT_STREQ(a.name.data(), b.name.data());
    EXPECT_EQ(a.reference, b.reference);
}

TEST(Material, Defaults) {
    MaterialClass m;
    EXPECT_EQ(m.Type(), ENT_MATERIAL);
    // Both switches start at 1, which is why Fill uses 0 and 7: a record that lost them would
    // leave the defaults and be noticed.
    EXPECT_EQ(m.Data().firstSwitch, 1);
    EXPECT_EQ(m.Data().secondSwitch, 1);
    EXPECT_EQ(m.Data().name[0], '\0');  // zero-initialised, not left unset
    EXPECT_EQ(m.Data().reference, 0u);
}

// A material whose record carries another version.
class OtherVersion : public MaterialClass {
  public:
    // Writes version 2 and nine doubles in place of the material's fields, inside a block like any
    // other record, so a reader can pass over contents it does not understand.
    int WriteData(FILE* s, signed char mode, int) override {
        const long start = FIO_BeginBlock(s, mode);
        FIO_WriteShort(s, mode, 2);
        for (int i = 0; i < 9; ++i)
            FIO_WriteDouble(s, mode, 1.0);
        FIO_EndBlock(s, mode, start);
        return ENT_READ_OK;
    }
};

TEST(Material, RecordRoundTripsAndRefusesOtherVersions) {
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        for (int generation : {10, 5}) {
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " generation " << generation);
            TempDir dir;
            const std::string path = dir.file("m.dat");
            MaterialClass source;
            Fill(source);
            OtherVersion other;
            FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
            ASSERT_NE(out, nullptr);
            // The foreign record goes first on purpose: source can be read back only if the
            // refusal leaves the file at the start of the next record.
            EXPECT_EQ(other.Write(out, mode, generation), ENT_READ_OK);
            EXPECT_EQ(source.Write(out, mode, generation), ENT_READ_OK);
            ASSERT_TRUE(FIO_Close(out, mode));
            FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
            ASSERT_NE(in, nullptr);
            MaterialClass refused;
            Fill(refused);
            // 9 differs from Fill's 0.375 and from the 1.0 values in the foreign record, so any
            // write into the refused material would show.
            refused.Data().value = 9.0f;
            EXPECT_EQ(refused.Read(in, mode), ENT_READ_DECLINED);
            EXPECT_EQ(refused.Data().value, 9.0f);
            MaterialClass copy;
            EXPECT_EQ(copy.Read(in, mode), ENT_READ_OK);
            EXPECT_FALSE(FIO_Failed(in));
            FIO_Close(in, mode);
            ExpectSame(copy.Data(), source.Data());
            // ExpectSame would also pass if both names had been cut alike; this pins the full
            // length.
            EXPECT_EQ(std::strlen(copy.Data().name.data()), 39u);
        }
    }
}

TEST(Material, NameNeverExceeds39Characters) {
    MaterialClass m;
    m.SetMaterialName(std::string(60, 'x').c_str());
    EXPECT_EQ(std::strlen(m.Data().name.data()), 39u);
    // A binary record whose 40 name bytes have no zero reads as 39 characters.
    TempDir dir;
    const std::string path = dir.file("n.dat");
    // This bypasses SetMaterialName and overwrites the closing zero too, so from here on m's name
    // must not be treated as a C string.
    std::memset(m.Data().name.data(), 'y', MATERIAL_NAME_SIZE);
    FILE* out = FIO_Open(FIO_MODE_BINARY, FIO_OP_WRITE, path.c_str());
    m.WriteData(out, FIO_MODE_BINARY, 10);
    FIO_Close(out, FIO_MODE_BINARY);
    FILE* in = FIO_Open(FIO_MODE_BINARY, FIO_OP_READ, path.c_str());
    MaterialClass copy;
    EXPECT_EQ(copy.ReadData(in, FIO_MODE_BINARY), ENT_READ_OK);
    FIO_Close(in, FIO_MODE_BINARY);
    EXPECT_EQ(std::strlen(copy.Data().name.data()), 39u);
}

class Recorder : public UndoRecorder {
  public:
    std::vector<std::string> calls;
    std::vector<unsigned char> block;
    UndoMiscCallbacks callbacks;
    bool IsOpen() const override { return true; }
    int16_t SavePoints(EntData*) override { return Note("points"); }
    int16_t SaveHeader(EntData*) override { return Note("header"); }
    int16_t SaveRemove(EntData*, int32_t) override { return Note("remove"); }
    int16_t SaveFlag(EntData*, int32_t) override { return Note("flag"); }
    int16_t SaveMiscData(EntData*, const void* data, int32_t size, const UndoMiscCallbacks& c) override {
        const auto* bytes = static_cast<const unsigned char*>(data);
        // The bytes are copied because the caller's pointer need not outlive this call, while the
        // test restores from them later.
        block.assign(bytes, bytes + size);
        callbacks = c;
        return Note("misc");
    }
    int16_t Note(const char* what) {
        calls.emplace_back(what);
        return 1;
    }
};

TEST(Material, UndoRecordsByAction) {
    Recorder recorder;
    undo_SetRecorder(&recorder);
    MaterialClass m;
    Fill(m);
    // Each action is paired with the exact calls expected, in order. Miscellaneous data saves the
    // block first and then the points; 4, 7 and 15 record nothing.
    struct Case {
        int action;
        std::vector<std::string> calls;
    } cases[] = {
        {UNDO_PTS, {"points"}},
        {UNDO_FLAGS, {"header"}},
        {UNDO_REMOVE, {"remove"}},
        {4, {}},
        {UNDO_FLAG, {"flag"}},
        {UNDO_MISC_DATA, {"misc", "points"}},
        {7, {}},
        {15, {}},
    };
    for (const Case& c : cases) {
        recorder.calls.clear();
        m.Undo(c.action, 0);
        EXPECT_EQ(recorder.calls, c.calls) << c.action;
    }
    for (int action : {0, 16, -3}) {
        // A fresh capture for each action keeps a message logged for an earlier one from
        // satisfying the check.
        torvex::test::LogCapture log;
        recorder.calls.clear();
        EXPECT_EQ(m.Undo(action, 0), 0);
        EXPECT_TRUE(recorder.calls.empty());
        EXPECT_TRUE(log.Contains("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE"));
    }
    // The saved block puts the data back, and only onto a material.
    m.Undo(UNDO_MISC_DATA, 0);
    const MaterialData saved = m.Data();
    m.Data().value = -1.0f;
    m.SetMaterialName("changed");
    ASSERT_NE(recorder.callbacks.restore, nullptr);
    recorder.callbacks.restore(&m, recorder.block.data(), static_cast<int32_t>(recorder.block.size()));
    ExpectSame(m.Data(), saved);
    EntData other;
    // A plain EntData has no material fields, so the callback must check the entity before it
    // copies anything.
    recorder.callbacks.restore(&other, recorder.block.data(), static_cast<int32_t>(recorder.block.size()));
    recorder.callbacks.restore(&m, recorder.block.data(), 3);  // a block of the wrong size is ignored
    ExpectSame(m.Data(), saved);
    undo_SetRecorder(nullptr);
}

TEST(Material, UpdateClearsTheRegenerationMark) {
    MaterialClass m;
    m.Flags().SetNeedsRegen(1);
    EXPECT_EQ(m.Update(), 1);
    EXPECT_EQ(m.Flags().NeedsRegen(), 0);
}

}  // namespace
