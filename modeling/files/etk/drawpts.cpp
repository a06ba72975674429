// Writing drawing point records.
#include "modeling/files/etk/drawpts.h"

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "modeling/base/filespecs.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/doc_services.h"
#include "platform/filesys/tempbeside.h"

namespace {

// Walks the model list and writes the points of each exportable entity as binary records, to a
// temporary that replaces the target once everything has succeeded. IsExportable chooses the
// entities, RecordsOf turns one into a list of records in memory, and WriteRecord puts those out
// through the FIO calls. An entity without usable points still leaves an empty record, so it keeps
// its place in the file. Failures are gathered in one flag that decides at the end between commit
// and a status message.
constexpr uint32_t kTextCannotWrite = 8010;
constexpr signed char kMode = FIO_MODE_BINARY_DOC;
// The line subtypes that RecordsOf tells apart: one list of all points, or a separate record for
// each pair.
constexpr uint8_t kLineByPoints = 1;
constexpr uint8_t kLineByPairs = 2;

// The kinds named here pass even when RecordsOf has nothing but an empty record for them. Other
// kinds pass through category 1, the category whose display points RecordsOf writes.
bool IsExportableKind(const EntData& entity) {
    switch (entity.Type()) {
        case ENT_LINE:
        case ENT_GROUP:
        case ENT_DIMENSION:
        case ENT_POLY:
        case ENT_ASURF:
        case ENT_MESH:
        case ENT_SOLID:
        case ENT_TEXT:
        case ENT_HATCH:
        case ENT_AUXVIEW:
            return true;
        default:
            return entity.Category() == 1;
    }
}

// The selection counts in one mode only; visibility and an owner view id of 0 are required in
// every mode.
bool IsExportable(const EntData& entity, short selectionMode) {
    if (selectionMode == DOC_SAVE_SELECTION && !entity.Flags().IsSelected())
        return false;
    return entity.IsVisible() && entity.Flags().ownerViewId == 0 && IsExportableKind(entity);
}

// The record is marked as carrying points even when the entity has none, which gives flag 1 with
// count 0, unlike the flag 0 of an empty record.
DrawingPointRecord FromDisplayPoints(const EntData& entity) {
    DrawingPointRecord record;
    record.hasPoints = true;
    if (const DPt3D* points = entity.DPoints())
        record.points.assign(points, points + entity.NumDPoints());
    return record;
}

DPt3D ToFloat(const Pt3D& p) {
    return DPt3D(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

// The records of one entity, at least one.
std::vector<DrawingPointRecord> RecordsOf(const EntData& entity) {
    std::vector<DrawingPointRecord> records;
    if (entity.Type() == ENT_LINE) {
        const int32_t count = entity.AllocatedPts();
        if (entity.IsSubType(kLineByPoints)) {
            DrawingPointRecord record;
            record.hasPoints = true;
            for (int32_t i = 0; i < count; ++i)
                record.points.push_back(ToFloat(entity.RefPts(i)));
            records.push_back(std::move(record));
        } else if (entity.IsSubType(kLineByPairs)) {
            // An odd last point has no partner and is left out: five points give the pairs (0, 1)
            // and (2, 3).
            for (int32_t i = 0; i + 1 < count; i += 2) {
                DrawingPointRecord record;
                record.hasPoints = true;
                record.points = {ToFloat(entity.RefPts(i)), ToFloat(entity.RefPts(i + 1))};
                records.push_back(std::move(record));
            }
        }
    } else if (entity.Type() == ENT_SOLID) {
        const auto& solid = static_cast<const SolidClass&>(entity);
        // The order of the three lists is the order of the records in the file. Null curves are
        // passed over without a record.
        for (const auto* list : {&solid.EdgeCurves(), &solid.SilhouetteCurves(), &solid.IsoCurves()})
            for (const auto& curve : *list)
                if (curve != nullptr)
                    records.push_back(FromDisplayPoints(*curve));
    } else if (entity.Category() == 1) {
        records.push_back(FromDisplayPoints(entity));
    }
    // Reached without records by a line of another subtype, a solid without curves or a kind that
    // has no points here.
    if (records.empty())
        records.emplace_back();
    return records;
}

// A record takes 8 bytes plus 12 for each point, so two points make 32 bytes. An empty record ends
// after its count of 0.
void WriteRecord(FILE* file, const DrawingPointRecord& record) {
    const bool carries = record.hasPoints;
    FIO_WriteShort(file, kMode, 1);
    FIO_WriteShort(file, kMode, carries ? 1 : 0);
    FIO_WriteLong(file, kMode, carries ? static_cast<int32_t>(record.points.size()) : 0);
    if (!carries)
        return;
    for (const DPt3D& p : record.points) {
        FIO_WriteFloat(file, kMode, p.x);
        FIO_WriteFloat(file, kMode, p.y);
        FIO_WriteFloat(file, kMode, p.z);
    }
}

}  // namespace

short drawpts_WriteFile(const FileSpec& spec, short selectionMode) {
    const std::string target = spec.FullPath();
    std::optional<TempBeside> temp;
    FILE* file = nullptr;
    if (!spec.name.empty()) {
        temp.emplace(target);
        // The stream gets a duplicate descriptor, so that fclose below leaves the temporary's own
        // one open for Commit.
        file = temp->IsOpen() ? fdopen(dup(temp->Fd()), "wb") : nullptr;
    }
    bool ok = file != nullptr;
    if (ok && ModelList != nullptr) {
        for (EntListElement* e = ModelList->GetHead(); e != nullptr && ok; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (entity == nullptr || !IsExportable(*entity, selectionMode))
                continue;
            for (const DrawingPointRecord& record : RecordsOf(*entity))
                WriteRecord(file, record);
            // Checked once per entity, which ends the walk soon after a write fails.
            ok = !FIO_Failed(file) && !std::ferror(file);
        }
    }
    if (file != nullptr) {
        // The failure state is read before the stream is forgotten, and the stream is forgotten
        // while its pointer is still valid.
        ok = ok && !FIO_Failed(file);
        FIO_ForgetStream(file);
        // The old result stands last in these conditions so that the flush and the close run even
        // after a failure.
        ok = std::fflush(file) == 0 && !std::ferror(file) && ok;
        ok = std::fclose(file) == 0 && ok;
        // Reached with a true flag only after a clean close, so a partly written temporary does
        // not replace the target.
        ok = ok && temp->Commit();
    }
    if (!ok) {
        DOC_Services().status(DOC_Text(kTextCannotWrite, "The point records cannot be written:") + " " +
                              target);
        return 0;
    }
    return 1;
}

void drawpts_Register() {
    DOC_RegisterExporter(DRAWPTS_FILE_TYPE, drawpts_WriteFile);
}

// Registers an empty handler under the same type in place of the writer.
void drawpts_Unregister() {
    DOC_RegisterExporter(DRAWPTS_FILE_TYPE, {});
}
