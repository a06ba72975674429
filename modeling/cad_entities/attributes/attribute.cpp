// The attribute entity (see attribute.h): its field set, comparison, values
// in the document unit, cell texts, undo snapshots and copies.
#include "modeling/cad_entities/attributes/attribute.h"

#include <strings.h>
#include <cinttypes>
#include <cmath>
#include <cstring>
#include <new>

#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/undo/hook/undo.h"

namespace {

// The size counts a terminator, as for a character buffer: with size 4, "abc" stays whole and
// "abcd" becomes "abc".
std::string Cut(const std::string& s, int size) {
    return s.size() < static_cast<std::size_t>(size) ? s : s.substr(0, static_cast<std::size_t>(size - 1));
}

// Equal lengths are required first, so "Bolt" matches "BOLT" but not "bolts".
bool SameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// Undo snapshots as flat bytes: the block is copied by the history as it
// stands, so it holds no pointers.
void PutBytes(std::vector<unsigned char>* out, const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    out->insert(out->end(), b, b + n);
}
// A 32-bit length and then the characters without a terminator, so "M8" takes 6 bytes and an empty
// string takes 4.
void PutString(std::vector<unsigned char>* out, const std::string& s) {
    const uint32_t n = static_cast<uint32_t>(s.size());
    PutBytes(out, &n, sizeof n);
    PutBytes(out, s.data(), s.size());
}
// The numbers go in as they lie in memory, with no tags between them. Decode must therefore read
// the same members in the same order and with the same types; a member added here has to be added
// there too.
std::vector<unsigned char> Encode(const AttributeClass::Snapshot& s) {
    std::vector<unsigned char> out;
    PutString(&out, s.title);
    PutBytes(&out, &s.fieldLimit, sizeof s.fieldLimit);
    PutBytes(&out, &s.fieldCount, sizeof s.fieldCount);
    const uint32_t n = static_cast<uint32_t>(s.fields.size());
    PutBytes(&out, &n, sizeof n);
    for (const AttributeField& f : s.fields) {
        PutString(&out, f.name);
        PutBytes(&out, &f.kind, sizeof f.kind);
        PutBytes(&out, &f.value, sizeof f.value);
        PutString(&out, f.text);
    }
    return out;
}
// Reads forward through a block without passing its end. A failure is sticky: once ok is false,
// later reads leave their destination untouched, so a caller can make a run of reads and test ok
// once.
struct Reader {
    const unsigned char* p;
    const unsigned char* end;
    bool ok = true;
    void Get(void* dst, std::size_t n) {
        if (!ok || static_cast<std::size_t>(end - p) < n) {
            ok = false;
            return;
        }
        std::memcpy(dst, p, n);
        p += n;
    }
    std::string GetString() {
        uint32_t n = 0;
        Get(&n, sizeof n);
        // The length comes from the block itself, so it is checked against the bytes left before a
        // string is built from it.
        if (!ok || static_cast<std::size_t>(end - p) < n) {
            ok = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(p), n);
        p += n;
        return s;
    }
};
bool Decode(const void* block, int32_t size, AttributeClass::Snapshot* s) {
    Reader r{static_cast<const unsigned char*>(block), static_cast<const unsigned char*>(block) + size};
    s->title = r.GetString();
    r.Get(&s->fieldLimit, sizeof s->fieldLimit);
    r.Get(&s->fieldCount, sizeof s->fieldCount);
    uint32_t n = 0;
    r.Get(&n, sizeof n);
    // Testing ok on each pass ends the loop at the first short read, however large n is. The field
    // being read at that moment is still appended, so the snapshot is usable only when the answer
    // is true.
    for (uint32_t i = 0; r.ok && i < n; ++i) {
        AttributeField f;
        f.name = r.GetString();
        r.Get(&f.kind, sizeof f.kind);
        r.Get(&f.value, sizeof f.value);
        f.text = r.GetString();
        s->fields.push_back(std::move(f));
    }
    return r.ok;
}
// Decoding goes into a local snapshot first, so a block that cannot be read in full leaves the
// entity's fields as they were.
void RestoreFields(EntData* entity, void* block, int32_t size) {
    AttributeClass::Snapshot s;
    if (AttributeClass* a = attr_Of(entity); a != nullptr && Decode(block, size, &s))
        a->RestoreSnapshot(s);
}
// Encodes the current state in the layout that RestoreFields reads, so a captured block can be
// restored in its turn.
bool CaptureFields(EntData* entity, std::vector<unsigned char>* out) {
    AttributeClass* a = attr_Of(entity);
    if (a == nullptr)
        return false;
    *out = Encode(a->TakeSnapshot());
    return true;
}

// Holds the text behind the pointer DefaultName returns when it gets no buffer; the next such
// call, on any attribute, replaces it.
std::string g_defaultName;

}  // namespace

