// Equation records and the equation list (see dcm_equation.h).
#include "modeling/constraints/dcm_equation.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

#include "modeling/base/calc.h"
#include "modeling/base/fio.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/base/units.h"

namespace {

// The list that lookups by name, the file section and the value updates work on. It is borrowed,
// not owned: whoever sets it keeps it alive until another list or null is set. With null, lookups
// find nothing, so names in an expression add 0 to its result.
EquationList* g_current = nullptr;
EquationMessenger g_messenger = nullptr;
// Reads the present value of a solver variable. While it is empty, Value() answers with the stored
// value and Residual() with the bare expression.
std::function<double(solver2d::v_node)> g_variableReader;

// The key for matching names without regard to case. It is cut at DCM_NAME_FIELD, one character
// more than SetName keeps, so an overlong name never matches a stored one that merely shares its
// beginning.
std::string Lower(const std::string& s) {
    std::string out(s, 0, std::min(s.size(), DCM_NAME_FIELD));
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char above 127 may have.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Only in these modes does a record have a known end, which Read uses to bound its texts and to
// step over a bad record.
bool HasBlocks(signed char mode) {
    return mode == FIO_MODE_TEXT_DOC || mode == FIO_MODE_BINARY_DOC;
}

// The length counts the closing zero, so an empty text is written as length 1, the smallest that
// ReadText accepts. It is stored as int16_t, so the field limits in SetName and SetExpression must
// stay within that range.
void WriteText(FILE* stream, signed char mode, const std::string& text) {
    FIO_WriteShort(stream, mode, static_cast<int16_t>(text.size() + 1));
    FIO_WriteBytes(stream, mode, text.c_str(), text.size() + 1);
}

// A stored text of the given length, kept to at most keep characters. The
// length must fit in what is left of the block.
bool ReadText(FILE* stream, signed char mode, long end, size_t keep, std::string* out) {
    const int16_t length = FIO_ReadShort(stream, mode);
    if (FIO_Failed(stream) || length < 1)
        return false;
    const long here = std::ftell(stream);
    // A negative end means there is no block to check against. The check comes before the buffer
    // is allocated and read, so a damaged length cannot carry the read into the next record.
    if (end >= 0 && (here < 0 || here + length > end))
        return false;
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    if (FIO_ReadBytes(stream, mode, buffer.data(), static_cast<size_t>(length)) < 0 || FIO_Failed(stream))
        return false;
    // The whole stored length has been consumed by now, so cutting the text to keep characters
    // still leaves the stream at the next field.
    const size_t n = strnlen(buffer.data(), static_cast<size_t>(length));
    out->assign(buffer.data(), std::min(n, keep));
    return true;
}

// A listed record answers with its solver variable or stored value. A private part made by Parse
// is given neither, so it is worked out from its expression each time.
double ValueOfPart(const DCMEquation* part, int32_t owner, bool listed) {
    if (part == nullptr)
        return 0;
    return listed ? part->Value() : part->Evaluate(owner);
}

}  // namespace

// ---------------------------------------------------------------- record

DCMEquation::DCMEquation() : unit(UNIT_GetDocumentUnit()) {}

DCMEquation::DCMEquation(int16_t sub) : DCMEquation() {
    subkind = sub;
}

// Leaves room for a closing zero and drops everything from the first embedded zero on. The list
// holds lowered copies of the names, so after renaming a listed record call Reindex, or Find goes
// on matching the old name.
void DCMEquation::SetName(const std::string& text) {
    name_.assign(text, 0, std::min(text.size(), DCM_NAME_FIELD - 1));
    name_.resize(strnlen(name_.c_str(), name_.size()));
}

// Changes the text alone; kind, terms and the conditional parts stay those of the last Parse until
// it is called again.
void DCMEquation::SetExpression(const std::string& text) {
    expression_.assign(text, 0, std::min(text.size(), DCM_EXPRESSION_FIELD - 1));
    expression_.resize(strnlen(expression_.c_str(), expression_.size()));
}

// The order of fields must match Read exactly. Terms, constant and the conditional parts are not
// stored; Parse rebuilds them from the expression. The result is always DCM_RECORD_OK, so a caller
// learns of a write error from FIO_Failed, as equation_WriteList does.
int DCMEquation::Write(FILE* stream, signed char mode) const {
    const long start = FIO_BeginBlock(stream, mode);
    FIO_WriteShort(stream, mode, DCM_EQUATION_VERSION);
    FIO_WriteRecordStart(stream, mode, "Equation");
    FIO_WriteLong(stream, mode, owner);
    FIO_WriteShort(stream, mode, kind);
    FIO_WriteShort(stream, mode, subkind);
    FIO_WriteDouble(stream, mode, value);
    FIO_WriteShort(stream, mode, reserved);
    FIO_WriteBool(stream, mode, unit != 0);
    FIO_WriteBool(stream, mode, notDriving != 0);
    WriteText(stream, mode, name_);
    WriteText(stream, mode, expression_);
    FIO_WriteRecordEnd(stream, mode);
    FIO_EndBlock(stream, mode, start);
    return DCM_RECORD_OK;
}

// Everything is read into locals first and copied at the end, so a refused record leaves this
// object as it was.
int DCMEquation::Read(FILE* stream, signed char mode, std::string* why) {
    FIO_BlockHead head;
    if (stream == nullptr || !FIO_ReadBlockHead(stream, mode, &head))
        return DCM_RECORD_REFUSED;
    const long end = HasBlocks(mode) ? FIO_BlockEnd(stream, head) : -1;
    // With blocks, a refused record is stepped over and the records after it can still be read.
    // Without them the next record's start is unknown, so the stream is marked failed and the
    // reading stops.
    const auto refuse = [&](const char* reason) {
        if (why != nullptr)
            *why = reason;
        FIO_ClearError(stream);
        if (!HasBlocks(mode) || !FIO_SkipBlockFrom(stream, mode, head.start, head.level))
            FIO_MarkFailed(stream, FIO_ERR_MALFORMED, reason);
        return DCM_RECORD_REFUSED;
    };
    if (head.version != DCM_EQUATION_VERSION)
        return refuse("its version is not known");
    FIO_ReadRecordStart(stream, mode);
    const int32_t readOwner = FIO_ReadLong(stream, mode);
    const int16_t readKind = FIO_ReadShort(stream, mode);
    const int16_t readSubkind = FIO_ReadShort(stream, mode);
    const double readValue = FIO_ReadDouble(stream, mode);
    const int16_t readReserved = FIO_ReadShort(stream, mode);
    const bool readUnit = FIO_ReadBool(stream, mode);
    const bool readNotDriving = FIO_ReadBool(stream, mode);
    std::string readName, readExpression;
    if (FIO_Failed(stream) || !ReadText(stream, mode, end, DCM_NAME_FIELD - 1, &readName) ||
        !ReadText(stream, mode, end, DCM_EXPRESSION_FIELD - 1, &readExpression))
        return refuse("its texts run past its block");
    FIO_ReadRecordEnd(stream, mode);
    const long here = std::ftell(stream);
    if (FIO_Failed(stream) || here < 0 || (end >= 0 && here > end))
        return refuse("its record runs past its block");
    // Bytes left over in the block are skipped, so that the next record starts at its own head.
    if (HasBlocks(mode) && here < end && !FIO_SkipBlockFrom(stream, mode, head.start, head.level))
        return DCM_RECORD_REFUSED;
    if (!std::isfinite(readValue))
        return refuse("its value is not a number");
    // Only the stored fields are set here; terms and parts wait for Parse.
    owner = readOwner;
    kind = readKind;
    subkind = readSubkind;
    value = readValue;
    reserved = readReserved;
    unit = readUnit ? 1 : 0;
    notDriving = readNotDriving ? 1 : 0;
    name_ = readName;
    expression_ = readExpression;
    return DCM_RECORD_OK;
}

// A variable reading 2.5 gives 5 for a diameter record and 2.5 for the others. A reading that is
// infinite or not a number is passed over for the stored value.
double DCMEquation::Value() const {
    if (variable && g_variableReader) {
        const double v = g_variableReader(variable);
        if (std::isfinite(v))
            return subkind == DCM_SUB_DIAMETER ? 2.0 * v : v;
    }
    return value;
}

// Names are looked up in the current list for lookupOwner, and the records found answer through
// Value(), so evaluation does not follow a chain of equations. A kind without a case gives 0.
double DCMEquation::Evaluate(int32_t lookupOwner) const {
    switch (kind) {
        case DCM_EQ_READ:
        case DCM_EQ_CONSTANT:
        case DCM_EQ_LINEAR: {
            // Constant and coefficients are held with the opposite sign, hence the minus on
            // return: constant -3 and coefficient -2 on a name worth 5 sum to -13 and give 13. A
            // name that is not found adds nothing.
            double sum = constant;
            for (const DcmTerm& t : terms)
                if (t.kind == DCM_TOK_NAME)
                    if (const DCMEquation* eq = equation_FindByNameNoBlanks(t.name.c_str(), lookupOwner))
                        sum += t.coefficient * eq->Value();
            return -sum;
        }
        case DCM_EQ_CONDITIONAL: {
            // A part that is the same object as ownParts[i] is private and gets evaluated; any
            // other pointer is a listed record.
            const auto part = [&](const DCMEquation* p, int i) {
                return ValueOfPart(p, lookupOwner, p != ownParts[i].get());
            };
            const double l = part(left, 0);
            const double r = part(right, 1);
            // Only the branch that is chosen is evaluated.
            return dcm_CompareHolds(comparison, l, r) ? part(thenBranch, 2) : part(elseBranch, 3);
        }
        case DCM_EQ_GENERAL: {
            double v = 0;
            if (dcm_EvaluateTokens(lookupOwner, terms, &v) != 1)
                return 0;
            // The evaluator answers in display units; an angle is never converted.
            if (subkind == DCM_SUB_ANGLE)
                v = UNIT_ToDisplay(v, UNIT_GetDocumentUnit());
            return v;
        }
        default:
            return 0;
    }
}

// Zero when the dimension agrees with its expression: a variable at 12 against an expression worth
// 10 gives 2. Without a dimension variable or a reader, the expression's value itself is returned.
double DCMEquation::Residual() const {
    const double x = Evaluate(owner);
    if (dimensionVariable && g_variableReader)
        return g_variableReader(dimensionVariable) - x;
    return x;
}

int DCMEquation::ZeroSlope(const DCMEquation*, double* out) {
    if (out != nullptr)
        *out = 0.0;
    return 0;
}

// Turns the expression text into the form Evaluate uses. Parts found in the current list are
// borrowed pointers, so parse again after such a record is taken out or the list is cleared.
// Whatever an earlier parse left is dropped first.
int16_t DCMEquation::Parse() {
    for (auto& p : ownParts)
        p.reset();
    left = right = thenBranch = elseBranch = nullptr;
    comparison = DCM_CMP_NONE;
    constant = 0;
    kind = dcm_ParseExpression(owner, expression_.c_str(), &terms, &constant);
    // An angle's numbers are degrees whatever the document's length unit.
    if (subkind == DCM_SUB_ANGLE && (kind == DCM_EQ_CONSTANT || kind == DCM_EQ_LINEAR))
        constant = UNIT_ToDisplay(constant, UNIT_GetDocumentUnit());
    if (kind != DCM_EQ_CONDITIONAL)
        return kind;

    std::string condition, thenText, elseText, leftText, rightText;
    if (!dcm_SplitConditional(expression_.c_str(), &condition, &thenText, &elseText))
        return kind = DCM_EQ_NONE;
    comparison = dcm_SplitCondition(condition.c_str(), &leftText, &rightText);
    // "!" alone, or no operator, has no comparison to make.
    if (comparison == DCM_CMP_NONE || comparison == DCM_CMP_NOT)
        return kind = DCM_EQ_NONE;
    const std::string texts[4] = {leftText, rightText, thenText, elseText};
    const DCMEquation** slots[4] = {&left, &right, &thenBranch, &elseBranch};
    for (int i = 0; i < 4; ++i) {
        // An operand or branch that is just the name of a listed record uses that record, so it
        // follows its live value. The record being parsed is never taken as its own part.
        if (const DCMEquation* found = equation_FindByNameNoBlanks(texts[i].c_str(), owner);
            found != nullptr && found != this) {
            *slots[i] = found;
            continue;
        }
        // Any other text becomes a private record, which may itself be conditional and parse its
        // own parts. It keeps the angle subkind so that its numbers stay degrees; every other
        // subkind becomes a length. For a record named D1 the parts are named D11 to D14, but they
        // are not in the list and cannot be found by name.
        auto part = std::make_unique<DCMEquation>(subkind == DCM_SUB_ANGLE ? DCM_SUB_ANGLE : DCM_SUB_LENGTH);
        part->owner = owner;
        part->SetName(name_ + std::to_string(i + 1));
        part->SetExpression(texts[i]);
        const int16_t partKind = part->Parse();
        // One unreadable part voids the whole conditional. The pointers are cleared along with the
        // parts, since some of them point into the parts just freed.
        if (partKind == DCM_EQ_NONE) {
            for (auto& p : ownParts)
                p.reset();
            left = right = thenBranch = elseBranch = nullptr;
            return kind = DCM_EQ_NONE;
        }
        *slots[i] = part.get();
        ownParts[i] = std::move(part);
    }
    return kind;
}

// Forgets the solver handles. Value() then answers with the stored value, and
// equation_UpdateValues passes the record by.
void DCMEquation::ClearNodes() {
    variable = {};
    dimensionVariable = {};
    equationNode = {};
}

// ---------------------------------------------------------------- list

DCMEquation* EquationList::Append(std::unique_ptr<DCMEquation> record) {
    return Insert(records_.size(), std::move(record));
}

// A position past the end appends. The returned pointer survives later insertions, because the
// vector moves only the owning pointers; it ends with Clear, or with the record given out by Take.
DCMEquation* EquationList::Insert(size_t at, std::unique_ptr<DCMEquation> record) {
    if (!record)
        return nullptr;
    at = std::min(at, records_.size());
    DCMEquation* raw = record.get();
    records_.insert(records_.begin() + static_cast<std::ptrdiff_t>(at), std::move(record));
    stale_ = true;
    return raw;
}

// Hands ownership back to the caller together with the old position, which Insert accepts to put
// the record back in its place. A record not in the list gives null and leaves *at untouched.
std::unique_ptr<DCMEquation> EquationList::Take(const DCMEquation* record, size_t* at) {
    for (size_t i = 0; i < records_.size(); ++i)
        if (records_[i].get() == record) {
            std::unique_ptr<DCMEquation> out = std::move(records_[i]);
            records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(i));
            stale_ = true;
            if (at != nullptr)
                *at = i;
            return out;
        }
    return nullptr;
}

