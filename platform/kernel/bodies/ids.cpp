// The rules of persistent ids on plain id arrays.
#include "platform/kernel/bodies/ids.h"

#include <algorithm>
#include <limits>

#include "platform/kernel/bodies/id_table.h"

namespace tvk {

Id IdCounter::take() {
    Id id = next_;
    if (next_ < std::numeric_limits<Id>::max())
        ++next_;
    return id;
}

void IdCounter::raiseAbove(Id id) {
    if (id >= next_ && id < std::numeric_limits<Id>::max())
        next_ = id + 1;
}

IdCounter& globalIdCounter() {
    static IdCounter counter;
    return counter;
}

Id baseId(Id id) {
    if (id < kIdStep)
        return id;
    for (int64_t k = 1; k <= 99; ++k) {
        if (k * kIdStep < id && id < (k + 1) * kIdStep)
            return static_cast<Id>(id - k * kIdStep);
    }
    return kNoId;
}

bool idsMatch(Id a, Id b, bool loose) {
    if (a == b)
        return true;
    if (!loose || (a < kIdStep && b < kIdStep))
        return false;
    // "No id" and ids without a base share the base -1; comparing those would let
    // a loose lookup of such an id find any face that carries no id at all.
    const Id base = baseId(a);
    return base != kNoId && base == baseId(b);
}

void assignIds(std::vector<Id>& ids, bool renumber, IdCounter& counter) {
    for (Id& id : ids) {
        if (renumber || id == kNoId)
            id = counter.take();
    }
}

void uniquifyIds(std::vector<Id>& ids) {
    // The rule walks the array in order; at each position it asks whether the id there
    // occurs twice or more and, if so, relabels its second occurrence counted from the
    // start. Taken literally that is quadratic. The same relabelling in one pass: at the
    // first occurrence of an id its second occurrence is relabelled; every later
    // occurrence is, when its turn comes, the second one left (those before it have been
    // relabelled), so it is relabelled itself. Ids never leave the array (the first
    // occurrence stays), so the ids taken only grow.
    const int32_t n = static_cast<int32_t>(std::min<size_t>(ids.size(), std::numeric_limits<int32_t>::max()));
    IdTable table(ids, 0);
    for (int32_t i = 0; i < n; ++i) {
        if (ids[i] != kNoId)
            table.note(ids[i], i);
    }
    int64_t generation = 1;
    for (int32_t i = 0; i < n; ++i) {
        const Id a = ids[i];
        if (a == kNoId)
            continue;
        const IdTable::Entry& e = *table.find(a);
        int32_t j;
        if (e.first == i) {
            if (e.second < 0)
                continue;
            j = e.second;
        } else {
            j = i;
        }
        // The first candidate is a + g steps; each further one adds one more step than the
        // last, until one is free (a candidate used unchecked could repeat an id and leave
        // the repair undone). Arithmetic is done in 64 bits so that a long run of repeats
        // cannot overflow; the search ends once a candidate no longer fits.
        constexpr int64_t kMax = std::numeric_limits<Id>::max();
        int64_t c = a + generation * kIdStep;
        for (int64_t k = 1; c <= kMax && table.contains(static_cast<Id>(c)); ++k)
            c += (generation + k) * kIdStep;
        ++generation;
        if (c > kMax) {
            ids[j] = kNoId;  // no derived id fits: leave it unlabelled
            continue;
        }
        ids[j] = static_cast<Id>(c);
        table.note(ids[j], j);
    }
}

void transferIds(const std::vector<Id>& old, std::vector<Id>& fresh, TransferMode mode, IdCounter& counter) {
    const size_t n = old.size();
    const size_t m = fresh.size();
    if (mode == TransferMode::positional) {
        for (size_t i = 0; i < m; ++i) {
            if (i < n && old[i] != kNoId)
                fresh[i] = old[i];
            else if (fresh[i] == kNoId)
                fresh[i] = counter.take();
        }
        return;
    }
    // The ids present in the new list, kept up to date as entries are filled.
    IdTable present(fresh, 0);
    for (size_t i = 0; i < m; ++i) {
        if (fresh[i] != kNoId)
            present.note(fresh[i], 0);
    }
    for (size_t i = 0; i < m; ++i) {
        if (fresh[i] != kNoId)
            continue;
        if (i < n && old[i] != kNoId && (n == m || !present.contains(old[i])))
            fresh[i] = old[i];
        else
            fresh[i] = counter.take();
        present.note(fresh[i], 0);
    }
}

void applyIdsByPosition(std::vector<Id>& ids, const std::vector<Id>& values) {
    const size_t count = std::min(ids.size(), values.size());
    std::copy_n(values.begin(), count, ids.begin());
}

void raiseCounterAbove(const std::vector<Id>& ids, IdCounter& counter) {
    for (Id id : ids)
        counter.raiseAbove(id);
}

}  // namespace tvk