AttributeClass* attr_Of(EntData* entity) {
    return entity != nullptr && entity->Type() == ENT_ATTRIBUTE ? static_cast<AttributeClass*>(entity)
                                                                : nullptr;
}

// The slots exist from the start, while fieldCount_ tells how many are in use; slots past that
// count are spare and their contents mean nothing.
AttributeClass::AttributeClass() : fields_(ATTR_SLOTS) {
    SetType(ENT_ATTRIBUTE);
    SetSubType(ATTR_SUBTYPE_ATTACHED);
    Flags().hiddenState = 1;
}

AttributeClass::~AttributeClass() = default;

void AttributeClass::SetTitle(const std::string& title) {
    title_ = Cut(title, ATTR_TITLE_SIZE);
}

// Grows only, so lowering the field count keeps the slots. Growing can move the fields in memory,
// so a reference to one must not be held across this call.
void AttributeClass::EnsureCapacity(int32_t count) {
    if (count > Capacity())
        fields_.resize(static_cast<std::size_t>(count));
}

bool AttributeClass::SetFieldCount(int32_t count) {
    if (count < 0 || count > ATTR_MAX_LIMIT)
        return false;
    EnsureCapacity(count);
    // Slots left over from an earlier, larger count still hold old data. Going from 5 fields to 2
    // and then to 4 clears slots 2 and 3 before they count as fields again.
    for (int32_t i = fieldCount_; i < count; ++i)
        fields_[static_cast<std::size_t>(i)] = AttributeField{};
    fieldCount_ = count;
    return true;
}

bool AttributeClass::AddField(const std::string& name, int16_t kind) {
    // Unlike SetFieldCount, this never adds slots. With a limit of 10 and enough slots, the ninth
    // field is the last one accepted.
    if (fieldCount_ + 1 >= fieldLimit_ || fieldCount_ >= Capacity())
        return false;
    AttributeField& f = fields_[static_cast<std::size_t>(fieldCount_)];
    f.name = Cut(name, ATTR_TEXT_SIZE);
    f.kind = kind;
    ++fieldCount_;
    return true;
}

void AttributeClass::AssignFrom(const AttributeClass& other) {
    if (&other == this)
        return;
    // Room is made for the limit as well as for the fields in use, so AddField can later fill this
    // record without running out of slots.
    EnsureCapacity(std::max(other.fieldLimit_, other.fieldCount_));
    title_ = other.title_;
    fieldCount_ = other.fieldCount_;
    fieldLimit_ = other.fieldLimit_;
    for (int32_t i = 0; i < fieldCount_; ++i)
        fields_[static_cast<std::size_t>(i)] = other.fields_[static_cast<std::size_t>(i)];
}

bool AttributeClass::Equals(const AttributeClass& other) const {
    if (fieldCount_ != other.fieldCount_ || fieldLimit_ != other.fieldLimit_)
        return false;
    // The kinds and numbers first: they are cheaper to compare than the texts
    // and tell most unequal records apart.
    for (int32_t i = 0; i < fieldCount_; ++i) {
        const AttributeField& a = fields_[static_cast<std::size_t>(i)];
        const AttributeField& b = other.fields_[static_cast<std::size_t>(i)];
        if (a.kind != b.kind)
            return false;
        // The numbers of sum, quantity and index fields do not count: two records that differ only
        // in a quantity value of 3 against 5 are equal. Their kinds, names and texts must still
        // match.
        if (a.kind != ATTR_SUM && a.kind != ATTR_QTY && a.kind != ATTR_INDEX && a.value != b.value)
            return false;
    }
    if (!SameNoCase(title_, other.title_))
        return false;
    for (int32_t i = 0; i < fieldCount_; ++i) {
        const AttributeField& a = fields_[static_cast<std::size_t>(i)];
        const AttributeField& b = other.fields_[static_cast<std::size_t>(i)];
        if (!SameNoCase(a.name, b.name) || !SameNoCase(a.text, b.text))
            return false;
    }
    return true;
}

