// The SAT text reader against any input: every input must be read or refused
// without a crash, a read outside its bounds, a hang or an allocation beyond a
// small multiple of its size, and the bodies read must answer the queries a
// model makes of them.
//
// Built normally, this is a test that replays tests/fixtures/sat: the
// hand-written files ("bad_" ones must be refused with a message naming what is
// wrong, the others read); built with TORVEX_FUZZ (clang, libFuzzer) it is the
// fuzz target, to be started on that folder.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/kernel/bodies/query.h"
#include "platform/kernel/io/sat_read.h"

#ifndef TORVEX_FUZZ
#include <gtest/gtest.h>
#endif

namespace {

// Reads one input and queries what it gives; true when it was read.
bool ReadOne(const uint8_t* data, size_t size, std::string* message = nullptr) {
    if (size > (1u << 20))
        return false;
    std::vector<tvk::BodyPtr> bodies;
    std::vector<std::string> notes;
    double units = 0;
    const tvk::Outcome read = tvk::readSat(reinterpret_cast<const char*>(data), size, bodies, units, notes);
    if (message != nullptr)
        *message = read.message;
    if (!read.ok())
        return false;
    for (const tvk::BodyPtr& body : bodies) {
        double value = 0;
        (void)tvk::volume(*body, value);
        (void)tvk::area(*body, value);
        (void)tvk::boundingBox(*body);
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
TEST(SatCorpus, EveryFileIsReadOrRefusedWithAMessage) {
    const std::filesystem::path corpus = std::filesystem::path(TORVEX_SOURCE_DIR) / "tests/fixtures/sat";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int good = 0, bad = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string message;
        const bool read = ReadOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &message);
        if (entry.path().filename().string().rfind("bad_", 0) == 0) {
            EXPECT_FALSE(read) << entry.path();
            EXPECT_EQ(message.rfind("SAT: ", 0), 0u) << entry.path() << ": " << message;
            ++bad;
        } else {
            EXPECT_TRUE(read) << entry.path() << ": " << message;
            ++good;
        }
    }
    EXPECT_GE(good, 5);
    EXPECT_GE(bad, 8);
}
#endif
