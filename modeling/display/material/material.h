// MaterialClass: the texture material entity (type 14), a small record of
// material data that travels with the document: two colours, a number, three
// points, two switches, a name of at most 39 characters and a reference
// number. No tool makes one and nothing draws or interprets it: it comes into
// being when a document holding one is read, lives in the model list, takes
// part in undo and link propagation, and is written back unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <type_traits>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/math/pt3d.h"

// The version of the material record.
inline constexpr int16_t MATERIAL_RECORD_VERSION = 1;
// The name field: 39 characters and a terminating zero.
inline constexpr int MATERIAL_NAME_SIZE = 40;

// The material's own fields, in record order; copied whole by undo.
struct MaterialData {
    Color8 firstColor;
    Color8 secondColor;
    float value = 0.0f;
    Pt3D firstPoint;
    Pt3D secondPoint;
    Pt3D thirdPoint;
    uint8_t firstSwitch = 1;
    uint8_t secondSwitch = 1;
    std::array<char, MATERIAL_NAME_SIZE> name{};
    // Stored and read back as a number; never followed.
    uint32_t reference = 0;
};
static_assert(std::is_trivially_copyable_v<MaterialData>, "undo keeps material data as bytes");

class MaterialClass : public EntData {
  public:
    MaterialClass();
    ~MaterialClass() override;

    MaterialData& Data() { return data_; }
    const MaterialData& Data() const { return data_; }
    // Copies at most 39 characters (null empties it).
    void SetMaterialName(const char* name);

    int WriteData(FILE* stream, signed char mode, int generation) override;
    // 101 when read; 100 for stream mode 4 and for a record of another
    // version (its block is stepped over); 102 for a damaged record, which
    // leaves the material as it was.
    int ReadData(FILE* stream, signed char mode) override;
    // UNDO_PTS, UNDO_FLAGS, UNDO_REMOVE, UNDO_FLAG as every entity; UNDO_MISC_DATA
    // the material data and then the points; the other actions record nothing.
    int16_t Undo(int action, int32_t value) override;
    // Propagates the change to the dependants and clears the needs-regeneration byte.
    int Update() override;

  private:
    MaterialData data_;
};
