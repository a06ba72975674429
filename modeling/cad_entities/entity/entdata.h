// EntData: the base class of every entity of the model.
//
// It holds what all entities share: the def points that define the entity, the
// display points that draw it, a misc-data block, the name, the point marks,
// the extents cache, the head of the link list, the snap data, the constraint
// node and the FlagData header (flagdata.h); and it declares the virtual
// operations through which the rest of the system treats any entity alike:
// writing and reading, drawing, extents, picking, transforming, updating, names,
// colour and layer. Each class overrides what it needs; the base behaviour is
// what a plain polyline of def points would do.
//
// The common entity header on file (WriteBinaryHeader / ReadBinaryHeader) is
// here too, since it reads and writes the base's own fields.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/math/dpt3d.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class EntListClass;
struct PickRequest;
struct PickResult;
struct LinkRecord;

// Results of the entity readers and writers.
inline constexpr int ENT_READ_DECLINED = 100;  // record kept as a generic entity
inline constexpr int ENT_READ_OK = 101;
inline constexpr int ENT_READ_FAILED = 102;  // the document read stops

// The format version of a newly made entity.
inline constexpr double ENT_FORMAT_VERSION_NEW = 84.1;

// Far limit of the modelling space; an unset box runs from +limit to -limit.
inline constexpr double ENT_FAR_LIMIT = 1e12;

// Cached world box, view-space box and screen rectangle of one entity.
struct ExtentsCache {
    Pt3D worldMin{ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT};
    Pt3D worldMax{-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT};
    Pt3D viewMin{ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT};
    Pt3D viewMax{-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT};
    int16_t left = 0, top = 0, right = 0, bottom = 0;

    static bool IsEmpty(const Pt3D& min) { return min.x == ENT_FAR_LIMIT || min.x == -ENT_FAR_LIMIT; }
    void UnsetWorld();
    void UnsetView();
};

// A marked def point: its index and a kind (1 = drawn while editing).
struct PointMark {
    int32_t index = 0;
    int16_t kind = 0;
};

// Flags of ComputeExtents.
inline constexpr int EXT_ALL = 1;
inline constexpr int EXT_WORLD = 2;  // implies the view box
inline constexpr int EXT_VIEW = 4;

// The index value of AccessPts that gives the array start unchecked.
inline constexpr int32_t ENT_PTS_START = -99;

// A counter that moves on whenever an entity's extents cache is made, freed
// or computed to other values, an entity list gains, loses or replaces an
// entity, or an entity is deleted. Data derived from the lists' entities and
// their screen boxes (the snap layer's and the picks' indexes) is current
// while the counter has not moved: an index built at one value answers
// exactly as a walk of the list.
uint64_t ent_ExtentsEpoch();
void ent_NoteExtentsChanged();

class EntData {
  public:
    EntData();
    virtual ~EntData();
    EntData(const EntData&) = delete;
    EntData& operator=(const EntData&) = delete;

