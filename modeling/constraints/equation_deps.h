// The equation dependency table: which names each equation's expression
// refers to, kept for every drawing apart.
//
// The table is an ordered multimap from an equation's name to a name its
// expression uses (byte order of the keys, insertion order within a key).
// The evaluator reports every name it resolves (equations_RecordReference);
// only while one definition is being taken (BeginDefinition ... EndDefinition)
// do those reports become pairs. The table refuses circular references,
// carries a changed value through the equations that use it in dependency
// order, and is saved with its document.
//
// Each drawing has its own table: the tables are keyed by the document that a
// key provider names (the program installs the current document), so two
// drawings never see each other's pairs and closing one drops only its table.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

class DCMEquation;
class EquationList;

// String ids: the cycle message's title and the word before each cycle's text.
inline constexpr uint32_t EQDEPS_TEXT_CYCLE_TITLE = 5394;
inline constexpr uint32_t EQDEPS_TEXT_CYCLE = 5395;
// The record's version, and the most pairs its short count can carry.
inline constexpr int16_t EQDEPS_VERSION = 1;
inline constexpr size_t EQDEPS_MAX_PAIRS = 32767;

class EquationDeps {
  public:
    using Pairs = std::multimap<std::string, std::string>;

    // Erases every pair of the name, makes it the current definition and
    // turns recording on.
    void BeginDefinition(const std::string& name);
    // While recording: adds (current definition, name) unless present.
    void RecordReference(const char* name);
    void EndDefinition() { recording_ = false; }
    bool Recording() const { return recording_; }

    // Adds a pair unless exactly that pair is present; true when added.
    bool AddPair(const std::string& name, const std::string& referenced);
    // The names that name's expression refers to, in table order.
    std::vector<std::string> ReferencesOf(const std::string& name) const;
    // Puts name's pairs back as they were (a refused definition).
    void SetReferences(const std::string& name, const std::vector<std::string>& referenced);
    // A renamed equation: its key and every reference to it follow.
    void Rename(const std::string& from, const std::string& to);
    void Clear() { pairs_.clear(); }
    const Pairs& All() const { return pairs_; }

  private:
    Pairs pairs_;
    std::string current_;
    bool recording_ = false;
};

// Which document the current table belongs to (null: none, no table).
using EquationDocumentKey = const void* (*)();
void equations_SetDocumentKey(EquationDocumentKey key);
// The current document's table, made empty on first use; null without a
// current document.
EquationDeps* equations_CurrentDeps();
// Lets go of a document's table (a closed or emptied document).
void equations_DropDeps(const void* document);

// The evaluator's report of a resolved name (CalcServices::noteDependency).
void equations_RecordReference(const char* name);
// The evaluator's lookup of a drawing's value (CalcServices::namedValue): the
// first record of the current list whose name equals name exactly, in inches
// (an angle as its degrees, a diameter as shown).
bool equations_NamedValue(const char* name, double* inches);

// Whether a circular reference is reachable from name; path holds the names
// walked so far. On true, out receives the cycle: the path's names from its
// second on, each followed by " , ", then the name that closed it. With
// clear, the names from which no cycle is reachable are kept there and not
// searched again (a lattice is then searched once per name, not per path).
bool equations_FindCycle(const EquationDeps& deps, const std::string& name, std::vector<std::string> path,
                         std::string* out, std::set<std::string>* clear = nullptr);

// Whether the record is an equation made in the equations window (type 5).
bool equations_IsEquation(const DCMEquation& record);

// The cycle check after a change, over every equation of the list (those a
// window's filters hide included): an empty text when there is no cycle,
// otherwise the message naming each equation in one.
std::string equations_CycleMessage(const EquationDeps& deps, const EquationList& list);

// Re-evaluates the equations that depend on name, each once, every one after
// the equations it uses. A name reached again (a cycle left in the table) is
// not entered twice. Answers the number of equations re-evaluated.
int equations_PropagateChange(const EquationDeps& deps, EquationList& list, const std::string& name);

// Evaluates an expression text with the program's evaluator; true (and the
// value in internal units for the record's type) only when it evaluated.
bool equations_EvaluateFor(const DCMEquation& record, const std::string& text, double* value);

// What taking a new expression for a record did.
enum class EquationCommit { Taken, Unreadable, Cycle };
// Takes text as the record's expression: its references are recorded, a
// cycle or a text that does not evaluate is refused (the record and its pairs
// as they were, *message saying why for a cycle), otherwise the value is
// stored and the equations that use it are re-evaluated.
EquationCommit equations_CommitExpression(EquationDeps& deps, EquationList& list, DCMEquation* record,
                                          const std::string& text, std::string* message);

// Whether text can name an equation: an identifier the evaluator resolves (a
// letter or "$", then letters and digits, at most 32 characters).
bool equations_IsIdentifier(const std::string& text);

// The table's record in documents: version, pair count, then each pair's two
// names. Write refuses more pairs than the count can carry (false, nothing
// written). Read gives the pairs without duplicates; false (out empty, the
// reason in *why) for a negative count or pairs past the end of the stream.
bool equations_Write(FILE* stream, signed char mode, const EquationDeps* deps);
bool equations_Read(FILE* stream, signed char mode, EquationDeps* out, std::string* why);
