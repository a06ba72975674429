// The rules of persistent ids on plain id arrays.
#include "platform/kernel/ids.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>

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
    // Where each id occurs, in ascending position: the rule asks for occurrence counts
    // and the second occurrence, and a body may have thousands of faces.
    std::unordered_map<Id, std::vector<size_t>> where;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] != kNoId)
            where[ids[i]].push_back(i);
    }
    auto taken = [&](int64_t c) {
        auto it = where.find(static_cast<Id>(c));
        return c <= std::numeric_limits<Id>::max() && it != where.end() && !it->second.empty();
    };
    int64_t generation = 1;
    for (size_t i = 0; i < ids.size(); ++i) {
        const Id a = ids[i];
        if (a == kNoId)
            continue;
        std::vector<size_t>& at = where[a];
        if (at.size() < 2)
            continue;
        // The second occurrence counted from the start of the array.
        const size_t j = at[1];
        // The first candidate is a + g steps; each further one adds one more step than the
        // last, until one is free (a candidate used unchecked could repeat an id and leave
        // the repair undone). Arithmetic is done in 64 bits so that a long run of repeats
        // cannot overflow; the search ends once a candidate no longer fits.
        int64_t c = a + generation * kIdStep;
        for (int64_t k = 1; taken(c); ++k)
            c += (generation + k) * kIdStep;
        ++generation;
        at.erase(at.begin() + 1);
        if (c > std::numeric_limits<Id>::max()) {
            ids[j] = kNoId;  // no derived id fits: leave it unlabelled
            continue;
        }
        ids[j] = static_cast<Id>(c);
        std::vector<size_t>& atC = where[ids[j]];
        atC.insert(std::lower_bound(atC.begin(), atC.end(), j), j);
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
    std::unordered_set<Id> present(fresh.begin(), fresh.end());
    for (size_t i = 0; i < m; ++i) {
        if (fresh[i] != kNoId)
            continue;
        if (i < n && old[i] != kNoId && (n == m || !present.count(old[i])))
            fresh[i] = old[i];
        else
            fresh[i] = counter.take();
        present.insert(fresh[i]);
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
