// The "ACurve" record of the native document, and undo of kernel-backed curves.
//
// Record (one length-prefixed block after the entity header): the version (1 for
// generations below 3, 2 for 3 to 5, 3 from 6), record "ACurve" with "PId,
// S1..S4", "R1..R7" and "ReverseNormals, DisplayMethod, Surfaces Ptr" (two bytes
// and a kernel mark, 1 when the curve had a kernel object, never an address);
// versions 2 and 3 add a NURBS mark and, when it is 1, the "NurbDataClass"
// record; version 3 ends with KernelState and the kernel field of entity records
// (a flag and, when it is 1, the curve's kernel block: the kernel layer's
// native block).
//
// Reading: a kernel block that cannot be read (damaged, or another kernel's
// data) is stepped over by the record's length; the curve keeps no kernel
// object and KernelState 3. Subtypes 2, 10 and 20 build their edge again from
// their points and NURBS record at the next update; the others are left without
// geometry, which is logged.
#include <cstdio>
#include <memory>

#include "modeling/base/fio.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/curve_record.h"
#include "modeling/cad_entities/curves/freeform_kernel.h"
#include "modeling/files/doc_factory.h"
#include "modeling/undo/hook/undo.h"

namespace {

bool KnownVersion(int16_t version) {
    return version >= 1 && version <= 3;
}

int16_t VersionFor(int generation) {
    if (generation < 3)
        return 1;
    return generation <= 5 ? 2 : 3;
}

// Curves that build their edge from their own points or NURBS record.
bool RebuildsOwnEdge(uint8_t subType) {
    return subType == ACURVE_THROUGH_POINTS || subType == ACURVE_HELIX || subType == ACURVE_NURBS;
}

}  // namespace

int ACurveClass::Write(FILE* stream, signed char mode, int generation) {
    // Formats before generation 3 know no NURBS curves: the header says subtype 0.
    const uint8_t subType = Flags().subType;
    if (generation < 3 && subType == ACURVE_NURBS)
        SetSubType(ACURVE_KERNEL);
    const int result = CurveClass::Write(stream, mode, generation);
    SetSubType(subType);
    return result;
}

int ACurveClass::WriteData(FILE* s, signed char mode, int generation) {
    if (s == nullptr)
        return 0;
    const int16_t version = VersionFor(generation);
    const long start = FIO_BeginBlock(s, mode);
    FIO_WriteShort(s, mode, version);
    FIO_WriteRecordStart(s, mode, "ACurve");
    FIO_WriteRecordStart(s, mode, "PId, S1..S4");
    FIO_WriteLong(s, mode, data_.pId);
    for (int16_t v : {data_.s1, data_.s2, data_.s3, data_.s4})
        FIO_WriteShort(s, mode, v);
    FIO_WriteRecordEnd(s, mode);
    FIO_WriteRecordStart(s, mode, "R1..R7");
    for (double v : data_.r)
        FIO_WriteDouble(s, mode, v);
    FIO_WriteRecordEnd(s, mode);
    FIO_WriteRecordStart(s, mode, "ReverseNormals, DisplayMethod, Surfaces Ptr");
    FIO_WriteChar(s, mode, data_.reverseNormals);
    FIO_WriteChar(s, mode, data_.displayMethod);
    FIO_WriteHex(s, mode, KernelField() ? 1u : 0u);
    if (version >= 2) {
        const bool withRecord = nurb_ != nullptr;
        FIO_WriteHex(s, mode, withRecord ? 1u : 0u);
        if (withRecord && nurb_->Write(s, mode) == 0)
            return 0;
    }
    FIO_WriteRecordEnd(s, mode);
    FIO_WriteRecordEnd(s, mode);
    if (version == 3) {
        FIO_WriteChar(s, mode, data_.kernelState);
        curve_FreeformKernel().WriteKernelField(*this, s, mode);
    }
    FIO_EndBlock(s, mode, start);
    return FIO_Failed(s) ? 0 : ENT_READ_OK;
}

