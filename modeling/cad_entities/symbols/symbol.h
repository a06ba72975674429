// SymbolClass: the symbol entity (type 21), a piece of drawing made once and
// shown in many places.
//
// Subtype 1 is a definition: a name, one def point (its base point) and
// member entities, each linked to it as a parent over LINK_SYMBOL. Subtype 2
// is an instance: it is a child of its definition over LINK_INSTANCE (state
// 1, so deleting the definition removes its instances) and shows the
// definition's members through one matrix of its own, without copies. Its
// def points are the insertion point, and for a two-point instance the
// direction point. Outside editing, definitions and members are hidden and
// the members lie on layer 30000, which names no layer.
//
// Definitions can hold instances of other definitions. A placement that would
// make a definition contain itself is refused (symbol_WouldNest), and drawing
// and extents stop at SYMBOL_MAX_DEPTH nested instances, so that a cycle read
// from a damaged document cannot recurse without end.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/math/matrix3d.h"

class EntListClass;
class kelList;

inline constexpr uint8_t SYMBOL_DEFINITION = 1;
inline constexpr uint8_t SYMBOL_INSTANCE = 2;
// The layer index that members of a definition lie on outside editing.
inline constexpr int16_t SYMBOL_MEMBER_LAYER = LAYER_SYMBOL_MEMBERS;
inline constexpr std::size_t SYMBOL_NAME_SIZE = 80;
// The most instances drawn or measured inside one another.
inline constexpr int SYMBOL_MAX_DEPTH = 16;
inline constexpr const char* SYMBOL_DISPLAY_LAYER_NAME = "SymbolDisLayer";
inline constexpr const char* SYMBOL_CONSTRUCTION_LAYER_NAME = "SymbolConLayer";

// The symbol's own fields, in record order: a plain value that undo records
// and copies take whole.
struct SymbolData {
    Pt3D scale{1.0, 1.0, 1.0};
    Pt3D rotation{0.0, 0.0, 0.0};  // z: degrees about the instance's normal
    Pt3D xAxis{1.0, 0.0, 0.0};
    Pt3D yAxis{0.0, 1.0, 0.0};
    Matrix3D instanceMatrix;  // definition space to the instance's place
    Matrix3D inverseMatrix;
    std::array<char, SYMBOL_NAME_SIZE> name{};
    // 0 none; 1 a half turn about Y; 2 and 3 a half turn about X.
    int8_t flipMode = 0;
};
static_assert(std::is_trivially_copyable_v<SymbolData>, "SymbolData is a plain value");

class SymbolClass : public EntData {
  public:
    // Axes from the active work plane when there is one.
    SymbolClass();
    ~SymbolClass() override;

    // Version 1 record; 101.
    int WriteData(FILE* stream, signed char mode, int generation) override;
    // 100 in stream mode 4 or for another version (stepped over by its
    // length); a definition read gets identity matrices and is hidden.
    int ReadData(FILE* stream, signed char mode) override;
    int16_t Undo(int action, int32_t value) override;
    // Grows the box by the members' boxes, carried into place for an
    // instance (view space in mode 4); an empty result gives def point 0.
    void GetExtents(int flags, Pt3D* min, Pt3D* max) override;
    // Mode 1 moves the marked points (a two-point instance dragged by its
    // insertion point moves whole); mode 2 transforms every def point.
    void Transform(int kind, Matrix3D matrix) override;
    // An instance copy linked to the same definition; null for a definition,
    // an instance without one, or while the clipboard list is current.
    EntData* Clone(const Matrix3D& matrix) const override;
    int Pick(PickRequest* request, PickResult* hit, void* hitData) override;
    int Update() override;
    void Draw(int mode) override;
    const char* DefaultName(char* buffer, int size, int withId) override;
    // Also names the definition (symbolName), cut to 79 characters.
    const char* SetName(const char* text) override;

    SymbolData& Data() { return data_; }
    const SymbolData& Data() const { return data_; }
    std::string SymbolName() const;
    void SetSymbolName(const std::string& name);
    bool IsDefinition() const { return IsSubType() == SYMBOL_DEFINITION; }
    bool IsInstance() const { return IsSubType() == SYMBOL_INSTANCE; }

    double GetScale() const { return data_.scale.x; }
    void SetScale(double s) { data_.scale = Pt3D(s, s, s); }
    double GetRotation() const { return data_.rotation.z; }
    void SetRotation(double degrees) { data_.rotation.z = degrees; }

  private:
    SymbolData data_;
};

