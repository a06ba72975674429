// The texture material entity: its record, undo and update.
#include "modeling/display/material/material.h"

#include <cstring>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/undo/hook/undo.h"

namespace {

// The undo history gives a saved block back: only a block of the right size
// onto a material.
void RestoreMaterial(EntData* entity, void* block, int32_t size) {
    auto* material = dynamic_cast<MaterialClass*>(entity);
    if (material == nullptr || block == nullptr || size != static_cast<int32_t>(sizeof(MaterialData)))
        return;
    // A byte copy is enough because MaterialData is trivially copyable, which material.h asserts.
    std::memcpy(&material->Data(), block, sizeof(MaterialData));
}

// The counterpart of RestoreMaterial: replaces out with exactly sizeof(MaterialData) bytes, the
// one size RestoreMaterial accepts. On false, out is untouched.
bool CaptureMaterial(EntData* entity, std::vector<unsigned char>* out) {
    const auto* material = dynamic_cast<const MaterialClass*>(entity);
    if (material == nullptr || out == nullptr)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&material->Data());
    out->assign(bytes, bytes + sizeof(MaterialData));
    return true;
}

}  // namespace

MaterialClass::MaterialClass() {
    SetType(ENT_MATERIAL);
}

MaterialClass::~MaterialClass() = default;

void MaterialClass::SetMaterialName(const char* name) {
    // Clearing all 40 bytes first supplies the terminator that strncpy omits for a long name, and
    // leaves no remains of an older name for WriteData to store. A name of 50 characters keeps its
    // first 39.
    data_.name.fill('\0');
    if (name != nullptr)
        std::strncpy(data_.name.data(), name, MATERIAL_NAME_SIZE - 1);
}

// Writes the fields in the order ReadData takes them back; a change to one needs the same change
// in the other, and a new MATERIAL_RECORD_VERSION, since the fields carry no tags. Returns 0 on
// failure.
int MaterialClass::WriteData(FILE* s, signed char mode, int) {
    if (s == nullptr)
        return 0;
    const MaterialData& d = data_;
    const long start = FIO_BeginBlock(s, mode);
    FIO_WriteShort(s, mode, MATERIAL_RECORD_VERSION);
    d.firstColor.Write(s, mode);
    d.secondColor.Write(s, mode);
    FIO_WriteFloat(s, mode, d.value);
    d.firstPoint.Write(s, mode);
    d.secondPoint.Write(s, mode);
    d.thirdPoint.Write(s, mode);
    FIO_WriteChar(s, mode, d.firstSwitch);
    FIO_WriteChar(s, mode, d.secondSwitch);
    FIO_WriteBytes(s, mode, d.name.data(), MATERIAL_NAME_SIZE);
    FIO_WriteHex(s, mode, d.reference);
    FIO_EndBlock(s, mode, start);
    // The single writes are not checked; the stream's error state is asked once, after the block
    // is closed.
    return FIO_Failed(s) ? 0 : ENT_READ_OK;
}

int MaterialClass::ReadData(FILE* s, signed char mode) {
    if (mode == FIO_MODE_PLAIN)
        return ENT_READ_DECLINED;
    if (s == nullptr)
        return ENT_READ_FAILED;
    FIO_BlockHead head;
    if (!FIO_ReadBlockHead(s, mode, &head))
        return ENT_READ_FAILED;
    if (head.version != MATERIAL_RECORD_VERSION) {
        // Stepped over by its length, so that the next record is read where it starts.
        return FIO_SkipBlockFrom(s, mode, head.start, head.level) ? ENT_READ_DECLINED : ENT_READ_FAILED;
    }
    // Fields are read into a local record and reach data_ only after the last check, so a record
    // that breaks off halfway changes nothing in the material.
    MaterialData d;
    d.firstColor.Read(s, mode);
    d.secondColor.Read(s, mode);
    d.value = FIO_ReadFloat(s, mode);
    d.firstPoint.Read(s, mode);
    d.secondPoint.Read(s, mode);
    d.thirdPoint.Read(s, mode);
    d.firstSwitch = FIO_ReadChar(s, mode);
    d.secondSwitch = FIO_ReadChar(s, mode);
    if (FIO_ReadBytes(s, mode, d.name.data(), MATERIAL_NAME_SIZE) < 0)
        return ENT_READ_FAILED;
    // The stored bytes may fill the whole field without a zero, so the terminator is forced.
    d.name[MATERIAL_NAME_SIZE - 1] = '\0';
    d.reference = FIO_ReadHex(s, mode);
    if (FIO_Failed(s))
        return ENT_READ_FAILED;
    data_ = d;
    return ENT_READ_OK;
}

int16_t MaterialClass::Undo(int action, int32_t value) {
    // The material data go first, then the points, as for every class whose
    // state is its points and header.
    if (action == UNDO_MISC_DATA) {
        UndoMiscCallbacks callbacks;
        callbacks.restore = RestoreMaterial;
        callbacks.capture = CaptureMaterial;
        const MaterialData copy = data_;
        // If the material data cannot be saved, 0 is returned before the points are recorded, so
        // no step holds the points alone.
        if (undo_SaveMiscData(this, &copy, static_cast<int32_t>(sizeof copy), callbacks) == 0)
            return 0;
    }
    return undo_RecordPointsEntity(this, action, value, "modeling/display/material", __LINE__);
}

int MaterialClass::Update() {
    link_Propagate(0, this);
    // Cleared after the propagation, so the byte is down on return whatever the propagation did to
    // it.
    Flags().SetNeedsRegen(0);
    return 1;
}
