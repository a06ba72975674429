// IniFile: the one way the program reads and writes its INI settings files.
//
// A caller makes a short-lived IniFile handle on a path, reads or writes
// entries by section and entry name, and lets the handle go. All handles on one
// file share one parsed document: it is read when the first handle opens it and
// written back, when a writable handle changed it, as the last handle is
// released. Two paths name one file when they reach the same device and inode,
// or, for a file that does not exist yet, when their normalised forms are equal;
// a path that does not exist as spelled stands for the file of its folder whose
// name differs from it only in case. Section and entry names compare without
// regard to ASCII case.
//
// Saving is safe: a new file is written beside the target and renamed over it.
// A save that fails is reported to the log and keeps the document, still marked
// changed, in memory; a later handle on the file sees those changes, and
// IniFile_FlushAll (also run at process exit) tries again. A file that could
// not be read whole (a syntax fault, a read error) is never written back, so a
// damaged file never costs the user the settings it still holds; changes made
// to it stay in memory the same way, and every flush reports them unsaved.
//
// Every number read goes through the expression evaluator's neutral entry
// (calc_EvaluateNeutral), so a settings file may hold an expression where a
// number is expected. The text forms written (no blanks, decimal point):
//   integers: decimal; double: fixed with 16 decimals; float: fixed with 8;
//   point "x,y"; triple "x,y,z"; rectangle "left,top,right,bottom";
//   colour "red,green,blue" as levels 0..255; version "major.minor.increment".
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>

struct IniSharedDocument;
namespace Log {
class Source;
}

class IniFile {
  public:
    // writable decides whether changes through this handle mark the document for saving.
    IniFile(const char* i_fn, bool writable);
    IniFile(std::string i_fn, bool writable);
    virtual ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // The path as the first handle on the document gave it.
    const char* GetFileName() const;
    // False when the file exists but could not be read whole: changes then stay in memory only.
    bool IsIntact() const;

    // ---- Text and yes/no entries ----

    // Copies the entry (or pDefault when it is missing) into pValue, cut to size - 1
    // bytes and terminated. Answers the length left in pValue. An entry present with
    // an empty value gives "" and *pIsDefault false.
    int GetString(const char* pSection, const char* pEntry, const char* pDefault, char* pValue,
                  std::size_t size, bool* pIsDefault = nullptr);
    // The entry, or pDefault (null: "") when it is missing; no length limit.
    std::string GetText(const char* pSection, const char* pEntry, const char* pDefault = "",
                        bool* pIsDefault = nullptr);
    // A null value writes the empty text.
    void WriteString(const char* pSection, const char* pEntry, const char* value);
    // "TRUE" or "FALSE" in any case; any other value gives the default (*pIsDefault true).
    bool GetBool(const char* pSection, const char* pEntry, bool def, bool* pIsDefault = nullptr);
    void WriteBool(const char* pSection, const char* pEntry, bool value);

    // ---- Sections and entries ----

    bool HasSection(const char* pSection);
    void DeleteSection(const char* pSection);
    void DeleteEntry(const char* pSection, const char* pEntry);
    // Removes every section; entries before the first section header stay.
    void Clear();
    void GetSectionNames(std::list<std::string>& names);
    // Entry names in order, comments left out; empty when the section is missing.
    void GetEntryNames(const char* pSection, std::list<std::string>& names);
    // Reorders the sections by name (ignoring case); does not mark the document changed.
    void SortSections(bool ascending);
    // Adds every entry of source that this document lacks, never overwriting one.
    // A section new here starts with the marker entry "importded" = "true".
    void MergeSections(IniFile& source);

    // ---- Typed values ----
    //
    // A missing entry or an empty value gives the default silently. A value that
    // does not evaluate, or whose value does not fit the type, gives the default
    // with a Warning in the log ("Expression evaluation failed.", "Value out of
    // range."). The integer readers fall back to an integer literal (0x1F, 017).
    // GetUINT32 reads -1 as 4294967295, the value of every bit set.
    // pConverted: a number was read; pIsDefault: the default was returned.

    uint32_t GetUINT32(const char* pSection, const char* pEntry, uint32_t def, bool* pConverted = nullptr,
                       bool* pIsDefault = nullptr);
    int32_t GetINT32(const char* pSection, const char* pEntry, int32_t def, bool* pConverted = nullptr,
                     bool* pIsDefault = nullptr);
    uint16_t GetUShort(const char* pSection, const char* pEntry, uint16_t def, bool* pConverted = nullptr,
                       bool* pIsDefault = nullptr);
    int16_t GetShort(const char* pSection, const char* pEntry, int16_t def, bool* pConverted = nullptr,
                     bool* pIsDefault = nullptr);
    double GetDFLOAT(const char* pSection, const char* pEntry, double def, bool* pIsDefault = nullptr);
    // Values beyond the float range give the default.
    float GetFloat(const char* pSection, const char* pEntry, float def, bool* pIsDefault = nullptr);