    // ---- virtual operations ----
    virtual bool HasExtents() const { return true; }
    virtual int32_t NumDefPts() const { return static_cast<int32_t>(pts_.size()); }
    virtual int Reserved3() const { return 4; }
    virtual int Reserved4() const { return 0; }
    // WriteBinaryHeader, then WriteData; the result of WriteData (0 when the header failed).
    virtual int Write(FILE* stream, signed char mode, int generation);
    // ReadBinaryHeader; on success ReadData, else ENT_READ_FAILED (or the header's 100).
    virtual int Read(FILE* stream, signed char mode);
    virtual int WriteData(FILE* stream, signed char mode, int generation);
    virtual int ReadData(FILE* stream, signed char mode);
    virtual void SaveClipPlanes(bool save);
    virtual void DisableClipPlanes();
    // Records this entity's state for the open undo command; the base records nothing.
    virtual int16_t Undo(int action, int32_t value);
    virtual int DisplaySegments() const;
    virtual void SetDisplayMode(int mode);
    virtual void Tessellate(int kind, double a, double b);
    virtual void AssignMiscData(int32_t size);
    virtual bool IsVisible() const;
    virtual void ComputeExtents(int flags);
    virtual void GetExtents(int flags, Pt3D* min, Pt3D* max);
    virtual void Transform(int kind, Matrix3D matrix);
    virtual int Assign(const EntData* from);
    // A transformed copy whose header comes from FlagData::Duplicate; the base has none.
    virtual EntData* Clone(const Matrix3D& matrix) const;
    // Hit test against a pick request (def points and/or display points, as the request asks).
    virtual int Pick(PickRequest* request, PickResult* hit, void* hitData);
    virtual bool PickScreenBox(int x, int y, int aperture);
    virtual int16_t GetLayer() const { return flags_.layer; }
    // Stores the layer and gives the old one; deselects and erases `entity`
    // when the new layer is hidden.
    virtual int16_t SetLayer(int16_t layer, EntData* entity);
    virtual void DrawDefPoints(int mode, int marker);
    virtual int Update();
    virtual int32_t Category() const;
    virtual void DrawAs(int mode);
    virtual void Draw(int mode);
    virtual const char* SetName(const char* text);
    virtual const char* GetName(char* buffer, int size);
    virtual const char* SetNameWrapper(const char* text) { return SetName(text); }
    virtual const char* GetNameWrapper(char* buffer, int size) { return GetName(buffer, size); }
    virtual const char* DefaultName(char* buffer, int size, int withId);
    virtual int SetPointMarks(int32_t count, const int32_t* indices, int16_t kind);
    virtual void AddPointMark(int32_t index, int16_t kind);
    virtual void RemovePointMark(int32_t index, int16_t kind);
    virtual int RelinkDrawingViews(int recordUndo, int resetChildren);
    virtual void SetColorRGB(uint8_t red, uint8_t green, uint8_t blue) { SetColor(Color8(red, green, blue)); }
    virtual void SetColor(const Color8& color) { flags_.pen.SetColor(color); }
    virtual void GetColor(Color8* out) const;
    virtual void Reverse() {}
    // A drawing view's rescale of the pen sizes from scale a to scale b: the
    // base multiplies the pattern scale by b / a (nothing when a is not above 1e-6).
    virtual int ScaleLineWidth(double a, double b);
    virtual bool SetSurfaceStyle(int /*kind*/) { return true; }
    virtual void SetSecondColor(int /*mode*/, const Color8& /*color*/) {}
    virtual void* GetFaceList();
    virtual int PickPriority() const { return 20; }
    // The edge-id record of a curve, stored in the common header from version 3;
    // called for the curve category only. The curve classes override both. Both
    // answer ENT_READ_OK (101); the reader ENT_READ_DECLINED (100) for a record
    // it stepped over. Stream failures show in FIO_Failed.
    virtual int16_t WriteEdgeId(FILE* /*stream*/, signed char /*mode*/) { return ENT_READ_OK; }
    virtual int16_t ReadEdgeId(FILE* /*stream*/, signed char /*mode*/) { return ENT_READ_OK; }
    // For a generic entity: the type code of the record it stands for (written
    // in its header in place of 18); 0 for every other class.
    virtual int32_t GenericStandsFor() const { return 0; }
    // Whether every coordinate, radius and length the entity keeps is a number
    // within the model's range (tvk::kModelRange, the bound the kernel keeps to):
    // the document reader refuses a record that holds one beyond it, so that it
    // never reaches the kernel. The base checks the definition points; a class
    // that keeps other such values checks them too.
    virtual bool ModelValuesInRange() const;
    // Whether a document of the save generation holds the entity at all: the
    // writer leaves one that it does not hold out whole, type code included.
    virtual bool SavedInGeneration(int /*generation*/) const { return true; }