int ACurveClass::ReadData(FILE* s, signed char mode) {
    CurveRecordHead head;
    const int read =
        curve_ReadRecordHead(s, mode, KnownVersion, "a kernel curve record of an unknown version", &head);
    if (read != ENT_READ_OK)
        return read;
    const int16_t version = head.version;
    auto toBlockEnd = [&] { return curve_ToRecordEnd(s, mode, head); };
    ACurveData d = data_;
    FIO_ReadRecordStart(s, mode);
    FIO_ReadRecordStart(s, mode);
    d.pId = FIO_ReadLong(s, mode);
    d.s1 = FIO_ReadShort(s, mode);
    d.s2 = FIO_ReadShort(s, mode);
    d.s3 = FIO_ReadShort(s, mode);
    d.s4 = FIO_ReadShort(s, mode);
    FIO_ReadRecordEnd(s, mode);
    FIO_ReadRecordStart(s, mode);
    for (double& v : d.r)
        v = FIO_ReadDouble(s, mode);
    FIO_ReadRecordEnd(s, mode);
    // Helices written before height and handedness existed.
    if (IsSubType(ACURVE_HELIX) != 0 && AllocatedPts() >= 2) {
        const double axis = Pt3D_Distance(RefPts(1), RefPts(0));
        if (version == 1) {
            d.s1 = 1;
            if (d.r[3] == 0.0)
                d.r[3] = axis;
        } else if (d.r[3] == 0.0 && 2.0 * d.r[0] >= d.r[1]) {
            d.s1 = 1;
            d.r[3] = axis;
        }
    }
    FIO_ReadRecordStart(s, mode);
    d.reverseNormals = FIO_ReadChar(s, mode);
    d.displayMethod = FIO_ReadChar(s, mode);
    const bool mark = FIO_ReadHex(s, mode) != 0;
    std::unique_ptr<NurbDataClass> record;
    if (version >= 2 && FIO_ReadHex(s, mode) != 0) {
        record = std::make_unique<NurbDataClass>();
        const int16_t recordRead = record->Read(s, mode);
        if (recordRead == ENT_READ_FAILED)
            return ENT_READ_FAILED;
        if (recordRead != ENT_READ_OK) {
            // A NURBS record of another version: the rest of the block is stepped over.
            if (!toBlockEnd())
                return ENT_READ_FAILED;
            data_ = d;
            expectsDocumentBody = version < 3 && mark;
            nurb_.reset();
            return ENT_READ_OK;
        }
    }
    FIO_ReadRecordEnd(s, mode);
    FIO_ReadRecordEnd(s, mode);
    if (FIO_Failed(s))
        return ENT_READ_FAILED;
    data_ = d;
    nurb_ = std::move(record);
    // Older versions kept the object in the document's kernel section.
    expectsDocumentBody = version < 3 && mark;
    if (version < 3)
        return toBlockEnd() ? ENT_READ_OK : ENT_READ_FAILED;

    data_.kernelState = FIO_ReadChar(s, mode);
    KernelField() = {};
    SetPreparedEdge(nullptr);
    const int16_t flag = FIO_ReadShort(s, mode);
    if (FIO_Failed(s))
        return ENT_READ_FAILED;
    if (flag != 0 &&
        curve_FreeformKernel().RestoreEntityBodies(*this, s, mode, curve_RecordEnd(mode, head)) == 0) {
        KernelField() = {};
        SetPreparedEdge(nullptr);
        data_.kernelState = ACURVE_KERNEL_LOST;
        // Kernel data of another form fails the stream; the record's own length
        // still steps over it, so the document reads on.
        if (FIO_Failed(s) && curve_RecordEnd(mode, head) >= 0) {
            DOC_TakeEntityReadError();
            FIO_ClearError(s);
        }
        if (!toBlockEnd())
            return ENT_READ_FAILED;
        if (!RebuildsOwnEdge(Flags().subType))
            LOGGER_Warning("A kernel curve's kernel data could not be read; the curve has no geometry",
                           __FILE__, __LINE__);
        return ENT_READ_OK;
    }
    return toBlockEnd() ? ENT_READ_OK : ENT_READ_FAILED;
}

int16_t ACurveClass::Undo(int action, int32_t value) {
    const int16_t recorded = undo_RecordPointsEntity(this, action, value, "acurve", 562);
    if (action == UNDO_PTS || action == UNDO_MISC_DATA)
        undo_SaveACurveCopy(this);
    return recorded;
}
