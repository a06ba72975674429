// The calculation entity (see calculation.h): its record, undo records,
// drawing and the catalogue's insert and change entry points.
#include "modeling/cad_entities/calculations/calculation.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

// Written into each new record. ReadData doesn't compare against it but takes any version above 0,
// so the name and the expression must stay the first two texts of the block in later layouts too.
constexpr int16_t kRecordVersion = 1;

// The undo history keeps its copy of the texts as one pointer-free block:
// for each of the name, the expression and the entity name a presence byte,
// then the present texts each with its terminating zero.
void PutText(std::vector<unsigned char>* out, const std::optional<std::string>& text) {
    // The presence byte keeps an absent text apart from an empty one: absent gives the single byte
    // 0, empty gives 1 followed by the terminator.
    out->push_back(text ? 1 : 0);
    if (text) {
        out->insert(out->end(), text->begin(), text->end());
        out->push_back(0);
    }
}

// Reads back one text written by PutText and moves the caller's position past it, so successive
// calls walk the block. With name "A", no expression and label "B" the block is 1 'A' 0, 0, 1 'B'
// 0: seven bytes, taken in steps of three, one and three. False means the block ended too early.
bool TakeText(const unsigned char*& at, const unsigned char* end, std::optional<std::string>* text) {
    if (at >= end)
        return false;
    const unsigned char present = *at++;
    if (present == 0) {
        text->reset();
        return true;
    }
    // The search is bounded by the block's end, so a text without its terminator is refused
    // instead of being read beyond the block.
    const void* zero = std::memchr(at, 0, static_cast<size_t>(end - at));
    if (zero == nullptr)
        return false;
    const auto* stop = static_cast<const unsigned char*>(zero);
    text->emplace(reinterpret_cast<const char*>(at), static_cast<size_t>(stop - at));
    at = stop + 1;
    return true;
}

std::optional<std::string> EntityName(EntData* entity) {
    char buffer[256] = {};
    const char* name = entity->GetName(buffer, sizeof buffer);
    if (name == nullptr || name[0] == '\0')
        return std::nullopt;
    // The result must be a copy, since the name may lie in the local buffer, which is gone after
    // the return.
    return std::string(name);
}

// Packs name, expression and entity name in the order in which RestoreTexts takes them; the two
// must change together. The block is never empty on success: three absent texts still give three
// bytes.
bool CaptureTexts(EntData* entity, std::vector<unsigned char>* out) {
    CalculationClass* calc = calculation_Of(entity);
    if (calc == nullptr || out == nullptr)
        return false;
    out->clear();
    PutText(out, calc->Name());
    PutText(out, calc->Expression());
    PutText(out, EntityName(calc));
    return true;
}

void RestoreTexts(EntData* entity, void* block, int32_t size) {
    CalculationClass* calc = calculation_Of(entity);
    if (calc == nullptr || block == nullptr || size <= 0)
        return;
    const auto* at = static_cast<const unsigned char*>(block);
    const unsigned char* end = at + size;
    std::optional<std::string> name, expression, label;
    // All three texts are unpacked before the entity is touched, so a short or damaged block
    // changes nothing.
    if (!TakeText(at, end, &name) || !TakeText(at, end, &expression) || !TakeText(at, end, &label))
        return;
    calc->SetTexts(std::move(name), std::move(expression));
    // An absent label is restored as an empty name, the counterpart of EntityName, which reports
    // an empty name as absent.
    calc->SetName(label ? label->c_str() : "");
}

void WriteText(FILE* stream, signed char mode, const std::optional<std::string>& text) {
    if (!text) {
        FIO_WriteLong(stream, mode, 0);
        return;
    }
    // The length counts the terminator: "abc" is stored as 4 and an empty text as 1, which leaves
    // 0 free to mean an absent text.
    FIO_WriteLong(stream, mode, static_cast<int32_t>(text->size() + 1));
    FIO_WriteBytes(stream, mode, text->c_str(), text->size() + 1);
}

// A stored text: its length, then (when not 0) that many bytes, which must lie
// inside the block. An absent text (length 0) leaves `text` alone.
enum class TextRead { Ok, Refused, Failed };
TextRead ReadText(FILE* stream, signed char mode, long end, std::optional<std::string>* text) {
    const int32_t length = FIO_ReadLong(stream, mode);
    if (FIO_Failed(stream))
        return TextRead::Failed;
    if (length == 0)
        return TextRead::Ok;
    const long here = std::ftell(stream);
    // Checked before the buffer is allocated, so a damaged length can't ask for a huge block. With
    // the position at 100, a length of 20 and the end at 110, 120 > 110 refuses the text. A
    // negative end means no known bound, and then just the limit applies.
    if (length < 0 || length > CALCULATION_TEXT_LIMIT || here < 0 || (end >= 0 && here + length > end))
        return TextRead::Refused;
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    if (FIO_ReadBytes(stream, mode, buffer.data(), static_cast<size_t>(length)) < 0 || FIO_Failed(stream))
        return TextRead::Failed;
    // The text stops at its first zero byte, which drops the stored terminator: length 4 for "abc"
    // gives three characters.
    text->emplace(buffer.data(), strnlen(buffer.data(), static_cast<size_t>(length)));
    return TextRead::Ok;
}

}  // namespace

CalculationClass* calculation_Of(EntData* entity) {
    return entity != nullptr && entity->Type() == ENT_CALCULATION ? dynamic_cast<CalculationClass*>(entity)
                                                                  : nullptr;
}

CalculationClass::CalculationClass() {
    SetType(ENT_CALCULATION);
    SetSubType(0);
}

