// What the context menus ask of subsystems that sit above them or land later,
// through one narrow interface that the program installs and tests fake:
//   showing a popup       over the current drawing window, through the event
//                         getter (the default; journals record the choice);
//   dialogs               Edit Object and Change Type;
//   symbols               the definitions, their two system layers, the
//                         current symbol and the Symbol Manager;
//   sketches              the sketch of an entity, entering it, the sketch
//                         that owns a dimension, driving and reference
//                         dimensions;
//   render materials      the material of an entity, its name, the library
//                         and the material dialog;
//   drawing views         the popup of the active drawing view;
//   solids and surfaces   their edge curves, copies with their feature
//                         history, linked instances and their sources, and
//                         the render properties handed to a copy.
// Each default answers as the program does while that subsystem is absent:
// the items it would serve are not offered, the walks find nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class EntData;
class PopupMenu;

class EntMenuServices {
  public:
    virtual ~EntMenuServices() = default;

    // ---- showing a popup ----
    // Shows the menu at screen point (x, y) over the current drawing window
    // and waits for the choice: the chosen item number, and its menu's base
    // in *base; 0 and 0 for a dismissed menu (also when there is no window).
    virtual int32_t TrackPopup(PopupMenu& menu, int16_t x, int16_t y, int32_t* base);

    // ---- symbols ----
    // Whether symbol definitions can be made at all.
    virtual bool HasSymbols() const { return false; }
    // A new definition at the origin with its default name, appended to the
    // model list; null on failure.
    virtual EntData* CreateSymbolDefinition() { return nullptr; }
    // The symbol construction and display layers, made when missing; -1 without.
    virtual int16_t SymbolConstructionLayer() { return -1; }
    virtual int16_t SymbolDisplayLayer() { return -1; }
    virtual int32_t CountSymbolDefinitions() const { return 0; }
    virtual void SetCurrentSymbol(int32_t /*index*/) {}
    // The Symbol Manager, modal.
    virtual void RunSymbolManager() {}

    // ---- sketches ----
    // The sketch of an entity (for a solid or surface: of the feature that
    // owns the face id); null when none.
    virtual EntData* SketchFor(EntData& /*entity*/, int32_t /*faceId*/) { return nullptr; }
    virtual void EditSketch(EntData& /*sketch*/) {}
    // The live sketch that owns a dimension; null when none.
    virtual EntData* SketchOwning(EntData& /*dimension*/) { return nullptr; }
    // The dimension's driving bit, and making it a reference dimension
    // (re-solving the active sketch) or a driving one.
    virtual bool IsDrivingDimension(const EntData& /*dimension*/) const { return false; }
    virtual void MakeDimensionReference(EntData& /*dimension*/) {}
    virtual void MakeDimensionDriving(EntData& /*dimension*/) {}

    // ---- texts ----
    // Opens the text for editing where it stands; whether the editing ran.
    virtual bool EditText(EntData& /*text*/) { return false; }

    // ---- render materials ----
    // The render-properties name of the entity's material; false when it has none.
    virtual bool FindMaterial(EntData& /*entity*/, std::string* /*name*/) { return false; }
    virtual void RenameMaterial(EntData& /*entity*/, const std::string& /*name*/) {}
    // Adds the material to a library folder the user picks; true when added
    // (the record's first flag is then set).
    virtual bool AddMaterialToLibrary(EntData& /*entity*/) { return false; }
    virtual void EditMaterial(EntData& /*entity*/) {}

    // ---- drawing views ----
    // The popup of the active drawing view at screen point (x, y).
    virtual void RunDrawingViewPopup(EntData& /*view*/, int16_t /*x*/, int16_t /*y*/) {}
    // The drawing view whose frame holds screen point (x, y), or null.
    virtual EntData* DrawingViewAt(int16_t /*x*/, int16_t /*y*/) { return nullptr; }

    // ---- solids and kernel surfaces ----
    // Whether copies with history and linked instances can be made (their
    // items are offered greyed until then).
    virtual bool CanCopyWithHistory() const { return false; }
    virtual bool CanMakeInstances() const { return false; }
    // The edge curves a solid or kernel surface keeps, in order (each with its edge id).
    virtual void EdgeCurves(EntData& /*body*/, std::vector<EntData*>* /*out*/) {}
    // The solid an instance solid was made from; null for a solid that is no instance.
    virtual EntData* InstanceSource(EntData& /*solid*/) { return nullptr; }
    // A copy of the entity with its feature history: every new entity in
    // *made (none in the model yet), the copy of the entity itself in *copy;
    // false when no copy was made.
    virtual bool CopyWithHistory(EntData& /*entity*/, std::vector<EntData*>* /*made*/, EntData** /*copy*/) {
        return false;
    }
    // A linked instance of the entity with the identity transform (of a
    // solid's root solid), not yet in the model; null when none was made.
    virtual EntData* MakeInstance(EntData& /*entity*/) { return nullptr; }
    // The source's render properties handed to an entity made from it.
    virtual void PassRenderProps(EntData& /*source*/, EntData& /*result*/) {}
};

EntMenuServices& entmenu_Services();
// The caller keeps ownership; null restores the defaults.
void entmenu_SetServices(EntMenuServices* services);
