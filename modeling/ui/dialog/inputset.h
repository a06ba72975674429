// The two small interfaces a dialog drives without knowing their makers:
//
// kelInputSet: a group of a dialog's fields through which the dialog
// receives typed or picked values (points, distances) while it runs. The
// interaction subsystem builds the sets; the dialog keeps them in a list,
// makes one active at a time and, in its modal loop, lets the active set
// wait for its input through the central event getter.
//
// kelIter: a visitor over a list of objects (the dialog's controls, a
// page manager's pages): Begin with the count, Visit each item until one
// answers false, and End with the walk's result.
#pragma once

#include <cstdint>

class kelInputSet {
  public:
    virtual ~kelInputSet() = default;

    // Whether the set contains this value (a control of the dialog).
    virtual bool Contains(const void* value) = 0;
    // The set became active (true) or stopped being active (false).
    virtual void SetActive(bool active) = 0;
    // A click on one of the set's controls, by its id.
    virtual void Click(int32_t controlId) = 0;
    // Waits through the central event getter for typed or picked values until
    // the dialog is finished or the leave-current-tool flag is raised; true
    // when it delivered a value.
    virtual bool RunInput() = 0;

    int16_t enabled = 1;
    // After delivering a value, the dialog moves on to the next enabled set.
    int16_t advanceWhenDone = 0;
    // While the set is active, a modal dialog leaves its owner window enabled
    // (so that the user can pick in the drawing windows).
    int16_t keepOwnerEnabled = 1;
};

class kelIter {
  public:
    virtual ~kelIter() = default;
    virtual bool Begin(int32_t /*count*/, void* /*argument*/) { return true; }
    // False stops the walk.
    virtual bool Visit(void* item, void* argument) = 0;
    virtual int32_t End(void* /*argument*/) { return 1; }
};