void EquationList::Clear() {
    records_.clear();
    stale_ = true;
}

// For names changed through a record's pointer, which the list cannot notice. A changed owner
// needs no call, because Find reads it from the record.
void EquationList::Reindex() {
    stale_ = true;
}

// Prefers the owner's first record of that name, else the first of any owner. With D1 of owner 1
// at position 0 and d1 of owner 2 at position 4, owner 2 gets position 4 and owner 7 gets position
// 0. The index is rebuilt here on the first search after a change, so even this const method
// writes to the list.
DCMEquation* EquationList::Find(const std::string& name, int32_t owner) const {
    if (stale_) {
        index_.clear();
        index_.reserve(records_.size());
        for (size_t i = 0; i < records_.size(); ++i)
            index_.emplace_back(Lower(records_[i]->Name()), i);
        std::sort(index_.begin(), index_.end());
        stale_ = false;
    }
    const std::string key = Lower(name);
    // Pairs sort by name, then position, so searching with position 0 lands on the earliest record
    // of that name.
    auto it = std::lower_bound(index_.begin(), index_.end(), std::make_pair(key, size_t{0}));
    DCMEquation* any = nullptr;
    for (; it != index_.end() && it->first == key; ++it) {
        DCMEquation* eq = records_[it->second].get();
        if (eq->owner == owner)
            return eq;  // positions ascend, so this is the first of the owner's
        if (any == nullptr)
            any = eq;
    }
    return any;
}

