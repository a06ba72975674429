// Kernel blocks in document streams (see block_io.h).
#include "modeling/acis/documents/block_io.h"

#include <cstring>

#include "modeling/acis/documents/collect.h"
#include "modeling/acis/session/internal.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/acis/session/session.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "platform/kernel/io/io.h"

namespace {

// Four single characters without a closing null, so sizeof gives the 4 bytes that are compared
// with the start of a header.
constexpr char kBlockTag[4] = {'T', 'V', 'K', 'B'};
// Where the payload length stands in the block header (after tag and version).
constexpr size_t kLengthAt = 6;
constexpr uint32_t kTextForeignKernelData = 5609;

// The most significant byte comes first: 00 00 01 02 gives 258. Each byte is widened before its
// shift, as a plain byte would be promoted to a signed int and a high one shifted by 24 would not
// fit it.
uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

bool IsText(signed char mode) {
    return mode == FIO_MODE_TEXT_DOC || mode == FIO_MODE_TEXT;
}

// Moves to the limit after a block that could not be read where it stands; the
// stream's fault from reading into what is not the block is not the document's.
AcisBlockRead StepTo(FILE* file, long limit) {
    FIO_ClearError(file);
    // Only a failed seek marks the stream as failed. After a good one the caller can go on reading
    // at the limit.
    if (FIO_Seek(file, limit) != 0) {
        FIO_MarkFailed(file, FIO_ERR_TRUNCATED, "kernel data: the end of its record cannot be reached");
        return AcisBlockRead::foreign;
    }
    return AcisBlockRead::steppedOver;
}

}  // namespace

tvk::Outcome acis_MakeBlock(const std::vector<const tvk::Body*>& bodies, std::vector<uint8_t>* block) {
    // The file information is set before the block is written, because the block is made with it.
    GEI_SetSaveFileInfo();
    block->clear();
    return tvk::writeBlock(bodies, *block);
}

bool acis_WriteBlock(FILE* file, signed char mode, const std::vector<uint8_t>& block) {
    // A shorter block would make the unsigned subtraction for the payload size wrap round to a
    // huge number.
    if (block.size() < tvk::kBlockHeaderSize)
        return false;
    // Header and payload go out as separate runs because acis_ReadBlock reads them that way: it
    // needs the length from the header before it can ask for the payload.
    FIO_WriteRaw(file, mode, block.data(), tvk::kBlockHeaderSize);
    FIO_WriteRaw(file, mode, block.data() + tvk::kBlockHeaderSize, block.size() - tvk::kBlockHeaderSize);
    return !FIO_Failed(file);
}

AcisBlockRead acis_ReadBlock(FILE* file, signed char mode, long limit, std::vector<uint8_t>* bytes,
                             std::string* why) {
    bytes->assign(tvk::kBlockHeaderSize, 0);
    const long read = FIO_ReadRaw(file, mode, bytes->data(), tvk::kBlockHeaderSize);
    // The tag is compared last, once the whole header is known to have arrived. A mismatch is
    // foreign even when a limit is given, and the stream is not moved to that limit.
    if (FIO_Failed(file) || read != static_cast<long>(tvk::kBlockHeaderSize) ||
        std::memcmp(bytes->data(), kBlockTag, sizeof kBlockTag) != 0) {
        *why = "the kernel data is not in this program's form";
        return AcisBlockRead::foreign;
    }
    // This length comes from the file, so it is checked against the record and the file before any
    // memory is sized by it.
    const uint32_t length = BigEndian32(bytes->data() + kLengthAt);
    const long payloadAt = std::ftell(file);
    // The least room the payload takes in the file: its bytes, or two digits a byte.
    const long long room = IsText(mode) ? 2LL * length : static_cast<long long>(length);
    // A negative limit skips the record test, but the file test still applies. For a payload of
    // 100 bytes at offset 500, binary needs a limit of at least 600 and text one of at least 700.
    const bool fitsRecord = limit < 0 || (payloadAt >= 0 && payloadAt + room <= limit);
    if (!fitsRecord || !FIO_FitsInFile(file, payloadAt, room)) {
        *why = "the kernel data runs past the end of its record";
        if (limit >= 0)
            return StepTo(file, limit);
        FIO_MarkFailed(file, FIO_ERR_TRUNCATED, "kernel data: a block runs past the end of the file");
        return AcisBlockRead::foreign;
    }
    // The resize keeps the header already read and puts the payload behind it, the same layout
    // acis_WriteBlock takes.
    bytes->resize(tvk::kBlockHeaderSize + length);
    FIO_ReadRaw(file, mode, bytes->data() + tvk::kBlockHeaderSize, length);
    // Damage inside the payload costs only this block when the limit is known, as reading resumes
    // there; without a limit there is no place to resume.
    if (FIO_Failed(file)) {
        *why = "the kernel data is damaged";
        if (limit >= 0)
            return StepTo(file, limit);
        return AcisBlockRead::foreign;
    }
    return AcisBlockRead::read;
}

void acis_AdoptReadBody(EntData* entity, tvk::BodyPtr body) {
    if (entity == nullptr || !body || !GEI_CarriesBody(entity))
        return;
    if (entity->Category() == 1) {
        // The counts are taken before the body is moved into the kernel object, since the pointer
        // is empty after that. A single edge with any face stays a body.
        const bool oneEdge = body->edgeCount() == 1 && body->faceCount() == 0;
        GEI_SetBody(entity, oneEdge ? KernelObject::OfEdge(std::move(body), 0)
                                    : KernelObject::OfBody(std::move(body)));
        // No new id may ever equal one of the curve's.
        GEI_SyncIdCounter(entity);
        return;
    }
    // Repeated ids are made unique before missing ones are numbered. Both calls get the address of
    // the body pointer, so they come before it is moved into the entity.
    GEI_UniquifyIds(&body);
    GEI_AssignIds(&body, false);
    GEI_SetBody(entity, KernelObject::OfBody(std::move(body)));
    GEI_SyncIdCounter(entity);
    acis_NoteIdCounter();
}

std::string acis_ForeignKernelDataText() {
    return acis_Text(kTextForeignKernelData,
                     "The document holds kernel data in a form this program does not read.");
}