// A null argument leaves its text absent, while an empty string is kept as a present, empty text.
// The single point at the origin is what Draw shows.
CalculationClass::CalculationClass(const char* name, const char* expression, const char* label)
    : CalculationClass() {
    if (name != nullptr)
        name_ = name;
    if (expression != nullptr)
        expression_ = expression;
    if (label != nullptr)
        SetName(label);
    SetPtsArray({Pt3D(0, 0, 0)});
}

int CalculationClass::WriteData(FILE* stream, signed char mode, int /*generation*/) {
    if (stream == nullptr)
        return 0;
    const long start = FIO_BeginBlock(stream, mode);
    FIO_WriteShort(stream, mode, kRecordVersion);
    WriteText(stream, mode, name_);
    WriteText(stream, mode, expression_);
    FIO_EndBlock(stream, mode, start);
    // Stream errors are looked at once, after the block is closed, so a failure in any of the
    // writes above makes the result 0.
    return FIO_Failed(stream) ? 0 : ENT_READ_OK;
}

int CalculationClass::ReadData(FILE* stream, signed char mode) {
    if (mode == FIO_MODE_PLAIN)
        return ENT_READ_DECLINED;
    if (stream == nullptr)
        return ENT_READ_FAILED;
    FIO_BlockHead head;
    if (!FIO_ReadBlockHead(stream, mode, &head))
        return ENT_READ_FAILED;
    const bool blocks = head.length > 0;
    // A record that cannot be read is stepped over as a whole, so that the
    // next record is read from its own start.
    const auto skip = [&](int result) {
        FIO_ClearError(stream);
        if (!blocks || !FIO_SkipBlockFrom(stream, mode, head.start, head.level))
            return ENT_READ_FAILED;
        return result;
    };
    // Without a block length there is nothing to step over, so the record is declined with the
    // stream left just behind the head.
    if (head.version <= 0)
        return blocks ? skip(ENT_READ_DECLINED) : ENT_READ_DECLINED;
    const long end = FIO_BlockEnd(stream, head);
    // Works on copies that start from the current texts: a failed read leaves the entity
    // unchanged, and a text stored as absent keeps its present value.
    std::optional<std::string> name = name_, expression = expression_;
    for (std::optional<std::string>* text : {&name, &expression}) {
        switch (ReadText(stream, mode, end, text)) {
            case TextRead::Ok:
                break;
            case TextRead::Refused:
                return skip(ENT_READ_DECLINED);
            case TextRead::Failed:
                return blocks ? skip(ENT_READ_FAILED) : ENT_READ_FAILED;
        }
    }
    // Moves to the block's end even after a good read, so data following the two texts is passed
    // over and the next record starts in the right place.
    if (blocks && !FIO_SkipBlockFrom(stream, mode, head.start, head.level))
        return ENT_READ_FAILED;
    name_ = std::move(name);
    expression_ = std::move(expression);
    return ENT_READ_OK;
}

int16_t CalculationClass::Undo(int action, int32_t value) {
    return undo_SaveEntityAction(this, action, value, "calculation", [&]() -> int16_t {
        std::vector<unsigned char> block;
        if (!CaptureTexts(this, &block))
            return 0;
        // Both callbacks go along with the block because they share its layout.
        UndoMiscCallbacks callbacks;
        callbacks.restore = RestoreTexts;
        callbacks.capture = CaptureTexts;
        return undo_SaveMiscData(this, block.data(), static_cast<int32_t>(block.size()), callbacks);
    });
}

void CalculationClass::Draw(int /*mode*/) {
    if (HasPoints())
        ent_Services().draw_Point3D(RefPts(0));
}

CalculationClass* calculation_FindByName(const char* name) {
    if (name == nullptr || ModelList == nullptr)
        return nullptr;
    for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next()) {
        CalculationClass* calc = calculation_Of(e->GetEntity());
        // The comparison is exact and case-sensitive. Deleted entities and those without a name
        // are passed over; among duplicates the first in list order is returned.
        if (calc != nullptr && calc->Flags().DeleteState() == 0 && calc->Name() && *calc->Name() == name)
            return calc;
    }
    return nullptr;
}

CalculationClass* calculation_Insert(const char* name, const char* expression, const char* label) {
    if (name == nullptr || expression == nullptr || label == nullptr || ModelList == nullptr)
        return nullptr;
    std::unique_ptr<CalculationClass> made(new (std::nothrow) CalculationClass(name, expression, label));
    if (!made)
        return nullptr;
    // A new entity lives on the current layer, never the root: one left on
    // the root is moved to a lost layer when the document is opened again.
    made->Flags().layer = ent_Services().CurrentLayer();
    // Until the append succeeds the unique_ptr owns the entity and frees it on failure; afterwards
    // release() gives up that ownership.
    if (!ModelList->Append(made.get()))
        return nullptr;
    CalculationClass* calc = made.release();
    UndoCommandScope command(IString_GetString(CALCULATION_TEXT_INSERT));
    calc->Undo(UNDO_REMOVE, 0);
    return calc;
}

int calculation_Change(const char* name, const char* expression, const char* label) {
    CalculationClass* calc = calculation_FindByName(name);
    if (calc == nullptr)
        return 0;
    UndoCommandScope command(IString_GetString(CALCULATION_TEXT_CHANGE));
    // Must come before the setters, because the capture reads the entity's current texts and would
    // otherwise record the new ones.
    calc->Undo(UNDO_MISC_DATA, 0);
    // A null expression clears the stored one, whereas a null label leaves the entity name as it
    // is. The calculation's own name is just the search key and isn't changed.
    calc->SetExpression(expression != nullptr ? std::optional<std::string>(expression) : std::nullopt);
    if (label != nullptr)
        calc->SetName(label);
    return 1;
}
