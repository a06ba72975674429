// Writing VRML files: the facets of the model's visible meshes, solids and
// kernel surfaces with their pen colours, as VRML 1.0 (with the model's
// visible distant, point and spot lights) or VRML 2.0 (with the drawing
// windows' background as the sky colour).
//
// Vertices and light locations are written in the document's display unit;
// normals and light directions are unit vectors and written as they are. Every
// facet carries its normal indices in both versions. The file is written
// beside the target and renamed over it only when every byte was written, so
// an empty selection or a failed write leaves the user's file as it was.
#pragma once

#include <cstdint>
#include <string>

class EntData;
class FileSpec;
class kelVRMLFilterC;
struct DPt3D;
struct FacetRec;

// Every visible entity, or only the selected ones.
inline constexpr int16_t VRML_SCOPE_ALL = 2;
inline constexpr int16_t VRML_SCOPE_SELECTION = 3;

// The open file of one export: its version, the unit of its coordinates and
// whether every write so far went through.
class VrmlOut {
  public:
    // Writes through the descriptor, which stays the caller's.
    VrmlOut(int fd, bool version1, int16_t unit);
    ~VrmlOut();
    VrmlOut(const VrmlOut&) = delete;
    VrmlOut& operator=(const VrmlOut&) = delete;

    bool Version1() const { return version1_; }
    int16_t Unit() const { return unit_; }
    void Text(const char* text);
    void Text(const std::string& text) { Append(text.data(), text.size()); }
    // printf "%*.*f" in the C locale: at least `width` characters, `decimals`
    // digits after the point.
    void Number(double value, int decimals, int width = 0);
    // printf "%ld" of a 32-bit index.
    void Index(int32_t value);
    // Writes out what is buffered; false when any write failed.
    bool Finish();
    // An entity left out for facets that index past their arrays.
    void LeaveOut() { ++leftOut_; }
    int32_t LeftOut() const { return leftOut_; }

  private:
    void Append(const char* data, std::size_t size);
    void Flush();

    int fd_;
    bool version1_;
    int16_t unit_;
    bool ok_ = true;
    int32_t leftOut_ = 0;
    std::string buffer_;
};

// Writes the file at the given folder and name in the version the filter's
// ExportFormat gives (always 2.0 for the "I-DEAS" and "Think3"
// instances): the entities the scope takes in model order.
// 1 when the file was written (entities whose facets index past their
// arrays left out and counted in one message); 0 when the selection held
// nothing (message 696) or the file could not be written (a message naming
// it).
int16_t VRML_Export(const FileSpec& spec, int16_t scope, const kelVRMLFilterC& filter);

// The parts of a file, each written to the open file.
void VRML_WriteHeader(VrmlOut& out);
// VRML 1.0 only: every visible light of kind 0, 1 or 2, whatever the scope.
void VRML_WriteLights(VrmlOut& out);
// Nothing for an entity without facets or with facets that index past their
// arrays (counted by the output).
void VRML_WriteEntity(VrmlOut& out, EntData* entity);
void VRML_WriteMaterial(VrmlOut& out, const EntData* entity);
void VRML_WriteCoordinates(VrmlOut& out, int32_t count, const DPt3D* vertices);
void VRML_WritePoint(VrmlOut& out, const DPt3D& vertex);
void VRML_WriteNormals(VrmlOut& out, int32_t count, const DPt3D* normals);
void VRML_WriteFaceIndices(VrmlOut& out, int32_t count, const FacetRec* facets);
