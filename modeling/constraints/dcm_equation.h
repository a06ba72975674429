// Equation records and the equation list of a document.
//
// An equation ties a named value (usually a driving dimension's name) to an
// expression over other names: d2 = 2*d1 + 3. Each record keeps its texts,
// the sketch that owns it, the kind its expression reads as, what the value
// measures and the stored value in internal units (inches, degrees; radius
// and diameter equations hold the radius). During a solve it also carries
// the solver nodes that stand for it; they belong to that one model.
//
// The records of the open document live in one list, the current equation
// list, saved as one section of the document: a count, then each record in
// its own length-prefixed block, so that a damaged record is stepped over and
// the rest of the document still reads.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modeling/constraints/dcm_expression.h"
#include "platform/solver2d/node_handles.h"

// What an equation's value measures (or, in a conditional, its comparison).
enum DcmEquationSubkind : int16_t {
    DCM_SUB_NONE = 0,
    DCM_SUB_LENGTH = 1,
    DCM_SUB_ANGLE = 2,
    DCM_SUB_WINDOW = 5,  // made in the equations window
    DCM_SUB_DIAMETER = 6,
    DCM_SUB_RADIUS = 7,
    DCM_SUB_SIMPLE = 35,  // the auxiliary record of a constant equation
    DCM_SUB_DIMVAR = 37,  // the auxiliary record of a dimension's variable
};

// Field sizes of the saved record (the texts are at most one less).
inline constexpr size_t DCM_NAME_FIELD = 255;
inline constexpr size_t DCM_EXPRESSION_FIELD = 257;
inline constexpr int16_t DCM_EQUATION_VERSION = 1;

// Answers of a record read or write.
inline constexpr int DCM_RECORD_OK = 101;
inline constexpr int DCM_RECORD_REFUSED = 100;

class DCMEquation {
  public:
    DCMEquation();
    explicit DCMEquation(int16_t subkind);
    DCMEquation(const DCMEquation&) = delete;
    DCMEquation& operator=(const DCMEquation&) = delete;

    // Texts, cut to the field sizes.
    void SetName(const std::string& text);
    void SetExpression(const std::string& text);
    const std::string& Name() const { return name_; }
    const std::string& Expression() const { return expression_; }

    // The record in documents; Read answers DCM_RECORD_OK, or DCM_RECORD_REFUSED
    // for a record it steps over (another version, a damaged record), leaving
    // the stream after the record's block either way. Write answers DCM_RECORD_OK.
    int Write(FILE* stream, signed char mode) const;
    int Read(FILE* stream, signed char mode, std::string* why = nullptr);

    // The solver's value of the variable when there is one (doubled for a
    // diameter), otherwise the stored value.
    double Value() const;
    // The value of the expression by its kind; names are looked up under owner.
    double Evaluate(int32_t owner) const;
    // The solver's residual: the dimension variable's value minus Evaluate,
    // or Evaluate alone without one.
    double Residual() const;
    // The slope the solver asks of a general equation: always 0.
    static int ZeroSlope(const DCMEquation* record, double* out);

    // Reads the expression into kind, terms and constant; a conditional also
    // gets its four parts (names of other equations or records of its own).
    // Answers the kind.
    int16_t Parse();
    // Clears the solver nodes of one model.
    void ClearNodes();

    int32_t owner = 0;
    int16_t kind = DCM_EQ_NONE;
    int16_t subkind = DCM_SUB_NONE;
    double value = 0;
    int16_t reserved = 0;
    int16_t unit = 0;
    int16_t notDriving = 0;
    // A conditional's compared sides and branches: equations of the list or
    // the records in ownParts.
    const DCMEquation* left = nullptr;
    const DCMEquation* right = nullptr;
    const DCMEquation* thenBranch = nullptr;
    const DCMEquation* elseBranch = nullptr;
    std::unique_ptr<DCMEquation> ownParts[4];
    int16_t comparison = 0;
    double coefficient = 1.0;
    int16_t tokenKind = 0;
    solver2d::v_node variable;
    std::vector<DcmTerm> terms;
    solver2d::v_node dimensionVariable;
    solver2d::e_node equationNode;
    double constant = 0;

