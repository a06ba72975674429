// The native kernel block: bodies written to and read from plain byte buffers.
//
// A block holds one or more bodies, each as OpenCASCADE's binary shape form followed
// by its id table and attributes. The block starts with a tag, a format version, the
// length of what follows and a checksum of it, so a reader can step over a block it
// does not know and refuses a damaged one before the shape reader sees it. All
// numbers are big-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/kernel/body.h"
#include "platform/kernel/core.h"

namespace tvk {

inline constexpr uint16_t kBlockVersion = 1;
// Tag, version, payload length and checksum.
inline constexpr size_t kBlockHeaderSize = 4 + 2 + 4 + 8;

// Appends one block holding `bodies` (null entries are written as empty bodies).
Outcome writeBlock(const std::vector<const Body*>& bodies, std::vector<uint8_t>& out);

// Reads one block from the start of `data`. On success `bodies` holds its bodies with
// the ids and attributes they were written with (the caller then adopts the ids, see
// adoptReadIds). `consumed` is set to the block's whole length whenever the header
// could be read, also for a block of an unknown version (Code::badData), so that the
// caller can step over it; 0 otherwise. Nothing is read past `size`.
Outcome readBlock(const uint8_t* data, size_t size, std::vector<BodyPtr>& bodies, size_t& consumed);

}  // namespace tvk
