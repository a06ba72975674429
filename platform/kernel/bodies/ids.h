// The rules of persistent face and edge ids, as pure logic on id arrays.
//
// Every face and edge of a body carries a signed 32-bit id (-1: none). New ids come
// from one program-wide counter (1, 2, 3, ...). Ids below 100000 are base ids; a
// base id plus k * 100000 (k = 1..99) is an id derived from it, made when one id
// turns up on several faces (or edges) of a body, as after a face is split. These
// functions hold the rules on plain arrays (one array per kind, in list order), so
// they are tested without any geometry; body_ids.h applies them to bodies.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/kernel/bodies/core.h"

namespace tvk {

// Derived ids lie generations of this step above their base id (see baseId).
inline constexpr Id kIdStep = 100000;

// The source of new ids.
class IdCounter {
  public:
    // Returns the next id and advances the counter.
    Id take();
    // The id `take` would return.
    Id peek() const { return next_; }
    // Back to 1, as when the model is discarded.
    void reset() { next_ = 1; }
    // Makes the counter exceed `id` (it never goes down).
    void raiseAbove(Id id);

  private:
    Id next_ = 1;
};

// The program-wide counter.
IdCounter& globalIdCounter();

// The base of an id: the id itself below 100000; id - k * 100000 strictly between
// k * 100000 and (k + 1) * 100000 for k = 1..99; -1 for anything else.
Id baseId(Id id);

// Equal ids match. With `loose`, ids also match when they have the same base, unless
// both are base ids. "No id" (-1) and ids without a base only ever match themselves.
bool idsMatch(Id a, Id b, bool loose);

// Gives every entry without an id (-1) a new one; with `renumber`, every entry a new one.
void assignIds(std::vector<Id>& ids, bool renumber, IdCounter& counter);

// Repairs repeated ids: the second and later occurrences of an id, in order, get derived
// ids (a + g * 100000 with the generation g counting the repairs made in this array;
// while a candidate is present, the next adds one more step than the last). An entry
// whose candidate no longer fits 32 bits becomes -1. Entries of -1 stay.
void uniquifyIds(std::vector<Id>& ids);

enum class TransferMode : int {
    fill = 1,        // entries without an id take the old id at their position when that is safe
    positional = 3,  // every entry takes the old id at its position; entries past the old list keep
                     // their own or get a new one
};

// Carries the ids of an old list to a new list of the same kind (see TransferMode).
// Filling: entry i of `fresh` without an id takes old[i] when i < old.size() and the
// lists are of equal length or old[i] is not in `fresh` (and old[i] is an id);
// otherwise a new id. Entries that already carry an id keep it.
void transferIds(const std::vector<Id>& old, std::vector<Id>& fresh, TransferMode mode, IdCounter& counter);

// Overwrites entry i with values[i] for every position both have.
void applyIdsByPosition(std::vector<Id>& ids, const std::vector<Id>& values);

// The largest id of an array raised into the counter (see IdCounter::raiseAbove).
void raiseCounterAbove(const std::vector<Id>& ids, IdCounter& counter);

}  // namespace tvk