EquationList* equation_CurrentList() {
    return g_current;
}

void equation_SetCurrentList(EquationList* list) {
    g_current = list;
}

DCMEquation* equation_FindByName(const char* name, int32_t owner) {
    if (g_current == nullptr || name == nullptr)
        return nullptr;
    return g_current->Find(name, owner);
}

// Strips spaces from the sought name only: "D 1" finds a record named D1, but a record whose own
// name holds a space is not found this way. Other white space stays.
DCMEquation* equation_FindByNameNoBlanks(const char* name, int32_t owner) {
    if (name == nullptr)
        return nullptr;
    std::string stripped;
    for (const char* p = name; *p; ++p)
        if (*p != ' ')
            stripped += *p;
    return equation_FindByName(stripped.c_str(), owner);
}

// ---------------------------------------------------------------- section

bool equation_WriteList(FILE* stream, signed char mode) {
    // The count is stored as int16_t, which sets the limit of 32767. No current list writes a
    // count of 0, which reads back as an empty section.
    const size_t count = g_current ? std::min<size_t>(g_current->Size(), 32767) : 0;
    FIO_WriteShort(stream, mode, static_cast<int16_t>(count));
    for (size_t i = 0; i < count; ++i)
        g_current->At(i)->Write(stream, mode);
    return !FIO_Failed(stream);
}

