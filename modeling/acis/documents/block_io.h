// Kernel blocks in document streams, and bodies read back given to entities: the
// pieces the kernel data of entity records and of the document's kernel section
// share.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/core.h"

class EntData;

// Makes a block of the bodies with the program's file information for the
// generation being written (GEI_SetSaveFileInfo).
tvk::Outcome acis_MakeBlock(const std::vector<const tvk::Body*>& bodies, std::vector<uint8_t>* block);

// Writes a block at the stream's position: its header and its payload as two raw
// runs (hexadecimal lines in the text encoding). False when the stream failed.
bool acis_WriteBlock(FILE* file, signed char mode, const std::vector<uint8_t>& block);

// What reading a block from a stream came to.
enum class AcisBlockRead {
    read,         // the block's bytes are in hand, the stream just past them
    steppedOver,  // the block did not fit where it stands: the stream is at the limit
    foreign,      // not one of our blocks, or not to be stepped over: the stream failed
};

// Reads one block's bytes (header and payload) at the stream's position. `limit`
// is the offset where the enclosing record or section ends, or -1 when unknown.
// A payload longer than what is left before the limit (or in the file) is not
// read; without a limit such a block cannot be stepped over and counts as
// foreign. `why` says what was wrong.
AcisBlockRead acis_ReadBlock(FILE* file, signed char mode, long limit, std::vector<uint8_t>* bytes,
                             std::string* why);

// Gives a body read from a document to an entity that carries one. A curve keeps
// the ids it was saved with and takes a wire of one edge as that edge; any other
// entity has repeated ids made unique and missing ones numbered (no
// renumbering). The id counter is then raised above the entity's ids.
void acis_AdoptReadBody(EntData* entity, tvk::BodyPtr body);

// The message that refuses a document whose kernel data is in a form this
// program does not read.
std::string acis_ForeignKernelDataText();
