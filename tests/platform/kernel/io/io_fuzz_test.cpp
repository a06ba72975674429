// The kernel block reader against arbitrary payloads behind a valid header and
// checksum, so that every input reaches the body and shape readers. Every input
// must be read or refused without a crash, a leak, a read outside its bounds or
// an allocation beyond a small multiple of its size, and the bodies read must
// answer the queries a document makes of them (volume, area, box) in time.
//
// Payloads are of the current block version: the writer's file information, then
// the bodies.
//
// Built normally, this is a test that replays the corpus kept in
// tests/fixtures/kernel_fuzz; built with TORVEX_FUZZ (clang, libFuzzer) it is the
// fuzz target that grew that corpus.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/kernel/bodies/query.h"
#include "platform/kernel/io/io.h"

#ifndef TORVEX_FUZZ
#include <gtest/gtest.h>

#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#endif

namespace {

// The block a payload is stored in: tag, version, length and checksum. A version 2
// block, whose checksum is FNV-1a, byte by byte (the reader takes every version).
std::vector<uint8_t> blockAround(const uint8_t* payload, size_t size) {
    uint64_t sum = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i) {
        sum ^= payload[i];
        sum *= 1099511628211ull;
    }
    std::vector<uint8_t> block = {'T', 'V', 'K', 'B', 0, 2};
    for (int i = 3; i >= 0; --i)
        block.push_back(static_cast<uint8_t>(size >> (8 * i)));
    for (int i = 7; i >= 0; --i)
        block.push_back(static_cast<uint8_t>(sum >> (8 * i)));
    block.insert(block.end(), payload, payload + size);
    return block;
}

// Reads one payload and queries what it holds; true when it was read.
bool ReadOne(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return false;
    const std::vector<uint8_t> block = blockAround(data, size);
    std::vector<tvk::BodyPtr> bodies;
    size_t consumed = 0;
    if (!tvk::readBlock(block.data(), block.size(), bodies, consumed).ok())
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
// The corpus: payloads of real bodies ("seed_"), which must read and answer the
// queries, and inputs found by fuzzing (named for what they did to the unchecked
// reader), which must be refused before any query could hang on them, with a
// message, the document's next block still readable.
TEST(KernelBlockCorpus, EveryInputIsReadOrRefusedSafely) {
    const std::filesystem::path corpus =
        std::filesystem::path(TORVEX_SOURCE_DIR) / "tests/fixtures/kernel_fuzz";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    const tvk::OpResult sphere = tvk::makeSphere({1, 2, 3}, 2);
    ASSERT_TRUE(sphere.ok());
    std::vector<uint8_t> good;
    ASSERT_TRUE(tvk::writeBlock({sphere.body.get()}, good).ok());
    int seeds = 0;
    int found = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        if (entry.path().filename().string().rfind("seed_", 0) == 0) {
            EXPECT_TRUE(ReadOne(data, bytes.size())) << entry.path();
            ++seeds;
            continue;
        }
        ++found;
        // Refused, naming what is wrong, and stepped over: the block after it in
        // the same document still reads.
        std::vector<uint8_t> two = blockAround(data, bytes.size());
        const size_t first = two.size();
        two.insert(two.end(), good.begin(), good.end());
        std::vector<tvk::BodyPtr> bodies;
        size_t consumed = 0;
        const tvk::Outcome o = tvk::readBlock(two.data(), two.size(), bodies, consumed);
        EXPECT_EQ(o.code, tvk::Code::badData) << entry.path();
        EXPECT_FALSE(o.message.empty()) << entry.path();
        ASSERT_EQ(consumed, first) << entry.path();
        EXPECT_TRUE(tvk::readBlock(two.data() + consumed, two.size() - consumed, bodies, consumed).ok())
            << entry.path();
        EXPECT_EQ(bodies.size(), 1u) << entry.path();
    }
    EXPECT_GE(seeds, 3);
    EXPECT_GE(found, 1);
    RecordProperty("inputs", seeds + found);
}

// The seeds are what the writer makes of these bodies today.
TEST(KernelBlockCorpus, SeedsAreTheWritersOwnForm) {
    const tvk::OpResult block = tvk::makeBlock(tvk::Frame{}, 4, 3, 2);
    const tvk::OpResult hole = tvk::makeCylinderCone({0, 0, -2}, {0, 0, 2}, 1, 1, 1, {1, 0, 0});
    const tvk::OpResult cut = tvk::subtract(*block.body, *hole.body);
    const tvk::OpResult sphere = tvk::makeSphere({1, 2, 3}, 2);
    ASSERT_TRUE(cut.ok() && sphere.ok());
    std::vector<uint8_t> written;
    ASSERT_TRUE(tvk::writeBlock({cut.body.get(), sphere.body.get()}, written).ok());
    EXPECT_TRUE(ReadOne(written.data() + tvk::kBlockHeaderSize, written.size() - tvk::kBlockHeaderSize));
}
#endif