    // ---- header accessors ----
    FlagData& Flags() { return flags_; }
    const FlagData& Flags() const { return flags_; }
    // 0 gives the type code; a nonzero code gives the type code when equal, else 0.
    int32_t Type(int32_t code = 0) const {
        return code == 0 || code == flags_.typeCode ? flags_.typeCode : 0;
    }
    // 255 gives the subtype; else the subtype when equal, else 0 (so 0 always reads false).
    uint8_t IsSubType(uint8_t v = ENT_QUERY_VALUE) const {
        return v == ENT_QUERY_VALUE || v == flags_.subType ? flags_.subType : 0;
    }
    void SetType(int32_t code) { flags_.typeCode = code; }
    void SetSubType(uint8_t subType) { flags_.subType = subType; }
    int32_t GetId() const { return flags_.entityId; }
    LineFont& Pen() { return flags_.pen; }
    const LineFont& Pen() const { return flags_.pen; }

    // ---- def points ----
    bool HasPoints() const { return !pts_.empty(); }
    // Checks an index; out of range reports the failed conditions and gives false.
    bool CheckPtIndex(int32_t index) const;
    // Point i by value; out of range reports "RefPts: Index Out of Range" and
    // gives (0, 0, 0). Callers change a point with SetPts or AccessPts.
    Pt3D RefPts(int32_t index) const;
    // 0 or -99: the array start unchecked (null without array); out of range: null.
    Pt3D* AccessPts(int32_t index);
    const Pt3D* AccessPts(int32_t index) const;
    void GetPts(Pt3D* out, int32_t index) const;
    void SetPts(int32_t index, double x, double y, double z);
    // count <= 0 frees the array; otherwise resizes it (keeping a larger one)
    // and copies source in when given. A failed allocation leaves count 0.
    void AssignPts(const Pt3D* source, int32_t count);
    // Adopts an array.
    void SetPtsArray(std::vector<Pt3D>&& points);
    int32_t AllocatedPts() const { return static_cast<int32_t>(pts_.size()); }
    // Changes whenever the def points may have changed (every setter and every
    // writable AccessPts), so a class can keep data derived from its points and
    // know when to build it again.
    uint32_t PointsVersion() const { return ptsVersion_; }

    // ---- display points ----
    void AssignDPoints(const Pt3D* source, int16_t kind, int32_t count);
    int32_t NumDPoints() const { return static_cast<int32_t>(dpts_.size()); }
    int16_t DisplayKind() const { return displayKind_; }
    void SetDisplayKind(int16_t kind) { displayKind_ = kind; }
    const DPt3D* DPoints() const { return dpts_.empty() ? nullptr : dpts_.data(); }
    DPt3D* DPoints() { return dpts_.empty() ? nullptr : dpts_.data(); }
    void ClearDPoints();

    // ---- misc block ----
    int32_t MiscSize() const { return static_cast<int32_t>(misc_.size()); }
    unsigned char* MiscData() { return misc_.empty() ? nullptr : misc_.data(); }
    const unsigned char* MiscData() const { return misc_.empty() ? nullptr : misc_.data(); }
    void FreeMiscData() { std::vector<unsigned char>().swap(misc_); }

    // ---- name ----
    bool HasName() const { return hasName_; }
    // The stored name or null.
    const char* Name() const { return hasName_ ? name_.c_str() : nullptr; }

    // ---- point marks ----
    const std::vector<PointMark>& PointMarks() const { return marks_; }

    // ---- extents ----
    ExtentsCache* Extents() { return extents_.get(); }
    const ExtentsCache* Extents() const { return extents_.get(); }
    void FreeExtents();

    // ---- links, snap point cache, constraint node (owned by their subsystems' code) ----
    LinkRecord*& LinkHead() { return links_; }
    LinkRecord* LinkHead() const { return links_; }
    SnapPointCache* SnapCache() const { return snap_.get(); }
    void SetSnapCache(std::unique_ptr<SnapPointCache> snap) { snap_ = std::move(snap); }
    EntConstraintNode* ConstraintNode() const { return constraint_.get(); }
    void SetConstraintNode(std::unique_ptr<EntConstraintNode> node) { constraint_ = std::move(node); }
    // Hands the constraint node over to the caller (the entity keeps none).
    std::unique_ptr<EntConstraintNode> TakeConstraintNode() { return std::move(constraint_); }

