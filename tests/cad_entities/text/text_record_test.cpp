// The text record in every encoding: version 1 below save generation 6 (no
// justification, no long text), version 2 from 6 on with a long text; the
// font goes by name (a name nothing knows is drawn in Arial and written back
// as read); a long text whose length passes its block, an unknown version and
// stream mode 4 refuse the record; more than 32,766 characters are refused
// before they reach a record. Undo snapshots restore the whole block.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/text/text.h"
#include "tests/cad_entities/curves/record_round_trip.h"
#include "tests/cad_entities/text/text_fixture.h"

namespace torvex::test {
namespace {

constexpr signed char kModes[] = {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC, FIO_MODE_TEXT, FIO_MODE_BINARY};

class TextRecord : public TextFixture {};

TEST_F(TextRecord, VersionsFollowTheSaveGenerationInEveryEncoding) {
    struct Case {
        int generation;
        bool keepsLongText;
    };
    const std::string longText(5000, 'w');
    for (const Case c : {Case{5, false}, Case{6, true}, Case{9, true}}) {
        for (signed char mode : kModes) {
            auto written = Text("Note\\Pline", sans_, 0.5);
            written->Font().SetStyle(3);
            written->Font().SetAngle(-30.0f);
            written->Block().justification = 2;
            ASSERT_TRUE(written->SetLongText(longText));
            written->Block().xAxis = Pt3D(1.5, 0, 0);
            TextClass read;
            RecordRoundTrip(
                dir_.file("rec"), mode,
                [&](FILE* f) { EXPECT_EQ(written->WriteData(f, mode, c.generation), 101); },
                [&](FILE* f) { EXPECT_EQ(read.ReadData(f, mode), 101); });
            SCOPED_TRACE(std::to_string(c.generation) + " " + std::to_string(mode));
            EXPECT_EQ(read.Text(), "Note\\Pline");
            EXPECT_EQ(read.Font().GetFontId(), sans_);
            EXPECT_EQ(read.Font().GetStyle(), 3);
            EXPECT_FLOAT_EQ(read.Font().GetHeight(), 0.5f);
            EXPECT_FLOAT_EQ(read.Font().GetAngle(), 330.0f);
            EXPECT_EQ(read.Block().xAxis, Pt3D(1.5, 0, 0));
            EXPECT_EQ(read.Block().justification, c.keepsLongText ? 2 : 0);
            EXPECT_EQ(read.LongText().value_or(""), c.keepsLongText ? longText : "");
        }
    }
}

TEST_F(TextRecord, AFontNothingKnowsIsDrawnInArialAndWrittenBackByItsName) {
    const std::string arial = std::to_string(font_Find("Arial"));
    for (signed char mode : kModes) {
        auto written = Text("x", sans_);
        written->Block().storedFontName = "Frutiger Gone";
        written->Block().storedFontId = sans_;
        TextClass read;
        RecordRoundTrip(
            dir_.file("rec"), mode, [&](FILE* f) { EXPECT_EQ(written->WriteData(f, mode, 9), 101); },
            [&](FILE* f) { EXPECT_EQ(read.ReadData(f, mode), 101); });
        EXPECT_EQ(std::to_string(read.Font().GetFontId()), arial);
        TextClass again;
        RecordRoundTrip(
            dir_.file("rec2"), mode, [&](FILE* f) { EXPECT_EQ(read.WriteData(f, mode, 9), 101); },
            [&](FILE* f) { EXPECT_EQ(again.ReadData(f, mode), 101); });
        EXPECT_EQ(again.Block().storedFontName, "Frutiger Gone");
        // Once the text takes another font, that font's name is written.
        read.Font().SetFontId(TEXT_STROKE_FONT);
        RecordRoundTrip(
            dir_.file("rec3"), mode, [&](FILE* f) { EXPECT_EQ(read.WriteData(f, mode, 9), 101); },
            [&](FILE* f) { EXPECT_EQ(again.ReadData(f, mode), 101); });
        EXPECT_EQ(again.Font().GetFontId(), TEXT_STROKE_FONT);
    }
}

// Bytes of a version-2 record in the binary document encoding, for damage.
std::string Bytes(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::string out;
    int c;
    while ((c = std::fgetc(f)) != EOF)
        out += static_cast<char>(c);
    std::fclose(f);
    return out;
}

TEST_F(TextRecord, DamagedRecordsAreRefusedAndLeaveTheTextAsItWas) {
    const signed char mode = FIO_MODE_BINARY_DOC;
    auto written = Text("abc", sans_);
    ASSERT_TRUE(written->SetLongText(std::string("long")));
    const std::string path = dir_.file("good");
    {
        FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
        ASSERT_EQ(written->WriteData(out, mode, 9), 101);
        ASSERT_TRUE(FIO_Close(out, mode));
    }
    const std::string good = Bytes(path);
    // The long text's length is the short before its five bytes at the end.
    const std::size_t lengthAt = good.size() - 5 - 2;
    struct Case {
        const char* what;
        std::size_t at;
        std::string bytes;
    };
    const Case cases[] = {
        {"length past the block", lengthAt, std::string("\x7F\x00", 2)},
        {"negative length", lengthAt, std::string("\xFF\xF0", 2)},
        {"unknown version", good.find("abc") - 2, std::string("\x00\x07", 2)},
    };
    for (const Case& c : cases) {
        std::string bad = good;
        bad.replace(c.at, c.bytes.size(), c.bytes);
        const std::string damaged = WriteFile("bad", bad);
        TextClass read;
        read.SetText("kept");
        FILE* in = FIO_Open(mode, FIO_OP_READ, damaged.c_str());
        ASSERT_NE(in, nullptr) << c.what;
        EXPECT_EQ(read.ReadData(in, mode), 100) << c.what;
        FIO_Close(in, mode);
        EXPECT_EQ(read.Text(), "kept") << c.what;
    }
    TextClass plain;
    EXPECT_EQ(plain.ReadData(nullptr, FIO_MODE_PLAIN), 100);
}

TEST_F(TextRecord, TooLongTextsAreRefusedAndNeverWrittenWrapped) {
    auto text = Text("short", sans_);
    EXPECT_FALSE(text->SetText(std::string(256, 'x')));
    EXPECT_EQ(text->Text(), "short");
    EXPECT_TRUE(text->SetText(std::string(255, 'x')));
    EXPECT_FALSE(text->SetLongText(std::string(TEXT_LONG_MAX + 1, 'y')));
    EXPECT_FALSE(text->LongText().has_value());
    EXPECT_TRUE(text->SetLongText(std::string(TEXT_LONG_MAX, 'y')));
    // A long text put past the limit behind the setters' back is refused at
    // the save, whose length field could not hold it.
    text->Block().longText = std::string(TEXT_LONG_MAX + 1, 'y');
    FILE* out = FIO_Open(FIO_MODE_BINARY_DOC, FIO_OP_WRITE, dir_.file("long").c_str());
    EXPECT_EQ(text->WriteData(out, FIO_MODE_BINARY_DOC, 9), 0);
    FIO_Close(out, FIO_MODE_BINARY_DOC);
}

TEST_F(TextRecord, AnglesAreKeptWithinZeroTo360) {
    const std::pair<float, float> cases[] = {{-30, 330}, {720, 360}, {360, 360},
                                             {0, 0},     {370, 10},  {-720, 0}};
    for (const auto& [in, out] : cases) {
        TextFontSpec f;
        EXPECT_TRUE(f.SetAngle(in));
        EXPECT_FLOAT_EQ(f.GetAngle(), out) << in;
    }
}

TEST_F(TextRecord, UndoSnapshotsRestoreTheWholeBlockWithOwnCopies) {
    auto text = Text("before", sans_);
    ASSERT_TRUE(text->SetLongText(std::string("long before")));
    text->Block().justification = 1;
    const std::vector<unsigned char> snapshot = text_SnapshotBlock(text->Block());
    text->SetText("after");
    text->SetLongText(std::nullopt);
    text->Font().SetFontId(TEXT_STROKE_FONT);
    EXPECT_EQ(text_RestoreUndoBlock(text.get(), snapshot.data(), static_cast<int32_t>(snapshot.size())), 1);
    EXPECT_EQ(text->Text(), "before");
    EXPECT_EQ(text->LongText().value_or(""), "long before");
    EXPECT_EQ(text->Font().GetFontId(), sans_);
    EXPECT_EQ(text->Block().justification, 1);
    EXPECT_FALSE(text->HasGlyphs());
    // Not a text, no block, a cut block: nothing.
    TextClass other;
    EXPECT_EQ(text_RestoreUndoBlock(text.get(), nullptr, 0), 0);
    EXPECT_EQ(text_RestoreUndoBlock(text.get(), snapshot.data(), static_cast<int32_t>(snapshot.size()) - 1),
              0);
    EntData notText;
    EXPECT_EQ(text_RestoreUndoBlock(&notText, snapshot.data(), static_cast<int32_t>(snapshot.size())), 0);
}

}  // namespace
}  // namespace torvex::test
