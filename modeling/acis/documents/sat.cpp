// SAT files through the translator seam, and unit scaling (see sat.h).
#include "modeling/acis/documents/sat.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/documents/restored.h"
#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/internal.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/report.h"
#include "modeling/acis/session/services.h"
#include "modeling/acis/session/session.h"
#include "modeling/base/msglog.h"
#include "modeling/base/nativetag.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "platform/filesys/tempbeside.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/io/file_info.h"
#include "platform/kernel/io/io.h"

namespace {

SatTranslator* g_translator = nullptr;

constexpr uint32_t kTextSatNotWritten = 5608;
constexpr uint32_t kTextSatFileNotWritten = 8200;
constexpr uint32_t kTextSatNoBody = 8202;
constexpr double kInchUnits = 25.4;

// Tells the user that no SAT translator exists (once per call that needed one).
void ReportNoTranslator(uint32_t textId, const char* fallback, const char* path) {
    std::string text = acis_Text(textId, fallback);
    if (path != nullptr && *path != '\0') {
        text += " ";
        text += path;
    }
    GEI_ReportError(GEI_Refusal(tvk::Code::failed, text), nullptr, text.c_str());
}

void ReportNotWritten(const char* path) {
    ReportNoTranslator(kTextSatNotWritten,
                       "SAT files cannot be written: this program keeps kernel data in its own form.", path);
}

// A copy of the body scaled about the origin, with the body's ids and attributes.
tvk::BodyPtr ScaledCopy(const tvk::Body& body, double scale) {
    const tvk::OpResult r = tvk::scaleBody(body, {0, 0, 0}, scale, scale, scale);
    if (!r.ok())
        return nullptr;
    if (r.body->faceCount() != body.faceCount() || r.body->edgeCount() != body.edgeCount())
        return r.body;
    return r.body->withIds(body.faceIds(), body.edgeIds(), body.bodyId())->withAttributes(body.attributes());
}

// The objects GEI_WriteSat takes from one entity: the body-carrying kinds by the
// collection rules, other curves as their kernel edges and plain points as kernel
// points (both made for the write).
void CollectForSat(EntData* entity, KernelWriteList* list, bool rebuildCurveWires) {
    const int32_t type = entity->Type();
    if (type == ENT_SOLID || type == ENT_ASURF || type == ENT_ACURVE || type == ENT_GROUP) {
        GEI_CollectEntity(entity, list, rebuildCurveWires);
        return;
    }
    if (entity->Category() == 1) {
        KernelObject edge;
        if (GEI_MakeCurveBody(entity, &edge) == 1 && edge)
            list->Add(entity, KernelObject::OfBody(edge.body));
        return;
    }
    if (entity->Category() == ENT_POINT && entity->IsSubType() == 0 && entity->HasPoints()) {
        const Pt3D p = entity->RefPts(0);
        const tvk::OpResult point = tvk::geom::makePointBody({p.x, p.y, p.z});
        if (point.ok())
            list->Add(entity, KernelObject::OfBody(point.body));
    }
}

tvk::Outcome WriteThroughTranslator(FILE* file, const KernelWriteList& list) {
    const tvk::Outcome written = g_translator->Write(file, list.Pointers());
    if (!written.ok())
        GEI_ReportError(written, nullptr, written.message.c_str());
    return written;
}

// The translator's text of the list, made in memory, so that nothing reaches a
// file before the text is whole.
tvk::Outcome TextThroughTranslator(const KernelWriteList& list, std::string* text) {
    char* data = nullptr;
    size_t size = 0;
    FILE* memory = open_memstream(&data, &size);
    if (memory == nullptr)
        return tvk::Outcome::failure(tvk::Code::failed, "SAT: no memory for the text");
    const tvk::Outcome written = g_translator->Write(memory, list.Pointers());
    const bool closed = std::fclose(memory) == 0;
    if (written.ok() && closed)
        text->assign(data, size);
    std::free(data);
    if (written.ok() && !closed)
        return tvk::Outcome::failure(tvk::Code::failed, "SAT: the text could not be made");
    return written;
}

// Writes the list as a SAT file at `path` through a temporary beside it, renamed
// over it when whole: a refusal or a failed write leaves the file that was there
// as it was. Failures are reported.
bool WriteSatFileReplacing(const KernelWriteList& list, const char* path) {
    std::string text;
    const tvk::Outcome made = TextThroughTranslator(list, &text);
    if (!made.ok()) {
        GEI_ReportError(made, nullptr, made.message.c_str());
        return false;
    }
    if (!FILE_WriteReplacing(path, text)) {
        const std::string message =
            acis_Text(kTextSatFileNotWritten, "SAT: the file could not be written:") + " " + path;
        GEI_ReportError(GEI_Refusal(tvk::Code::failed, message), nullptr, message.c_str());
        return false;
    }
    return true;
}

// The model's objects that pass the criterion.
void CollectObjects(int16_t criterion, bool rebuildCurveWires, KernelWriteList* list) {
    for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity != nullptr && GEI_SaveFilterMatches(entity, criterion))
            CollectForSat(entity, list, rebuildCurveWires);
    }
}