double AttributeClass::GetValue(int i, bool convert) const {
    if (i < 0 || i >= fieldCount_)
        return 0.0;
    const AttributeField& f = fields_[static_cast<std::size_t>(i)];
    if (!convert)
        return f.value;
    // The stored value is inch-based; the code -1 passed below selects the document's unit.
    switch (f.kind) {
        case ATTR_PERIMETER:
        case ATTR_CGX:
        case ATTR_CGY:
        case ATTR_CGZ:
            return UNIT_ToDisplay(f.value, -1);
        case ATTR_AREA:
            return UNIT_AreaToDisplay(f.value, -1);
        case ATTR_VOLUME:
            return UNIT_VolumeToDisplay(f.value, -1);
        case ATTR_DENSITY:
            return UNIT_DensityToDisplay(f.value, -1);
        case ATTR_WEIGHT:
            // Weight is stored as volume times density, so it is scaled by the factors of both. A
            // volume of 2 at density 0.3 weighs 0.6, and the shown weight remains the shown volume
            // times the shown density.
            return f.value * UNIT_VolumeToDisplay(1.0, -1) * UNIT_DensityToDisplay(1.0, -1);
        case ATTR_FLOAT:
        case ATTR_INTEGER:
        case ATTR_SUM:
        case ATTR_QTY:
            return f.value;
        default:
            return 0.0;
    }
}

bool AttributeClass::GetFieldText(int32_t row, int i, std::string* out) const {
    if (out == nullptr || i < 0 || i >= fieldCount_)
        return false;
    const AttributeField& f = fields_[static_cast<std::size_t>(i)];
    // This range test depends on the order of the kind constants: a new kind placed outside these
    // two gets no text.
    if (f.kind < ATTR_PERIMETER || f.kind > ATTR_MATERIAL)
        return false;
    char buffer[64];
    switch (f.kind) {
        case ATTR_INTEGER:
        case ATTR_QTY:
            // The fraction is dropped towards zero, not rounded: 2.9 gives "2" and -2.9 gives
            // "-2".
            std::snprintf(buffer, sizeof buffer, "%hd", static_cast<int16_t>(std::trunc(f.value)));
            *out = buffer;
            return true;
        case ATTR_STRING:
        case ATTR_LAYER:
        case ATTR_NAME:
        case ATTR_MATERIAL:
            *out = f.text;
            return true;
        // The text is the caller's row number, not the stored value, so the same field reads
        // differently in each row.
        case ATTR_INDEX:
            std::snprintf(buffer, sizeof buffer, "%" PRId32, row);
            *out = buffer;
            return true;
        // Sums take this path along with the measured kinds, and get six decimals: 2.5 becomes
        // "2.500000".
        default:
            // The C library formats numbers in the "C" locale: the program never changes it.
            std::snprintf(buffer, sizeof buffer, "%lf", GetValue(i, true));
            *out = buffer;
            return true;
    }
}

int16_t AttributeClass::Undo(int action, int32_t value) {
    // The lambda adds the attribute's own fields to the saved action. Its block is gone when the
    // lambda returns, and both callbacks use the same encoding as the block.
    return undo_SaveEntityAction(this, action, value, "modeling/drafting/bom", [&] {
        const std::vector<unsigned char> block = Encode(TakeSnapshot());
        UndoMiscCallbacks callbacks;
        callbacks.restore = RestoreFields;
        callbacks.capture = CaptureFields;
        return undo_SaveMiscData(this, block.data(), static_cast<int32_t>(block.size()), callbacks);
    });
}