    // The compound readers answer false, leaving every output as it was, for a
    // missing entry, a missing comma (or point), an empty point part, a part that
    // does not evaluate or a value out of range of its output.
    bool GetPoint(const char* pSection, const char* pEntry, int16_t* pX, int16_t* pY);
    bool GetDFLOAT3(const char* pSection, const char* pEntry, double* pX, double* pY, double* pZ);
    bool GetRect(const char* pSection, const char* pEntry, int16_t* pLeft, int16_t* pTop, int16_t* pRight,
                 int16_t* pBottom);
    // Components as fractions 0..1. Three whole numbers without a point ("255,1,0",
    // as WriteRGB writes them) are levels out of 255; otherwise each component from
    // 0 to 1 is a fraction and one above 1 a level. Components below 0 become 0 and
    // above 255 full intensity, with an Error in the log.
    bool GetRGB(const char* pSection, const char* pEntry, float* pRed, float* pGrn, float* pBlu);
    bool GetRGB8(const char* pSection, const char* pEntry, uint8_t* red, uint8_t* green, uint8_t* blue);
    // "major.minor.increment", each an unsigned integer literal (an empty part is 0).
    bool GetVersion(const char* pSection, const char* pEntry, uint32_t* pMajor, uint32_t* pMinor,
                    uint32_t* pIncr);

    void WriteUShort(const char* pSection, const char* pEntry, uint16_t value);
    void WriteShort(const char* pSection, const char* pEntry, int16_t value);
    void WriteUINT32(const char* pSection, const char* pEntry, uint32_t value);
    void WriteINT32(const char* pSection, const char* pEntry, int32_t value);
    // Non-finite values are refused with an Error in the log; the entry keeps its value.
    void WriteDFLOAT(const char* pSection, const char* pEntry, double value);
    void WriteFloat(const char* pSection, const char* pEntry, float value);
    void WritePoint(const char* pSection, const char* pEntry, int16_t x, int16_t y);
    void WriteDFLOAT3(const char* pSection, const char* pEntry, double x, double y, double z);
    void WriteRect(const char* pSection, const char* pEntry, int16_t left, int16_t top, int16_t right,
                   int16_t bottom);
    void WriteRGB(const char* pSection, const char* pEntry, uint8_t red, uint8_t green, uint8_t blue);
    void WriteVersion(const char* pSection, const char* pEntry, uint32_t major, uint32_t minor,
                      uint32_t increment);

  private:
    void Open(std::string fn);
    // The entry's value when the section and entry exist; false otherwise.
    bool FindEntry(const char* pSection, const char* pEntry, std::string& value) const;
    // Sets an entry and applies the marking rule.
    void SetEntry(const char* pSection, const char* pEntry, const std::string& value);
    void MarkChanged();
    // The log source name of a typed reader.
    std::string SourceName(const char* prefix, const char* pSection, const char* pEntry) const;
    // The shared integer reader: evaluates or parses, then checks [min, max].
    int64_t GetInteger(const char* prefix, const char* pSection, const char* pEntry, int64_t def, int64_t min,
                       int64_t max, bool* pConverted, bool* pIsDefault);
    // Whether an empty part of a list fails at once or goes to the evaluator.
    enum class EmptyParts { kRefuse, kEvaluate };
    // The shared list reader: an entry of `count` comma-separated expressions,
    // split into parts and evaluated into numbers. A part that does not evaluate
    // is reported as a Warning through `source`, the reader's log source, which
    // the caller keeps live for its whole read.
    bool GetNumbers(const Log::Source& source, const char* pSection, const char* pEntry, std::size_t count,
                    EmptyParts emptyParts, std::string* parts, double* numbers) const;
    // GetNumbers for 16-bit whole numbers (count at most 4); a value out of
    // range is warned about and answers false. `out` is valid only on true.
    bool GetShorts(const char* prefix, const char* pSection, const char* pEntry, std::size_t count,
                   EmptyParts emptyParts, int16_t* out) const;

    IniSharedDocument* m_doc = nullptr;
    bool m_writable = false;
};

// Writes back every held document with unsaved changes (including those whose
// earlier save failed). Answers false, with the file named in the log, when any
// document still holds changes that were not saved (a failed write, a damaged
// file). Runs at process exit.
bool IniFile_FlushAll();

// How many edits have been made through any handle on any document since the
// program started. A reader that keeps values it read may keep them while this
// count (and the file on disk) stays the same.
uint64_t IniFile_EditCount();
