// The STEP reader against any input: every input must be read or refused with
// a message, without a crash or a hang, and the bodies read must answer the
// queries a model makes of them.
//
// Built normally, this is a test that replays tests/fixtures/step_fuzz ("bad_"
// files must be refused, the others read); built with TORVEX_FUZZ (clang,
// libFuzzer) it is the fuzz target, to be started on that folder.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/kernel/bodies/query.h"
#include "platform/kernel/io/io_step.h"

#ifndef TORVEX_FUZZ
#include <gtest/gtest.h>
#endif

namespace {

// Reads one input and queries what it gives; true when it was read.
bool ReadOne(const uint8_t* data, size_t size, std::string* message = nullptr) {
    if (size > (1u << 20))
        return false;
    tvk::StepReadResult result;
    const tvk::Outcome read = tvk::readStep(data, size, {}, result);
    if (message != nullptr)
        *message = read.message;
    if (!read.ok())
        return false;
    for (const tvk::StepItem& item : result.items) {
        double value = 0;
        (void)tvk::volume(*item.body, value);
        (void)tvk::boundingBox(*item.body);
    }
    return true;
}

}  // namespace

#ifdef TORVEX_FUZZ
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadOne(data, size);
    return 0;
}
#else
TEST(StepCorpus, EveryFileIsReadOrRefusedWithAMessage) {
    const std::filesystem::path corpus =
        std::filesystem::path(TORVEX_SOURCE_DIR) / "tests/fixtures/step_fuzz";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int good = 0, bad = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string message;
        const bool read = ReadOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &message);
        if (entry.path().filename().string().rfind("bad_", 0) == 0) {
            EXPECT_FALSE(read) << entry.path();
            EXPECT_EQ(message.rfind("STEP read: ", 0), 0u) << entry.path() << ": " << message;
            ++bad;
        } else {
            EXPECT_TRUE(read) << entry.path() << ": " << message;
            ++good;
        }
    }
    EXPECT_GE(good, 1);
    EXPECT_GE(bad, 2);
}
#endif