EntData* AttributeClass::Clone(const Matrix3D& /*matrix*/) const {
    auto* copy = new (std::nothrow) AttributeClass();
    if (copy == nullptr)
        return nullptr;
    // The flags are copied before the selection is cleared, since the other order would bring the
    // original's selection back. The matrix is unused because the fields hold no geometry to
    // transform.
    FlagData::Duplicate(&copy->Flags(), &Flags());
    copy->Flags().selected = 0;
    copy->AssignFrom(*this);
    return copy;
}

int AttributeClass::Pick(PickRequest*, PickResult*, void*) {
    return 0;
}

int AttributeClass::Update() {
    // A table is rebuilt before its links are propagated, so dependents are notified after its
    // contents are current. Without an installed regenerator that step is skipped. The flag is
    // cleared last, which also drops a mark set during these steps.
    if (IsSubType(ATTR_SUBTYPE_TABLE) != 0 && attr_TableRegenerator() != nullptr)
        attr_TableRegenerator()(*this);
    link_Propagate(0, this);
    Flags().SetNeedsRegen(0);
    return 1;
}

void AttributeClass::Draw(int) {}

// The id goes on after the title and the kind word, so title "Bolt" with id 12 ends in "_12". A
// caller's buffer receives at most size - 1 characters; without one the result is valid until the
// next such call.
const char* AttributeClass::DefaultName(char* buffer, int size, int withId) {
    char text[ATTR_TEXT_SIZE + 64];
    if (title_.empty()) {
        std::snprintf(text, sizeof text, "%s %hd", IString_Text(ATTR_STR_UNTITLED).c_str(),
                      static_cast<int16_t>(IsSubType()));
    } else if (IsSubType() == ATTR_SUBTYPE_ATTACHED) {
        std::snprintf(text, sizeof text, "%s %s", title_.c_str(), IString_Text(ATTR_STR_ATTRIBUTE).c_str());
    } else if (IsSubType() == ATTR_SUBTYPE_TABLE) {
        std::snprintf(text, sizeof text, "%s %s", title_.c_str(), IString_Text(ATTR_STR_TABLE).c_str());
    } else {
        std::snprintf(text, sizeof text, "%s", title_.c_str());
    }
    std::string name = text;
    if (withId != 0) {
        char id[24];
        std::snprintf(id, sizeof id, "_%" PRId32, GetId());
        name += id;
    }
    if (buffer != nullptr && size > 0) {
        std::snprintf(buffer, static_cast<std::size_t>(size), "%s", name.c_str());
        return buffer;
    }
    g_defaultName = name;
    return g_defaultName.c_str();
}

int AttributeClass::RelinkDrawingViews(int recordUndo, int resetChildren) {
    EntData::RelinkDrawingViews(recordUndo, resetChildren);
    return 1;
}

AttributeClass::Snapshot AttributeClass::TakeSnapshot() const {
    Snapshot s;
    s.title = title_;
    s.fieldLimit = fieldLimit_;
    s.fieldCount = fieldCount_;
    // Spare slots are left out, so a snapshot grows with the fields in use and not with the
    // capacity.
    s.fields.assign(fields_.begin(), fields_.begin() + fieldCount_);
    return s;
}

void AttributeClass::RestoreSnapshot(const Snapshot& s) {
    EnsureCapacity(static_cast<int32_t>(s.fields.size()));
    title_ = s.title;
    fieldLimit_ = s.fieldLimit;
    // The count comes from a decoded block and may disagree with the fields that came with it; a
    // count of 5 with 3 fields restores 3.
    fieldCount_ = std::min<int32_t>(s.fieldCount, static_cast<int32_t>(s.fields.size()));
    for (int32_t i = 0; i < fieldCount_; ++i)
        fields_[static_cast<std::size_t>(i)] = s.fields[static_cast<std::size_t>(i)];
}

namespace {
// Null until a regenerator is installed, and Update tests for that before calling it.
AttributeTableRegenerator g_regenerator = nullptr;
}

void attr_SetTableRegenerator(AttributeTableRegenerator regenerator) {
    g_regenerator = regenerator;
}

AttributeTableRegenerator attr_TableRegenerator() {
    return g_regenerator;
}
