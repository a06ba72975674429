// The binary native file's start: the tag written for each generation, and the
// tag found at the start, behind a foreign prefix or a kernel text block, and
// refused when absent.
#include "modeling/base/nativetag.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"

namespace {

// The seven bytes that follow the eight-letter name in a tag. The expected files below are built
// as name, these bytes, then the body, so a whole tag is 15 bytes long.
const std::string kTypeSizes("\x01\x02\x04\x04\x08\x04\x04", 7);
const std::string kBody = "BODY";
// The first line has four numeric fields, which is what marks a kernel text. The last line reads
// End-of-ACIS-data, which is not the ASCII end marker, so this text alone never supplies the
// marker and each case has to add it.
const std::string kKernelText = "700 0 1 0\n@7 unknown 1 2 3\nbody $-1 #\nEnd-of-ACIS-data";

// Opens the file for reading; answers what follows the tag, or "<none>".
std::string ReadAfterTag(const std::string& path) {
    FILE* file = FIO_TagOpen(path.c_str(), false);
    if (file == nullptr) {
        // Distinct from an empty result, which would mean that a tag was found with nothing behind
        // it.
        return "<none>";
    }
    std::string rest;
    int c;
    // The character is held in an int so that a 0xFF byte in the rest is not taken for EOF.
    while ((c = std::fgetc(file)) != EOF) {
        rest.push_back(static_cast<char>(c));
    }
    EXPECT_EQ(FIO_TagClose(file), 1);
    return rest;
}

TEST(NativeTag, WrittenTagFollowsTheSaveGeneration) {
    torvex::test::TempDir dir;
    const struct {
        short generation;
        const char* tag;
    } cases[] = {{10, "Modeling"}, {8, "Modeling"}, {7, "VORTA-PX"}, {5, "VORTA-PX"}};
    for (const auto& c : cases) {
        // The save generation is process-wide state that the opening for writing consults, so it
        // has to be set before the tag is written.
        FILE_SetSaveVersion(c.generation);
        const std::string path = dir.file("gen.tx");
        FILE* file = FIO_TagOpen(path.c_str(), true);
        ASSERT_NE(file, nullptr);
        std::fputs(kBody.c_str(), file);
        EXPECT_EQ(FIO_TagClose(file), 1);
        // The whole file is compared, so the tag must start at byte 0 and stand directly before
        // the body. The path is the same in each round, which also shows that opening for writing
        // drops the previous content.
        EXPECT_EQ(torvex::test::ReadFileBytes(path), c.tag + kTypeSizes + kBody) << c.generation;
        EXPECT_EQ(ReadAfterTag(path), kBody);
    }
    // The loop leaves generation 5 behind. A later test expects 10 without setting it first, so
    // the current generation is put back here.
    FILE_SetSaveVersion(FILE_SAVE_GENERATION_CURRENT);
    EXPECT_EQ(FIO_TagOpen(nullptr, false), nullptr);
    EXPECT_EQ(FIO_TagClose(nullptr), 0);
}

TEST(NativeTag, FoundBehindPrefixesAndKernelText) {
    torvex::test::TempDir dir;
    const std::string tag = std::string("Modeling") + kTypeSizes;
    const std::string prefix(128, '\x5a');
    const std::string marker = "\nEnd-of-ACIS-ASCII-data\n";
    // Rows marked false must make the opening fail. The partial kernel text is its first 20
    // characters: the ten of the header line and "@7 unknown". The last three rows hold a complete
    // tag further on, yet it must not be found, because a start that is no valid kernel header
    // gives no licence to search ahead.
    const struct {
        const char* what;
        std::string bytes;
        bool found;
    } cases[] = {
        {"plain", tag + kBody, true},
        {"old tag", std::string("VORTA-PX") + kTypeSizes + kBody, true},
        {"foreign 128-byte prefix", prefix + tag + kBody, true},
        {"kernel text", kKernelText + marker + tag + kBody, true},
        {"marker inside a longer line", kKernelText + "\nxx End-of-ACIS-ASCII-data yy\n" + tag + kBody, true},
        {"prefix then kernel text", prefix + kKernelText + marker + tag + kBody, true},
        // The kernel failed while writing its text: no marker, the tag follows the partial text.
        {"kernel text without marker", kKernelText.substr(0, 20) + tag + kBody, true},
        {"prefix then kernel text without marker", prefix + kKernelText.substr(0, 20) + tag + kBody, true},
        {"no tag", std::string(300, 'q'), false},
        {"empty", "", false},
        {"tag cut short", "Modeling\x01\x02", false},
        {"kernel text, marker, no tag", kKernelText + marker + kBody, false},
        {"three fields are not kernel text", "700 0 1\n" + tag + kBody, false},
        {"negative count is not kernel text", "700 -1 1 0\nEnd-of-ACIS-ASCII-data\n" + tag + kBody, false},
        {"non-numbers are not kernel text", "abc 0 1 0\nEnd-of-ACIS-ASCII-data\n" + tag + kBody, false},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file("case.tx");
        torvex::test::WriteFileBytes(path, c.bytes);
        EXPECT_EQ(ReadAfterTag(path), c.found ? kBody : "<none>") << c.what;
    }
}

TEST(NativeTag, SkipAcisTextLeavesThePositionWhenItFails) {
    torvex::test::TempDir dir;
    const std::string path = dir.file("k.tx");
    torvex::test::WriteFileBytes(path, kKernelText + "\nno marker here\n");
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // The header line is accepted, so the search runs on through the text before it fails. It must
    // then seek back, or the caller could not try another reading from the same place.
    EXPECT_EQ(FIO_SkipAcisText(file), 0);
    EXPECT_EQ(std::ftell(file), 0);
    EXPECT_EQ(FIO_ReadTag(file, nullptr), 0);
    EXPECT_EQ(std::ftell(file), 0);
    std::fclose(file);

    torvex::test::WriteFileBytes(path, "1 2 3 4\nEnd-of-ACIS-ASCII-data\nVORTA-PX" + kTypeSizes);
    file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    FioTypeSizes sizes;
    // The order matters: the tag is read at the current position, and only the skip moves that
    // position past the marker line.
    ASSERT_EQ(FIO_SkipAcisText(file), 1);
    ASSERT_EQ(FIO_ReadTag(file, &sizes), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(sizes.bytes), 7), kTypeSizes);
    std::fclose(file);
}

