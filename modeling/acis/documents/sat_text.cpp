// The program's SAT translator and the restore of one body (see sat_text.h).
#include "modeling/acis/documents/sat_text.h"

#include <cctype>
#include <string>

#include "modeling/acis/documents/restored.h"
#include "modeling/acis/session/session.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "platform/kernel/io/file_info.h"
#include "platform/kernel/io/sat_read.h"
#include "platform/kernel/io/sat_write.h"

namespace {

// The rest of an open file from its position.
bool ReadRest(FILE* file, std::string* text) {
    text->clear();
    char buffer[1 << 16];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text->append(buffer, n);
    // fread gives 0 both at the end and on an error, so only ferror tells a whole text from one
    // cut short.
    return std::ferror(file) == 0;
}

bool ReadWholeFile(const char* path, std::string* text) {
    FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (file == nullptr)
        return false;
    const bool read = ReadRest(file, text);
    std::fclose(file);
    return read;
}

}  // namespace

tvk::Outcome SatTextTranslator::Write(FILE* file, const std::vector<const tvk::Body*>& bodies) {
    if (file == nullptr)
        return tvk::Outcome::failure(tvk::Code::invalidArgument, "SAT: no file to write");
    const tvk::FileInfo& info = tvk::fileInfo();
    int major = info.version.major, minor = info.version.minor;
    // Version 0.0 in the file information counts as none set, and the kernel save version stands
    // in for it.
    if (major == 0 && minor == 0) {
        int32_t m = 0, n = 0;
        GEI_GetKernelSaveVersion(&m, &n);
        major = m;
        minor = n;
    }
    // The minor number belongs to the major it came with, so a major outside the range replaces
    // both: the newest major with minor 0.
    if (major < tvk::kSatOldestMajor || major > tvk::kSatNewestMajor) {
        major = tvk::kSatNewestMajor;
        minor = 0;
    }
    std::string text;
    const tvk::Outcome made = tvk::writeSat(bodies, info, major, minor, text);
    if (!made.ok())
        return made;
    // The flush brings an error in buffered output to light here, where it can still be answered
    // as a failure.
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fflush(file) != 0)
        return tvk::Outcome::failure(tvk::Code::failed, "SAT: the text could not be written to the file");
    return tvk::Outcome::success();
}

bool SatTextTranslator::Read(FILE* file, std::vector<tvk::BodyPtr>* bodies, double* units,
                             tvk::Outcome* outcome) {
    if (file == nullptr || bodies == nullptr)
        return false;
    const long start = std::ftell(file);
    std::string text;
    if (start < 0 || !ReadRest(file, &text)) {
        // An unreadable file answers true with a failed outcome, because false would tell the
        // caller that the file had simply ended.
        if (outcome != nullptr)
            *outcome = tvk::Outcome::failure(tvk::Code::badData, "SAT: the file could not be read");
        return true;
    }
    // Blanks are skipped first, so that line ends after the last block count as the end of the
    // file and not as another block to parse.
    size_t blank = 0;
    while (blank < text.size() && std::isspace(static_cast<unsigned char>(text[blank])))
        ++blank;
    if (blank == text.size())
        return false;
    std::vector<std::string> notes;
    double read = 25.4;
    size_t consumed = 0;
    const tvk::Outcome o =
        tvk::readSat(text.data() + blank, text.size() - blank, *bodies, read, notes, &consumed);
    if (outcome != nullptr)
        *outcome = o;
    if (!o.ok()) {
        // After a failed block the position goes to the end of the file, so a caller that loops
        // until false stops at the next call instead of meeting the same block again.
        std::fseek(file, 0, SEEK_END);
        return true;
    }
    if (units != nullptr)
        *units = read;
    // The whole rest of the file was read, so the position is set back to just after this block:
    // with start 100, 2 blanks and 500 bytes consumed it becomes 602. consumed counts from the
    // first byte after the blanks.
    std::fseek(file, start + static_cast<long>(blank + consumed), SEEK_SET);
    return true;
}

int16_t GEI_RestoreSatText(const char* text, size_t size, double* units, EntData** solid, EntData** surface,
                           EntData** curve, std::string* reason) {
    EntData** outs[] = {solid, surface, curve};
    // Cleared before anything can fail, so each return of 0 below leaves the outputs null.
    for (EntData** out : outs)
        if (out != nullptr)
            *out = nullptr;
    std::vector<tvk::BodyPtr> bodies;
    std::vector<std::string> notes;
    double read = 25.4;
    const tvk::Outcome outcome = tvk::readSat(text, size, bodies, read, notes);
    if (!outcome.ok() || bodies.size() != 1) {
        if (reason != nullptr)
            *reason = !outcome.ok() ? outcome.message : std::to_string(bodies.size()) + " bodies";
        return 0;
    }
    AcisEntityKind kind = AcisEntityKind::solid;
    EntData* entity = GEI_EntityOfWholeBody(bodies.front(), &kind);
    if (entity == nullptr) {
        if (reason != nullptr)
            *reason = "a body of points only";
        return 0;
    }
    EntData** out = kind == AcisEntityKind::solid ? solid : kind == AcisEntityKind::surface ? surface : curve;
    // A null output means the caller does not take that kind of entity; it is deleted here because
    // nobody else would own it.
    if (out == nullptr) {
        delete entity;
        return 0;
    }
    *out = entity;
    if (units != nullptr)
        *units = read;
    return 1;
}

int16_t ACIS_ReadSatFile(const char* path, EntData** solid, EntData** surface, EntData** curve) {
    std::string text;
    if (!ReadWholeFile(path, &text)) {
        // The restore that otherwise clears the outputs is not reached on this path.
        for (EntData** out : {solid, surface, curve})
            if (out != nullptr)
                *out = nullptr;
        return 0;
    }
    return GEI_RestoreSatText(text.data(), text.size(), nullptr, solid, surface, curve);
}
