// The native kernel block: bodies written to and read from plain byte buffers.
//
// A block holds the file information of its writer (product id, units, save version:
// file_info.h) and one or more bodies, each as OpenCASCADE's binary shape form followed
// by its id table and attributes. The block starts with a tag, a format version, the
// length of what follows and a checksum of it, so a reader can step over a block it
// does not know and refuses a damaged one before the shape reader sees it. All
// numbers are big-endian. Versions 1 and 2 sum the payload byte by byte (FNV-1a),
// version 3 word by word in four lanes; the layout is the same, and every version is
// still read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/core.h"
#include "platform/kernel/io/file_info.h"

namespace tvk {

// Version 1 blocks carry no file information; they are still read.
inline constexpr uint16_t kBlockVersion = 3;
// Tag, version, payload length and checksum.
inline constexpr size_t kBlockHeaderSize = 4 + 2 + 4 + 8;

// Appends one block holding the session's current file information and `bodies` (null
// entries are written as empty bodies). A body that readBlock would refuse (its shape's
// form fails the walk of io_shapecheck.h, or an edge or face fails its check) is not
// written: nothing is appended and the outcome (Code::invalidResult) says why. A body
// whose shape was read by readBlock (with any ids and attributes) is written with the
// shape's bytes as they were read, so a block read and written again is the same.
Outcome writeBlock(const std::vector<const Body*>& bodies, std::vector<uint8_t>& out);

// Reads one block from the start of `data`. On success `bodies` holds its bodies with
// the ids and attributes they were written with (the caller then adopts the ids, see
// adoptReadIds). `consumed` is set to the block's whole length whenever the header
// could be read, also for a block of an unknown version (Code::badData), so that the
// caller can step over it; 0 otherwise. Nothing is read past `size`. When `info` is
// given it receives the file information the block was written with (the defaults for
// a version 1 block, which has none). Blocks come from other people's documents: each
// shape's bytes are walked with bounds checks before OpenCASCADE reads them
// (io_shapecheck.h), and its edges and faces are checked (BRepCheck) before its
// topology is indexed; a block that fails either is refused (Code::badData, with what
// is wrong), and `consumed` still lets the caller step over it to the next block.
Outcome readBlock(const uint8_t* data, size_t size, std::vector<BodyPtr>& bodies, size_t& consumed,
                  FileInfo* info = nullptr);

}  // namespace tvk