  private:
    std::string name_;
    std::string expression_;
};

// The equation list: records in list order, owned. Lookups by name go
// through an index of lower-cased names, so a general expression's names do
// not scan the list.
class EquationList {
  public:
    size_t Size() const { return records_.size(); }
    DCMEquation* At(size_t i) const { return records_[i].get(); }
    DCMEquation* Append(std::unique_ptr<DCMEquation> record);
    DCMEquation* Insert(size_t at, std::unique_ptr<DCMEquation> record);
    // Takes a record out; null when it is not in the list. *at gets its place.
    std::unique_ptr<DCMEquation> Take(const DCMEquation* record, size_t* at = nullptr);
    void Clear();
    // A record was renamed: the index follows.
    void Reindex();
    // The first record of that name (ignoring case), preferring owner's.
    DCMEquation* Find(const std::string& name, int32_t owner) const;

  private:
    std::vector<std::unique_ptr<DCMEquation>> records_;
    mutable std::vector<std::pair<std::string, size_t>> index_;  // sorted by name, then position
    mutable bool stale_ = true;
};

// The current list (the open document's), or null.
EquationList* equation_CurrentList();
void equation_SetCurrentList(EquationList* list);

// First the records of owner, then every record: the first whose name equals
// name in its first 255 characters, ignoring case. Null without a list.
DCMEquation* equation_FindByName(const char* name, int32_t owner);
// The same with every blank removed from name ("d 1" finds "D1").
DCMEquation* equation_FindByNameNoBlanks(const char* name, int32_t owner);

// The document section: a short count, then each record of the current list.
bool equation_WriteList(FILE* stream, signed char mode);
// Reads a section into records (the caller decides where they go). Records
// that are refused are stepped over and counted in *refused. False when the
// stream failed; what was read stays in out.
bool equation_ReadRecords(FILE* stream, signed char mode, std::vector<std::unique_ptr<DCMEquation>>* out,
                          int* refused = nullptr);
// Puts records read from a document into the current list. With ownerOf (a
// merge), each owner id is mapped through it: the id in the file to the
// current id of the inserted entity, 0 when none matches. Answers 101 when
// the records joined a list, 0 when there is no current list (they are then
// freed).
int equation_ReadList(std::vector<std::unique_ptr<DCMEquation>> records,
                      const std::function<int32_t(int32_t fileId)>& ownerOf);

// After a solve: every record with an equation node stores Evaluate.
void equation_UpdateValues();
// Evaluates text with the program's evaluator and, when it reads, replaces it
// by the value printed as "%lf" does. True when replaced.
bool equation_TextToValue(std::string* text);
// A dimension's text changed: every constant record of its name takes the
// text and its value. ok false when there is no current list; the answer is
// the number of records changed.
int equation_UpdateFromText(const char* dimensionName, const char* text, bool* ok = nullptr);

// What the user is told about one equation: an expression that does not read,
// equations that contradict each other, a name already in use. Each text
// names the equation; the texts have a "%s" where the name goes.
inline constexpr uint32_t DCM_TEXT_UNREADABLE = 6156;
inline constexpr uint32_t DCM_TEXT_CONTRADICTS = 6157;
inline constexpr uint32_t DCM_TEXT_NAME_IN_USE = 6158;
inline constexpr uint32_t DCM_TEXT_EQUATIONS_TITLE = 6159;
// Records of a document's equation section that were damaged and left out
// (the "%s" is their count).
inline constexpr uint32_t DCM_TEXT_RECORDS_LEFT_OUT = 6160;
// How the program shows such a message (text, title); null: only logged.
using EquationMessenger = void (*)(const std::string& text, const std::string& title);
void equation_SetMessenger(EquationMessenger messenger);
// Shows the message of textId with `name` (the equation's name, or a count)
// in place of its "%s".
void equation_Tell(uint32_t textId, const std::string& name);

// How Value reads a solver variable; set by the driver for the model it
// builds (null: the stored value is used).
void equation_SetVariableReader(std::function<double(solver2d::v_node)> reader);