// Collects the model's objects that pass the criterion and sets the file
// information for them (product, version, units); false when there are none.
bool CollectModel(int16_t criterion, int32_t saveMajor, int32_t saveMinor, bool rebuildCurveWires,
                  bool scaleToDocumentUnit, KernelWriteList* list) {
    CollectObjects(criterion, rebuildCurveWires, list);
    if (list->Empty())
        return false;
    GEI_SetProductId(GEI_ProductIdText().c_str());
    GEI_SetSaveVersion(saveMajor, saveMinor);
    double units = kInchUnits;
    if (scaleToDocumentUnit)
        GEI_ScaleForUnit(list, acis_Services().DocumentUnitCode(), &units);
    GEI_SetFileUnits(units);
    return !list->Empty();
}

// The session's file information as it is between writes.
void RestoreFileInfo() {
    GEI_SetFileUnits(kInchUnits);
    GEI_SetSaveFileInfo();
}

}  // namespace

void GEI_SetSatTranslator(SatTranslator* translator) {
    g_translator = translator;
}

bool GEI_WriteSat(FILE* file, int16_t criterion, int32_t saveMajor, int32_t saveMinor, bool rebuildCurveWires,
                  bool scaleToDocumentUnit) {
    if (file == nullptr || ModelList == nullptr)
        return false;
    if (g_translator == nullptr) {
        KernelWriteList list;
        CollectObjects(criterion, rebuildCurveWires, &list);
        if (!list.Empty())
            ReportNotWritten(nullptr);
        return false;
    }
    KernelWriteList list;
    const bool written =
        CollectModel(criterion, saveMajor, saveMinor, rebuildCurveWires, scaleToDocumentUnit, &list) &&
        WriteThroughTranslator(file, list).ok();
    RestoreFileInfo();
    return written;
}

bool GEI_HasSatObjects(int16_t criterion) {
    if (ModelList == nullptr)
        return false;
    KernelWriteList list;
    CollectObjects(criterion, false, &list);
    return !list.Empty();
}

void GEI_WriteSatFile(const std::vector<tvk::BodyPtr>& bodies, const char* path) {
    if (bodies.empty() || path == nullptr || *path == '\0')
        return;
    if (g_translator == nullptr) {
        ReportNotWritten(path);
        return;
    }
    KernelWriteList list;
    for (const tvk::BodyPtr& b : bodies)
        list.AddBody(b, tvk::kNoId);
    WriteSatFileReplacing(list, path);
}

bool GEI_WriteEntitySat(const char* path, EntData* entity, int32_t major, int32_t minor) {
    if (path == nullptr || entity == nullptr)
        return false;
    if (g_translator == nullptr) {
        ReportNotWritten(path);
        return false;
    }
    KernelWriteList list;
    CollectForSat(entity, &list, true);
    if (list.Empty())
        return false;
    GEI_SetSaveVersion(major, minor);
    const bool written = WriteSatFileReplacing(list, path);
    GEI_SetSaveFileInfo();
    return written;
}

bool GEI_ImportSatFile(const char* path, bool /*text*/, tvk::Outcome* failure) {
    if (g_translator == nullptr) {
        ReportNoTranslator(kTextSatNotRead, "Kernel data in SAT form is not read:", path);
        return false;
    }
    FILE* file = path != nullptr ? std::fopen(path, "r") : nullptr;
    if (file == nullptr) {
        if (failure != nullptr)
            *failure = tvk::Outcome::failure(tvk::Code::badData, std::strerror(errno));
        return false;
    }
    int32_t restored = 0;
    std::vector<tvk::BodyPtr> bodies;
    double units = kInchUnits;
    tvk::Outcome outcome;
    // A file may hold several blocks back to back; a block that fails after others
    // were read ends the import with what was made.
    while (g_translator->Read(file, &bodies, &units, &outcome) && outcome.ok()) {
        GEI_ScaleToModelUnits(&bodies, units);
        for (const tvk::BodyPtr& body : bodies) {
            GEI_EntityFromKernel(KernelObject::OfBody(body));
            ++restored;
        }
        bodies.clear();
    }
    std::fclose(file);
    // The reader's message names the record or face that stopped it; a file
    // that ends before any block is one of no body.
    if (restored == 0 && outcome.ok())
        outcome = tvk::Outcome::failure(tvk::Code::badData,
                                        acis_Text(kTextSatNoBody, "The file holds no body in SAT form."));
    if (restored == 0 && failure != nullptr)
        *failure = outcome;
    else if (restored == 0)
        GEI_ReportError(outcome, nullptr, outcome.message.c_str());
    return restored > 0;
}