// Collects the records without touching the current list; equation_ReadList moves them in
// afterwards. When it returns false, out still holds the records read before the failure.
bool equation_ReadRecords(FILE* stream, signed char mode, std::vector<std::unique_ptr<DCMEquation>>* out,
                          int* refused) {
    const int16_t count = FIO_ReadShort(stream, mode);
    if (FIO_Failed(stream))
        return false;
    for (int16_t i = 0; i < count; ++i) {
        auto record = std::make_unique<DCMEquation>();
        std::string why;
        if (record->Read(stream, mode, &why) == DCM_RECORD_OK) {
            out->push_back(std::move(record));
        } else {
            const std::string message =
                "Equation record " + std::to_string(i + 1) + " of the document is left out: " + why + ".";
            LOGGER_Error(message.c_str(), __FILE__, __LINE__);
            if (refused != nullptr)
                ++*refused;
        }
        // A refused record that could be stepped over leaves the stream good and the loop goes on.
        // A failed stream has no known position for the next record.
        if (FIO_Failed(stream))
            return false;
    }
    return true;
}

// Owners in the file are file ids; ownerOf turns them into the program's, and when it is empty
// they stay as read. The records are not parsed here.
int equation_ReadList(std::vector<std::unique_ptr<DCMEquation>> records,
                      const std::function<int32_t(int32_t fileId)>& ownerOf) {
    if (g_current == nullptr)
        return 0;  // the records are freed with the vector
    for (auto& r : records) {
        if (ownerOf)
            r->owner = ownerOf(r->owner);
        g_current->Append(std::move(r));
    }
    return 101;
}