// The entity as a symbol (type 21), or null.
SymbolClass* symbol_Of(EntData* entity);
const SymbolClass* symbol_Of(const EntData* entity);

// Recomputes an instance's matrix from its definition, points, scale,
// rotation and flip (identity without a definition).
void symbol_ComputeMatrix(SymbolClass& symbol);
// The layers "SymbolDisLayer" and "SymbolConLayer", made when absent; -1
// without a layer table.
int16_t symbol_GetDisLayer();
int16_t symbol_GetConLayer();
// A new definition with the base point and the name (or the default name),
// appended to the model list; false when none could be made.
bool symbol_NewDefinition(SymbolClass** out, const Pt3D& base, const char* name);
// A new instance (not appended, not updated), linked to the definition when given.
SymbolClass* symbol_NewInstance(SymbolClass* definition, int count, const Pt3D* points, int8_t flip,
                                const Pt3D& scale, const Pt3D& rotation);
// An instance's definition; false for other subtypes or when it has none.
bool symbol_GetDefinition(const EntData* symbol, SymbolClass** out);
// Live definitions of the model list, and the current definition by index
// among them (one index shared by the placement tool and the manager).
int32_t symbol_CountDefinitions();
int32_t symbol_GetCurrentIndex();
void symbol_SetCurrentIndex(int32_t index);
bool symbol_GetCurrentDefinition(SymbolClass** out);
// The index-th live definition's name and its instance count ("%ld  ").
bool symbol_GetDefinitionInfo(int32_t index, std::string* name, std::string* count);
// The Symbol Manager's rows: every live definition's name and instance count
// text, in index order, from one walk of the model list (the per-index
// lookup above walks the list for each row).
struct SymbolRow {
    SymbolClass* definition = nullptr;
    std::string name;
    std::string count;
};
std::vector<SymbolRow> symbol_DefinitionRows();
// Children over LINK_INSTANCE, deleted ones included.
int32_t symbol_CountInstances(const EntData* definition);
// The first definition of the list whose name is exactly `name`.
SymbolClass* symbol_FindDefinition(EntListClass* list, const char* name);
SymbolClass* symbol_FindDefinition(const kelList& list, const char* name);
// Whether an instance of `placed` inside `container` would make a definition
// contain itself: `placed` is `container`, or holds an instance of it at any depth.
bool symbol_WouldNest(const SymbolClass* placed, const SymbolClass* container);
// Links every live entity of the model list on the construction layer (other
// than the definition) to the definition as a member.
void symbol_CollectMembers(SymbolClass& definition, int16_t constructionLayer);
// Undo restore of a symbol's own data.
void symbol_RestoreData(EntData* entity, const SymbolData* saved);

// The symbol-editing switch: on from the start of definition editing to its end.
bool symbol_EditingOn();
void symbol_SetEditing(bool on);

// Drawing through an instance: the view that the members draw through takes
// the instance's matrix first. The default works on the current view: the
// 2D path maps points through the view's own matrix and the OpenGL path
// through the model-view matrix, so both take the instance's matrix.
class SymbolDrawPort {
  public:
    virtual ~SymbolDrawPort() = default;
    virtual void PushInstance(const Matrix3D& /*instance*/) {}
    virtual void PopInstance() {}
    // Whether the normal-drawing flag is off (the manager's preview draws).
    virtual bool Previewing() const { return false; }
    // The preview window, view coordinates (for the clamped base mark).
    virtual bool PreviewWindow(Pt3D* /*min*/, Pt3D* /*max*/) const { return false; }
};
SymbolDrawPort& symbol_DrawPort();
// Installs the port (null restores the default); the caller keeps it alive.
void symbol_SetDrawPort(SymbolDrawPort* port);
// The normal-drawing switch of the default port: off (previewing) while the
// preview draws, with its window in view coordinates.
void symbol_SetPreview(bool on, const Pt3D& windowMin, const Pt3D& windowMax);

// The Symbol Manager's preview: the current definition with its members,
// looked at along standard view 3 and fitted into the rectangle of the
// current port (screen pixels) with a fifth of its size to spare on each
// side. The rectangle grown by 10 pixels is filled with the background
// colour, and the rectangle framed in grey; unframed (framed false), the
// rectangle is cleared too and the grown one outlined in the foreground
// colour. Without a current definition only the frames draw. The window's
// view is left as it was.
void symbol_DrawPreview(int16_t left, int16_t top, int16_t right, int16_t bottom, bool framed);
