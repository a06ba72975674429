// The program's own format on the system clipboard: "application/x-torvex-entities".
//
// A payload is a small header followed by a binary native document of the
// copied entities:
//   bytes 0-7   "TVXCLIP1"
//   bytes 8-11  the publishing process's id (big-endian, 32 bits)
//   bytes 12-15 the copy's serial within that process (big-endian, 32 bits)
//   bytes 16-   the document, exactly as a binary native file holds it.
// The payload is outside input: it is read through the native reader, with
// all its checks, into a scratch model, and only a complete read is used.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class EntListClass;
class LayerClass;

inline constexpr const char* CLIP_MIME_TYPE = "application/x-torvex-entities";

struct ClipPayloadOrigin {
    uint32_t process = 0;
    uint32_t serial = 0;
};

// The payload of the list's entities (written with the layer table, for the
// layer records the document carries). False when writing failed.
bool clip_EncodePayload(const EntListClass& list, LayerClass* layers, const ClipPayloadOrigin& origin,
                        std::vector<unsigned char>* out);
// The header of a payload; false when the bytes are not one.
bool clip_PayloadOrigin(const std::vector<unsigned char>& bytes, ClipPayloadOrigin* origin);
// Reads the payload's entities into out (an owning list, emptied first).
// False with the reader's message in error when the payload is damaged;
// out then holds nothing.
bool clip_DecodePayload(const std::vector<unsigned char>& bytes, EntListClass* out, std::string* error);
