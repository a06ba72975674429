// The sound entity's record in documents (see sound.h): version 1 holds the
// file name and folder (255 bytes each), the volume and directory numbers,
// the file's two location values, the kept byte and value, then the picture
// as a raw BMP file image when there is one, and a 32-bit 0.
#include "modeling/base/fio.h"
#include "modeling/base/fio_state.h"
#include "modeling/cad_entities/sounds/sound.h"

namespace {

constexpr int16_t kRecordVersion = 1;
constexpr std::size_t kFileHeader = 14;

uint32_t LittleLong(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

int SoundClass::WriteData(FILE* stream, signed char mode, int /*generation*/) {
    if (stream == nullptr)
        return 0;
    const long start = FIO_BeginBlock(stream, mode);
    FIO_WriteShort(stream, mode, kRecordVersion);
    FIO_WriteBytes(stream, mode, spec_.name.data(), spec_.name.size());
    FIO_WriteBytes(stream, mode, spec_.folder.data(), spec_.folder.size());
    FIO_WriteShort(stream, mode, spec_.volume);
    FIO_WriteLong(stream, mode, spec_.directory);
    FIO_WriteShort(stream, mode, spec_.value16);
    FIO_WriteLong(stream, mode, spec_.value32);
    FIO_WriteChar(stream, mode, keptByte_);
    FIO_WriteLong(stream, mode, keptValue_);
    // The file header apart from the rest, as the reader takes them: in the
    // binary encodings the bytes follow each other all the same.
    if (picture_ && picture_->size() > kFileHeader) {
        FIO_WriteRaw(stream, mode, picture_->data(), kFileHeader);
        FIO_WriteRaw(stream, mode, picture_->data() + kFileHeader, picture_->size() - kFileHeader);
    }
    FIO_WriteLong(stream, mode, 0);
    FIO_EndBlock(stream, mode, start);
    return FIO_Failed(stream) ? 0 : ENT_READ_OK;
}

int SoundClass::ReadData(FILE* stream, signed char mode) {
    if (mode == FIO_MODE_PLAIN)
        return ENT_READ_DECLINED;
    if (stream == nullptr)
        return ENT_READ_FAILED;
    FIO_BlockHead head;
    if (!FIO_ReadBlockHead(stream, mode, &head))
        return ENT_READ_FAILED;
    if (head.version != kRecordVersion)
        return ENT_READ_DECLINED;
    const long end = FIO_BlockEnd(stream, head);

    // Read into locals so that a refused record leaves the entity as it was.
    SoundFileSpec spec;
    FIO_ReadBytes(stream, mode, spec.name.data(), spec.name.size());
    spec.name.back() = 0;  // a full field from a file carries no terminator of its own
    FIO_ReadBytes(stream, mode, spec.folder.data(), spec.folder.size());
    spec.folder.back() = 0;
    spec.volume = FIO_ReadShort(stream, mode);
    spec.directory = FIO_ReadLong(stream, mode);
    spec.value16 = FIO_ReadShort(stream, mode);
    spec.value32 = FIO_ReadLong(stream, mode);
    const uint8_t keptByte = FIO_ReadChar(stream, mode);
    const int32_t keptValue = FIO_ReadLong(stream, mode);
    if (FIO_Failed(stream))
        return ENT_READ_FAILED;

    // The picture: a BMP file image when the next bytes begin with "BM". Its
    // total size is checked against what the record holds before it sizes a
    // buffer.
    std::shared_ptr<const std::vector<uint8_t>> picture;
    const long here = std::ftell(stream);
    uint8_t fileHeader[kFileHeader] = {};
    const bool peeked = here >= 0 && end >= 0 && end - here >= static_cast<long>(kFileHeader) &&
                        FIO_ReadRaw(stream, mode, fileHeader, kFileHeader) == static_cast<long>(kFileHeader);
    if (peeked && fileHeader[0] == 'B' && fileHeader[1] == 'M') {
        const uint32_t total = LittleLong(&fileHeader[2]);
        if (total < kFileHeader || static_cast<long long>(total) > end - here)
            return ENT_READ_DECLINED;
        std::vector<uint8_t> bytes(total);
        std::copy(fileHeader, fileHeader + kFileHeader, bytes.begin());
        const std::size_t rest = total - kFileHeader;
        if (rest > 0 &&
            FIO_ReadRaw(stream, mode, bytes.data() + kFileHeader, rest) != static_cast<long>(rest))
            return ENT_READ_FAILED;
        if (!sound_IsPicture(bytes))
            return ENT_READ_DECLINED;
        picture = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    } else if (here >= 0) {
        // No picture: reading goes on from the same place. The look ahead may
        // have failed on what follows (the closing value of a text record);
        // the stream had not failed before it.
        FIO_ClearError(stream);
        if (FIO_Seek(stream, here) != 0)
            return ENT_READ_FAILED;
    }
    FIO_ReadLong(stream, mode);
    if (FIO_Failed(stream))
        return ENT_READ_FAILED;
    // Bytes the block holds beyond the fields are stepped over, so that the
    // next record is read from its own start.
    if (head.length > 0 && !FIO_SkipBlockFrom(stream, mode, head.start, head.level))
        return ENT_READ_FAILED;
    spec_ = spec;
    keptByte_ = keptByte;
    keptValue_ = keptValue;
    picture_ = std::move(picture);
    return ENT_READ_OK;
}
