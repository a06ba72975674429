// How a value typed into the edit bar changes an existing solid, the same
// for every solid tool's bar editor (blocks, profile solids, blends,
// chamfers, holes): a change is recorded only when the solid was rebuilt
// with it.
//
// Values that are those in force change nothing and record nothing. Values
// that differ are one undo command: the solid's parameters (and, where the
// write moves them, its points) recorded, the values written, the solid
// rebuilt, and, for a solid inside a feature chain, what depends on it
// rebuilt too, so that the solid the user sees shows the change at once.
// When the kernel refuses a rebuild the command is taken back: the solid,
// its body, ids and both undo lists are as they were.
//
// A tool's typed values go on changing the solid the tool made or changed
// last: while the tool runs, Enter leaves that solid attached to the edit
// bar (SolBarKeepsEntity), and a solid the tool keeps itself is found again
// only while it is still in the model (SolKeptSolid).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class EntData;
class SolidClass;

enum class SolTypedOutcome : uint8_t {
    kUnchanged,  // the values are those in force: nothing done or recorded
    kChanged,    // rebuilt with them: one command kept
    kRefused,    // the kernel refused them: nothing stays of the attempt
};

struct SolTypedChange {
    SolidClass* solid = nullptr;
    // The undo command's name, a string id.
    uint32_t undoText = 0;
    // Writes the typed values into the solid: its parameters, records and
    // points. It is called twice (a trial that finds whether anything
    // differs, then the change itself), so it must only depend on the typed
    // values and the solid's state.
    std::function<void(SolidClass&)> write;
    // The write moves the solid's points: they are recorded too.
    bool movesPoints = false;
    // The caller holds a command open over several solids (the Edit Object
    // window's Apply): the change is recorded into it and the solid and its
    // dependents are marked for the caller's one regeneration, which takes
    // the whole command back when a rebuild is refused. Nothing is rebuilt or
    // drawn here; a change that would alter nothing still records nothing.
    bool joinsOpenCommand = false;
};

// Applies the change (see the file comment). A change without a solid or a
// write is unchanged. A change that joins the caller's command answers
// kChanged once recorded and written (kUnchanged without an open command).
SolTypedOutcome soltool_ApplyTypedChange(const SolTypedChange& change);

// For a caller that writes typed values straight into a solid: the values
// taken before the writes; Apply makes what was written since one typed
// change of the solid from them (soltool_ApplyTypedChange), its points
// recorded too.
class SolTypedValues {
  public:
    explicit SolTypedValues(const SolidClass& solid);
    ~SolTypedValues();
    SolTypedValues(const SolTypedValues&) = delete;
    SolTypedValues& operator=(const SolTypedValues&) = delete;
    SolTypedOutcome Apply(SolidClass& solid, uint32_t undoText) const;

  private:
    struct Taken;
    std::unique_ptr<Taken> taken_;
};

// The solid a tool's typed values change: the one it kept, while that is
// still a live solid of the model. It is found again by its place in the
// model list and its entity id, so a solid that was freed, and whose memory
// a new entity took, is never answered for it.
class SolKeptSolid {
  public:
    void Keep(SolidClass* solid);
    void Forget();
    // The kept solid while it is live (also hidden inside a feature chain).
    SolidClass* Live() const;

  private:
    SolidClass* solid_ = nullptr;
    const EntData* entity_ = nullptr;
    int32_t id_ = 0;
};

// While it lives, Enter in the edit bar leaves the bar's entity attached
// (the bar's release mode 0), so that further typed values change the same
// solid; the mode before comes back at its end.
class SolBarKeepsEntity {
  public:
    SolBarKeepsEntity();
    ~SolBarKeepsEntity();
    SolBarKeepsEntity(const SolBarKeepsEntity&) = delete;
    SolBarKeepsEntity& operator=(const SolBarKeepsEntity&) = delete;

  private:
    int16_t mode_ = 1;
};