    // ---- other fields ----
    int32_t FileId() const { return fileId_; }
    void SetFileId(int32_t id) { fileId_ = id; }
    uint8_t Transparent() const { return transparent_; }
    void SetTransparent(uint8_t t) { transparent_ = t; }
    uint8_t GroupDraw() const { return groupDraw_; }
    void SetGroupDraw(uint8_t v) { groupDraw_ = v; }
    double FormatVersion() const { return formatVersion_; }
    void SetFormatVersion(double v) { formatVersion_ = v; }
    // The importers' scratch word: an importer marks entities in it while it
    // reads (never saved); the hand-over into the document reads and clears it.
    uint32_t ImportWord() const { return importWord_; }
    void SetImportWord(uint32_t word) { importWord_ = word; }

    // ---- entity drawing helpers ----
    // Drawing colour and pen width for the entity (nothing without a layer
    // table, a drawing window or an entity). colour null: the pen colour.
    static void SetupPen(EntData* entity, int mode, const Color8* color);
    static void SetupPenWidth(EntData* entity, int mode);
    // ComputeExtents(17) when there is no cache; true when a cache exists.
    static bool EnsureExtents(EntData* entity);
    static void InvalidateArea(EntData* entity);
    static void DrawPointMarks(EntData* entity, int mode);
    // The pen width SetupPenWidth chooses (no output), exposed for the drawing layer.
    static int PenWidthFor(const EntData* entity, int mode);

    // ---- ownership by an owning entity list (entlist.h) ----
    EntListClass* OwningList() const { return owningList_; }

    // Copies display attributes (options, mode, shown, layer, group-draw byte,
    // pen; a point keeps its marker style) and the class extras between two entities.
    static void CopyAttributes(const EntData* from, EntData* to);

  private:
    friend class EntListClass;
    friend int ReadBinaryHeader(FILE* stream, signed char mode, EntData* entity);

    std::vector<Pt3D> pts_;
    uint32_t ptsVersion_ = 0;
    FlagData flags_;
    std::unique_ptr<ExtentsCache> extents_;
    std::vector<unsigned char> misc_;
    std::vector<DPt3D> dpts_;
    int16_t displayKind_ = 0;
    LinkRecord* links_ = nullptr;
    std::string name_;
    bool hasName_ = false;
    std::unique_ptr<SnapPointCache> snap_;
    std::vector<PointMark> marks_;
    std::unique_ptr<EntConstraintNode> constraint_;
    int32_t fileId_ = 0;
    uint8_t transparent_ = 0;
    uint8_t groupDraw_ = 0;
    double formatVersion_ = ENT_FORMAT_VERSION_NEW;
    uint32_t importWord_ = 0;
    EntListClass* owningList_ = nullptr;
};

// The common entity header: written before an entity's own fields with the
// save generation's record versions; read back in the same order. Both return
// 1 on success, 0 on failure; the reader answers 100 without reading anything
// in stream mode 4. Every count read is checked against the bytes left in the
// file before anything is allocated.
int WriteBinaryHeader(FILE* stream, signed char mode, EntData* entity, int generation);
int ReadBinaryHeader(FILE* stream, signed char mode, EntData* entity);
// The header version written for a save generation (2, 3, 4 or 6).
int ent_HeaderVersionFor(int generation);
// Whether records of a type code carry the curve's edge-id record in their header.
bool ent_IsCurveType(int32_t type);
// The curve's edge-id record ("CURVE"): a block holding its version (1) and the
// edge id. The reader answers ENT_READ_OK with the id, or ENT_READ_DECLINED for
// a record of another version, stepped over by its length (without a length the
// stream is marked failed), or for a stream that failed.
int16_t ent_WriteEdgeIdRecord(FILE* stream, signed char mode, int32_t edgeId);
int16_t ent_ReadEdgeIdRecord(FILE* stream, signed char mode, int32_t* edgeId);