TEST(NativeGenerations, ExportOptionsAndReadVersion) {
    const short native[] = {10, 9, 8, 7, 6, 5};
    for (int option = 0; option < 6; ++option) {
        EXPECT_EQ(FILE_SaveVersionForNativeOption(option), native[option]);
    }
    for (int option = 0; option < 5; ++option) {
        // The solids options count down from 4, so option 0 gives 4 and option 4 gives 0.
        EXPECT_EQ(FILE_SaveVersionForSolidsOption(option), 4 - option);
    }
    // An option past the end of the table falls back to the current generation.
    EXPECT_EQ(FILE_SaveVersionForNativeOption(6), FILE_SAVE_GENERATION_CURRENT);
    EXPECT_EQ(FILE_GetSaveVersion(), 10);
    {
        // Option 5 gives generation 5, in force only until the closing brace.
        FileSaveVersionScope exportScope(FILE_SaveVersionForNativeOption(5));
        EXPECT_EQ(FILE_GetSaveVersion(), 5);
    }
    // The next ordinary save writes the current generation.
    EXPECT_EQ(FILE_GetSaveVersion(), 10);
    FILE_SetReadVersion(8.41);
    EXPECT_DOUBLE_EQ(FILE_GetReadVersion(), 8.41);
}

}  // namespace

namespace {

TEST(NativeGenerations, RawBlocksRoundTrip) {
    torvex::test::TempDir dir;
    const std::string path = dir.file("raw.bin");
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // A block of size zero succeeds and writes nothing, whatever the pointer refers to. The file
    // comparison below proves it.
    EXPECT_TRUE(_WriteRawBlock(file, 0, "ignored"));
    EXPECT_TRUE(_WriteRawBlock(file, 5, "hello"));
    std::fclose(file);
    EXPECT_EQ(torvex::test::ReadFileBytes(path), "hello");

    file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    char buffer[8] = {};
    EXPECT_TRUE(_ReadRawBlock(file, 0, buffer));
    // Starts at the "h", since the empty read before it consumed nothing. It leaves two of the
    // five bytes, so the next request for five is a short read and must fail.
    EXPECT_TRUE(_ReadRawBlock(file, 3, buffer));
    EXPECT_EQ(std::string(buffer, 3), "hel");
    EXPECT_FALSE(_ReadRawBlock(file, 5, buffer));  // only two bytes are left
    std::fclose(file);
}

}  // namespace