void equation_UpdateValues() {
    if (g_current == nullptr)
        return;
    for (size_t i = 0; i < g_current->Size(); ++i) {
        DCMEquation* eq = g_current->At(i);
        // Only records with an equation in the solver are refreshed. The list order matters: an
        // expression naming a record without a solver variable sees its new value if that record
        // stands earlier, its old one if later.
        if (eq->equationNode)
            eq->value = eq->Evaluate(eq->owner);
    }
}

// Replaces the text by its formatted value. When it cannot be evaluated or the result is not
// finite, the text stays as it was.
bool equation_TextToValue(std::string* text) {
    if (text == nullptr)
        return false;
    const char* end = nullptr;
    double v = 0;
    if (calc_Evaluate(text->c_str(), &end, &v, false) != 1 || !std::isfinite(v))
        return false;
    *text = dcm_FormatValue(v);
    return true;
}

// Returns how many records took the text, while ok only tells whether there was a list. The owner
// is not compared, so records of that name change in every sketch.
int equation_UpdateFromText(const char* dimensionName, const char* text, bool* ok) {
    if (ok != nullptr)
        *ok = g_current != nullptr;
    if (g_current == nullptr || dimensionName == nullptr || text == nullptr)
        return 0;
    int changed = 0;
    const std::string key = Lower(dimensionName);
    for (size_t i = 0; i < g_current->Size(); ++i) {
        DCMEquation* eq = g_current->At(i);
        // Records whose expression refers to other names or is conditional keep it; only plain
        // values are overwritten.
        if ((eq->kind != DCM_EQ_READ && eq->kind != DCM_EQ_CONSTANT) || Lower(eq->Name()) != key)
            continue;
        eq->SetExpression(text);
        double x = 0;
        const char* first = text;
        // from_chars does not skip leading blanks itself. It stops at the first character that is
        // not part of the number, so "12.5 mm" reads as 12.5; a text with no number at its start
        // changes the expression but leaves the value.
        while (*first == ' ')
            ++first;
        const auto r = std::from_chars(first, first + std::strlen(first), x);
        if (r.ec == std::errc() && std::isfinite(x)) {
            if (eq->subkind != DCM_SUB_ANGLE) {
                // The text is in the document's unit, and a diameter is halved after conversion: a
                // typed 10 is stored as the converted value of 5. Angles are stored as typed.
                x = UNIT_FromDisplay(x, UNIT_GetDocumentUnit());
                if (eq->subkind == DCM_SUB_DIAMETER)
                    x /= 2.0;
            }
            eq->value = x;
        }
        ++changed;
    }
    return changed;
}

void equation_SetVariableReader(std::function<double(solver2d::v_node)> reader) {
    g_variableReader = std::move(reader);
}

// ---------------------------------------------------------------- messages

void equation_SetMessenger(EquationMessenger messenger) {
    g_messenger = messenger;
}

// Only the first "%s" is replaced. A text without one gets the name in quotes at its end, so "Bad
// name" with D1 becomes: Bad name "D1". The warning is logged even when no messenger is set.
void equation_Tell(uint32_t textId, const std::string& name) {
    std::string text = IString_Text(textId);
    // The name goes in as it stands: it is never read as a format.
    if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, name);
    else
        text += (text.empty() ? "\"" : " \"") + name + "\"";
    LOGGER_Warning(text.c_str(), __FILE__, __LINE__);
    if (g_messenger != nullptr)
        g_messenger(text, IString_Text(DCM_TEXT_EQUATIONS_TITLE));
}
