// The pen-style section of the native document (see penstyle_document.h).
#include "modeling/drafting/penstyles/penstyle_document.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/drafting/penstyles/penstyle_list.h"

namespace {

constexpr int16_t kVersion = 1;
constexpr int kNameBytes = PENSTYLE_NAME_CHARS + 1;
// The fewest bytes a record block of the binary encoding takes.
constexpr int32_t kRecordBytes = 4 + 2 + kNameBytes + 3 + 4 + 1 + 4 + 1 + 1 + 4 + 4;

void WriteRecord(FILE* f, signed char mode, const PenStyle& s) {
    const long start = FIO_BeginBlock(f, mode);
    FIO_WriteShort(f, mode, kVersion);
    char name[kNameBytes] = {};
    std::memcpy(name, s.name.data(), std::min<std::size_t>(s.name.size(), PENSTYLE_NAME_CHARS));
    FIO_WriteBytes(f, mode, name, kNameBytes);
    s.color.Write(f, mode);
    FIO_WriteFloat(f, mode, s.weight);
    FIO_WriteChar(f, mode, s.pattern);
    FIO_WriteFloat(f, mode, s.scale);
    FIO_WriteChar(f, mode, s.arrowStart);
    FIO_WriteChar(f, mode, s.arrowEnd);
    FIO_WriteFloat(f, mode, s.arrowLength);
    FIO_WriteFloat(f, mode, s.arrowWidth);
    FIO_EndBlock(f, mode, start);
}

// One record; null for a record of another version or without a name
// (stepped over). False when the stream failed.
bool ReadRecord(FILE* f, signed char mode, std::unique_ptr<PenStyle>* out) {
    FIO_BlockHead head;
    if (!FIO_ReadBlockHead(f, mode, &head))
        return false;
    if (head.version != kVersion)
        return FIO_SkipBlockFrom(f, mode, head.start, head.level);
    auto s = std::make_unique<PenStyle>();
    char name[kNameBytes] = {};
    FIO_ReadBytes(f, mode, name, kNameBytes);
    name[kNameBytes - 1] = '\0';
    s->name = name;
    s->color.Read(f, mode);
    s->weight = LineFont::BoundedWeight(FIO_ReadFloat(f, mode));
    s->pattern = FIO_ReadChar(f, mode);
    s->scale = FIO_ReadFloat(f, mode);
    s->arrowStart = FIO_ReadChar(f, mode);
    s->arrowEnd = FIO_ReadChar(f, mode);
    s->arrowLength = FIO_ReadFloat(f, mode);
    s->arrowWidth = FIO_ReadFloat(f, mode);
    if (FIO_Failed(f) || !FIO_SkipBlockFrom(f, mode, head.start, head.level))
        return false;
    // A value that is not a number would make the style unequal to itself,
    // so that every open of the document merged it in once more.
    if (!std::isfinite(s->scale))
        s->scale = 1.0f;
    if (!std::isfinite(s->arrowLength))
        s->arrowLength = 0;
    if (!std::isfinite(s->arrowWidth))
        s->arrowWidth = 0;
    // Weights of older documents: small positive widths are drawn widths.
    if (s->weight > 0 && s->weight <= 0.02f)
        s->weight = -s->weight;
    if (!s->name.empty())
        *out = std::move(s);
    return true;
}

}  // namespace

bool penstyle_WriteDocument(FILE* stream, signed char mode, const PenStyleList& list) {
    const long start = FIO_BeginBlock(stream, mode);
    FIO_WriteShort(stream, mode, kVersion);
    const int users = list.UserCount();
    FIO_WriteLong(stream, mode, users);
    for (int i = 1; i <= users; ++i)
        WriteRecord(stream, mode, *list.Get(list.BuiltInCount() + i));
    FIO_EndBlock(stream, mode, start);
    return !FIO_Failed(stream);
}

bool penstyle_ReadDocument(FILE* stream, signed char mode, EntListClass* entities, PenStyleList* list) {
    FIO_BlockHead head;
    if (!FIO_ReadBlockHead(stream, mode, &head))
        return false;
    if (head.version != kVersion) {
        FIO_SkipBlockFrom(stream, mode, head.start, head.level);
        return false;
    }
    const int32_t n = FIO_ReadLong(stream, mode);
    const bool binary = mode == FIO_MODE_BINARY_DOC;
    if (FIO_Failed(stream) || n < 0 || (binary && n > head.length / kRecordBytes) || n > head.length) {
        FIO_SkipBlockFrom(stream, mode, head.start, head.level);
        return false;
    }
    std::vector<std::unique_ptr<PenStyle>> records(n);
    for (int32_t i = 0; i < n; ++i)
        if (!ReadRecord(stream, mode, &records[i]))
            return false;
    if (!FIO_SkipBlockFrom(stream, mode, head.start, head.level) || list == nullptr)
        return false;
    // Stored record i -> its 1-based index in the list; 0 for a dropped record.
    std::vector<int> renumber(n, 0);
    for (int32_t i = 0; i < n; ++i)
        if (records[i])
            renumber[i] = list->MergeStyle(std::move(records[i])) + 1;
    const int builtIn = list->BuiltInCount();
    for (EntListElement* e = EntListClass::GetHead(entities); e != nullptr; e = EntListClass::Next(e)) {
        EntData* entity = e->GetEntity();
        const int s = entity->Pen().GetPenStyle();
        if (s <= builtIn)
            continue;
        const int position = s - builtIn - 1;
        const int index = position < n ? renumber[position] : 0;
        if (index > 0 && index <= 255)
            penstyle_ApplyTo(entity->Pen(), *list->Get(index), index);
        else
            entity->Pen().SetPenStyleIndex(0);
    }
    return true;
}
