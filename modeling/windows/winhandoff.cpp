// The framing of hand-off messages (see winhandoff.h).
#include "modeling/windows/winhandoff.h"

#include <cstring>

namespace {

// Big-endian: the high byte goes out first, so 20 becomes the bytes 00 14 whatever the machine's
// own byte order.
void PutU16(std::string* out, uint16_t v) {
    out->push_back(static_cast<char>(v >> 8));
    out->push_back(static_cast<char>(v & 0xFF));
}

void PutU32(std::string* out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out->push_back(static_cast<char>((v >> shift) & 0xFF));
}

// The cast to uint8_t keeps bytes of 0x80 and above from being sign-extended into the result. The
// bytes 02 06 give 518. There is no range check here, so the caller must have made sure that at +
// bytes lies within data.
uint32_t GetBE(const std::string& data, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | static_cast<uint8_t>(data[at + static_cast<size_t>(i)]);
    return v;
}

}  // namespace

std::string handoff_Encode(const std::vector<WinHandOff>& records) {
    std::string out(HANDOFF_MAGIC, sizeof HANDOFF_MAGIC);
    PutU16(&out, HANDOFF_VERSION);
    PutU16(&out, static_cast<uint16_t>(records.size()));
    PutU32(&out, static_cast<uint32_t>(records.size() * sizeof(WinHandOff)));
    // The blocks go out as raw memory; the struct holds only char arrays, so it has no padding and
    // takes 261 + 257 = 518 bytes.
    for (const WinHandOff& r : records)
        out.append(reinterpret_cast<const char*>(&r), sizeof(WinHandOff));
    return out;
}

bool handoff_ReadHeader(const std::string& data, size_t* expected, std::string* reason) {
    // A short message leaves both outputs untouched. From here on, true means only that the header
    // could be judged: a refusal leaves *expected at 0 and fills *reason. Two records with length
    // 1036 give 1048.
    if (data.size() < HANDOFF_HEADER_SIZE)
        return false;
    *expected = 0;
    reason->clear();
    const uint32_t version = GetBE(data, 4, 2);
    const uint32_t count = GetBE(data, 6, 2);
    const uint32_t length = GetBE(data, 8, 4);
    if (std::memcmp(data.data(), HANDOFF_MAGIC, sizeof HANDOFF_MAGIC) != 0)
        *reason = "bad magic";
    else if (version != HANDOFF_VERSION)
        *reason = "unknown version " + std::to_string(version);
    else if (count > HANDOFF_MAX_RECORDS)
        *reason = "more than 20 files";
    else if (length != count * sizeof(WinHandOff))
        *reason = "short record: the length does not match " + std::to_string(count) + " records";
    else
        *expected = HANDOFF_HEADER_SIZE + length;
    return true;
}