bool GEI_WriteSatPreamble(FILE* file) {
    if (file == nullptr || !acis_Services().SaveWithSATFile() || FILE_GetSaveVersion() <= 7)
        return true;
    int32_t major = 0, minor = 0;
    GEI_GetKernelSaveVersion(&major, &minor);
    if (ModelList == nullptr)
        return true;
    if (g_translator == nullptr) {
        GEI_WriteSat(file, GEI_SAVE_NOT_HIDDEN, major, minor, false, true);  // tells the user
        return true;
    }
    // The preamble is made whole in memory first: one that cannot be made (a face
    // SAT cannot hold) is left out with one log line, and the document is saved
    // without it, never with half a preamble before its tag.
    KernelWriteList list;
    std::string text;
    tvk::Outcome made;
    if (CollectModel(GEI_SAVE_NOT_HIDDEN, major, minor, false, true, &list))
        made = TextThroughTranslator(list, &text);
    RestoreFileInfo();
    if (!made.ok()) {
        LOGGER_Error(("The SAT preamble was left out of the document: " + made.message).c_str(), __FILE__,
                     __LINE__);
        return true;
    }
    if (text.empty())
        return true;
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size())
        return false;
    return std::fprintf(file, "\n%s\n", FIO_KERNEL_TEXT_END) > 0;
}

void GEI_UnitScale(int16_t unitCode, double* scale, double* headerUnits) {
    double s = 1.0, u = kInchUnits;
    switch (unitCode) {
        case 2:
        case 3:
            s = 1.0 / 12.0;
            u = 304.8;
            break;
        case 4:
            s = 25.4;
            u = 1.0;
            break;
        case 5:
            s = 2.54;
            u = 10.0;
            break;
        case 6:
            s = 0.0254;
            u = 1000.0;
            break;
        default:
            break;
    }
    if (scale != nullptr)
        *scale = s;
    if (headerUnits != nullptr)
        *headerUnits = u;
}

bool GEI_ScaleForUnit(KernelWriteList* list, int16_t unitCode, double* headerUnits) {
    double scale = 1.0;
    GEI_UnitScale(unitCode, &scale, headerUnits);
    if (list == nullptr || scale == 1.0)
        return true;
    KernelWriteList scaled;
    bool all = true;
    for (size_t i = 0; i < list->Size(); ++i) {
        tvk::BodyPtr copy = ScaledCopy(*list->Bodies()[i], scale);
        if (copy)
            scaled.AddBody(copy, list->Tags()[i]);
        else
            all = false;
    }
    *list = std::move(scaled);
    return all;
}

tvk::Outcome GEI_WriteScaledBlock(const KernelWriteList& list, int16_t unitCode,
                                  std::vector<uint8_t>* block) {
    KernelWriteList scaled = list;
    double units = kInchUnits;
    GEI_ScaleForUnit(&scaled, unitCode, &units);
    tvk::FileInfo info;
    info.units = units;
    tvk::setFileInfo(info, tvk::kFileInfoUnits);
    block->clear();
    const tvk::Outcome written = tvk::writeBlock(scaled.Pointers(), *block);
    info.units = kInchUnits;
    tvk::setFileInfo(info, tvk::kFileInfoUnits);
    return written;
}

void GEI_ScaleToModelUnits(std::vector<tvk::BodyPtr>* bodies, double units) {
    if (bodies == nullptr || std::fabs(units - kInchUnits) <= 0.0001)
        return;
    const double scale = units == -1.0 ? 1.0 / kInchUnits : units / kInchUnits;
    if (!(scale > 0.0) || !std::isfinite(scale))
        return;
    for (tvk::BodyPtr& body : *bodies) {
        if (tvk::BodyPtr copy = body ? ScaledCopy(*body, scale) : nullptr)
            body = std::move(copy);
    }
}
