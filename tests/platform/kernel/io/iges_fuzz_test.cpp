// The IGES reader against any input: every input must be read or refused with
// a message, without a crash or a hang, and the bodies read must answer the
// queries a model makes of them.
//
// Built normally, this is a test that replays tests/fixtures/iges_fuzz ("bad_"
// files must give nothing, refused with a message when refused; the others are
// read with their items); built with TORVEX_FUZZ (clang, libFuzzer) it is the
// fuzz target, to be started on that folder.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/kernel/bodies/query.h"
#include "platform/kernel/io/io_iges.h"

#ifndef TORVEX_FUZZ
#include <gtest/gtest.h>
#endif

namespace {

// Reads one input and queries what it gives; the number of items read, -1
// when it was refused.
int ReadOne(const uint8_t* data, size_t size, std::string* message = nullptr) {
    if (size > (1u << 20))
        return -1;
    tvk::IgesReadResult result;
    const tvk::Outcome read = tvk::readIges(data, size, {}, result);
    if (message != nullptr)
        *message = read.message;
    if (!read.ok())
        return -1;
    for (const tvk::StepItem& item : result.items) {
        double value = 0;
        (void)tvk::volume(*item.body, value);
        (void)tvk::boundingBox(*item.body);
    }
    return static_cast<int>(result.items.size());
}

}  // namespace

#ifdef TORVEX_FUZZ
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadOne(data, size);
    return 0;
}
#else
TEST(IgesCorpus, EveryFileIsReadOrRefusedWithAMessage) {
    const std::filesystem::path corpus =
        std::filesystem::path(TORVEX_SOURCE_DIR) / "tests/fixtures/iges_fuzz";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int good = 0, bad = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string message;
        const int items = ReadOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &message);
        if (entry.path().filename().string().rfind("bad_", 0) == 0) {
            EXPECT_LE(items, 0) << entry.path();
            if (items < 0)
                EXPECT_EQ(message.rfind("IGES read: ", 0), 0u) << entry.path() << ": " << message;
            ++bad;
        } else {
            EXPECT_GT(items, 0) << entry.path() << ": " << message;
            ++good;
        }
    }
    EXPECT_GE(good, 1);
    EXPECT_GE(bad, 2);
}
#endif
