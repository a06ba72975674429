// What the pen and fill attributes ask of subsystems that sit above them or
// land later: the pen-style list, the line-pattern names, the polygons' fill,
// groups and solids, the selection manager and the dialogs that edit a value.
//
// The defaults are harmless: an empty pen-style list (which exists, so the
// menus still get their marks), no pattern names, no polygon fill (the fill
// pattern default is kept here), groups and solids treated as plain entities,
// no face mode, and dialogs that answer "cancelled". The program installs its
// subsystems' answers at start-up; tests install fakes over test entities.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/cad_entities/entity/flagdata.h"

class EntData;

class PenUiServices {
  public:
    virtual ~PenUiServices() = default;

    // ---- the pen-style list ----
    // Whether the list exists (no marks are set without it).
    virtual bool HasPenStyles() const { return true; }
    // The built-in styles (flag word not 0), all styles, the user styles.
    virtual int PenStyleCount() const { return 0; }
    virtual int PenStyleCountAll() const { return 0; }
    virtual int PenStyleCountUser() const { return PenStyleCountAll() - PenStyleCount(); }
    // Style k (1-based): its pen (colour, pattern, scale, weight), its name and
    // whether it is a user style (flag word 0).
    virtual bool PenStyle(int /*k*/, LineFont* /*out*/) const { return false; }
    virtual std::string PenStyleName(int /*k*/) const { return {}; }
    virtual bool PenStyleIsUser(int /*k*/) const { return false; }
    // The first style with exactly that colour, weight, pattern and scale; 0 when none.
    virtual int PenStyleFindMatch(const Color8& /*color*/, float /*weight*/, uint8_t /*pattern*/,
                                  float /*scale*/) const {
        return 0;
    }
    // Removes user style n (1-based among the user styles); true when removed.
    virtual bool PenStyleRemoveUser(int /*n*/) { return false; }
    // The pen-style dialog on user style n (0: a new style).
    virtual void PenStyleDialog(int /*n*/) {}

    // ---- line patterns ----
    // The name and preview text of line pattern p; false when there is none.
    virtual bool PatternName(int /*p*/, std::string* /*name*/, std::string* /*preview*/) const {
        return false;
    }
    // The line-pattern dialog for the pen: 0 cancelled, 1 applied to the
    // selection, 2 applied to the default pen.
    virtual int ChoosePatternForPen() { return 0; }

    // ---- polygons ----
    // The fill colour and pattern of a polygon; false for any other entity.
    virtual bool PolygonFill(const EntData& /*polygon*/, Color8* /*color*/, uint8_t* /*pattern*/) const {
        return false;
    }
    virtual void SetPolygonFillColor(EntData& /*polygon*/, const Color8& /*color*/) {}
    virtual void SetPolygonFillPattern(EntData& /*polygon*/, uint8_t /*pattern*/) {}
    // The program-wide default fill pattern of new polygons.
    virtual uint8_t DefaultFillPattern() const { return defaultFillPattern_; }
    virtual void SetDefaultFillPattern(uint8_t code) { defaultFillPattern_ = code; }
    // Crosshatches the selection (mode 0 or 1).
    virtual void CrosshatchSelection(int /*mode*/) {}

    // ---- groups ----
    virtual void GroupSaveMembersForUndo(EntData& /*group*/) {}
    // The weight on the group and its live members; the default sets the pen.
    virtual void GroupSetPenWeight(EntData& group, float weight);
    // The colour through the entity interface (a group gives it to its members).
    virtual void SetEntityColor(EntData& entity, const Color8& color);

    // ---- solids and the selection manager ----
    virtual int SolidFaceCount(EntData& /*solid*/) const { return 0; }
    // Records the solid's own data (its per-face colours) for undo.
    virtual void SolidSaveForUndo(EntData& /*solid*/) {}

    // ---- the foreground colour preference ----
    virtual Color8 ForegroundColor() const { return Color8(); }

    // ---- value dialogs (false: cancelled) ----
    // The size dialog editing a weight in place.
    virtual bool AskWeight(const std::string& /*prompt*/, const std::string& /*unitLabel*/,
                           double* /*value*/) {
        return false;
    }
    // The arrow size dialog on a working pen.
    virtual bool ArrowSizeDialog(LineFont* /*pen*/, const std::string& /*title*/) { return false; }

  private:
    uint8_t defaultFillPattern_ = 0;
};

// The pen menus and palettes follow a selection update: 1 opens one, 2 closes
// it, and the outermost close refreshes them (the selection set's update
// bracket calls it).
void penui_SelectionUpdate(int mode);

PenUiServices& penui_Services();
// The caller keeps ownership; null restores the defaults.
void penui_SetServices(PenUiServices* services);
