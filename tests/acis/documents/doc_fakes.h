// Body carriers with document records, for tests of the kernel data in documents:
// solids (4), kernel surfaces (15), kernel curves (16) and groups (22) registered
// with the document's entity factory. Each record is a length-prefixed block: a
// version, then for documents of master versions 2 and later the kernel field
// (GEI_WriteKernelField / GEI_ReadKernelField), for older ones the 32-bit body
// marker of the document's kernel section. The reader always ends at its
// block's end, whatever the kernel field held.
#pragma once

#include <memory>
#include <vector>

#include "modeling/acis/documents/kernel_section.h"
#include "modeling/acis/documents/record_data.h"
#include "modeling/base/fio.h"
#include "modeling/base/nativetag.h"
#include "modeling/files/doc_factory.h"
#include "modeling/files/doc_layout.h"
#include "tests/acis/acis_fakes.h"

namespace torvex::test {

// Documents read with a version below this (generation 6's 4.36) are of master
// version 0 or 1, whose records hold body markers.
inline bool ReadingOldGeneration() {
    return FILE_GetReadVersion() < 4.3;
}

inline bool WritingOldGeneration(int generation) {
    return DOC_MasterVersion(generation) < 2;
}

// The record of every fake carrier.
inline int WriteCarrierRecord(EntData& entity, FILE* s, signed char mode, int generation, bool marker) {
    const long start = FIO_BeginBlock(s, mode);
    FIO_WriteShort(s, mode, 1);
    if (WritingOldGeneration(generation))
        FIO_WriteLong(s, mode, marker ? 1 : 0);
    else
        GEI_WriteKernelField(&entity, s, mode);
    FIO_EndBlock(s, mode, start);
    return FIO_Failed(s) ? 0 : ENT_READ_OK;
}

inline int ReadCarrierRecord(EntData& entity, FILE* s, signed char mode, bool* expects) {
    const long start = std::ftell(s);
    const int level = FIO_GetRecordLevel(s);
    const int32_t length = FIO_ReadBlockLength(s, mode);
    if (length == 0 || FIO_ReadShort(s, mode) != 1 || FIO_Failed(s))
        return ENT_READ_FAILED;
    if (ReadingOldGeneration()) {
        const int32_t marker = FIO_ReadLong(s, mode);
        if (expects != nullptr)
            *expects = marker != 0;
    } else {
        GEI_ReadKernelField(&entity, s, mode, start + length);
    }
    if (FIO_Failed(s) || !FIO_SkipBlockFrom(s, mode, start, level))
        return ENT_READ_FAILED;
    return ENT_READ_OK;
}

class FakeCarrier : public FakeBodyEntity {
  public:
    explicit FakeCarrier(int32_t type) : FakeBodyEntity(type) {}

    bool BodyNeedsSaving() const override { return needsSaving; }
    bool BorrowsKernelObject() const override { return borrows; }
    void StoreSubEntityIds(const std::vector<tvk::Id>& faceIds,
                           const std::vector<tvk::Id>& edgeIds) override {
        faceIdList = faceIds;
        edgeIdList = edgeIds;
    }
    int WriteData(FILE* s, signed char mode, int generation) override {
        return WriteCarrierRecord(*this, s, mode, generation, object && needsSaving);
    }
    int ReadData(FILE* s, signed char mode) override {
        return ReadCarrierRecord(*this, s, mode, &expectsDocumentBody);
    }

    bool needsSaving = true;
    bool borrows = false;
    std::vector<tvk::Id> faceIdList, edgeIdList;
};

class FakeGroup : public EntData {
  public:
    FakeGroup() { SetType(ENT_GROUP); }
    int WriteData(FILE* s, signed char mode, int generation) override {
        return WriteCarrierRecord(*this, s, mode, generation, false);
    }
    int ReadData(FILE* s, signed char mode) override { return ReadCarrierRecord(*this, s, mode, nullptr); }
};

// Registers the carriers with the document's factory and as the makers of new
// entities, for one scope.
class FakeCarrierKinds {
  public:
    FakeCarrierKinds() {
        for (int type : {ENT_SOLID, ENT_ASURF, ENT_ACURVE})
            DOC_RegisterEntityKind(type, {[type](int) { return std::make_unique<FakeCarrier>(type); }, {}});
        DOC_RegisterEntityKind(ENT_GROUP, {[](int) { return std::make_unique<FakeGroup>(); }, {}});
        previous_[0] = acis_SetEntityMaker(AcisEntityKind::solid,
                                           [] { return static_cast<EntData*>(new FakeCarrier(ENT_SOLID)); });
        previous_[1] = acis_SetEntityMaker(AcisEntityKind::surface,
                                           [] { return static_cast<EntData*>(new FakeCarrier(ENT_ASURF)); });
        previous_[2] = acis_SetEntityMaker(AcisEntityKind::kernelCurve,
                                           [] { return static_cast<EntData*>(new FakeCarrier(ENT_ACURVE)); });
        previous_[3] =
            acis_SetEntityMaker(AcisEntityKind::group, [] { return static_cast<EntData*>(new FakeGroup()); });
    }
    ~FakeCarrierKinds() {
        for (int type : {ENT_SOLID, ENT_ASURF, ENT_ACURVE, ENT_GROUP})
            DOC_RegisterEntityKind(type, {});
        acis_SetEntityMaker(AcisEntityKind::solid, previous_[0]);
        acis_SetEntityMaker(AcisEntityKind::surface, previous_[1]);
        acis_SetEntityMaker(AcisEntityKind::kernelCurve, previous_[2]);
        acis_SetEntityMaker(AcisEntityKind::group, previous_[3]);
    }
    FakeCarrierKinds(const FakeCarrierKinds&) = delete;
    FakeCarrierKinds& operator=(const FakeCarrierKinds&) = delete;

  private:
    AcisEntityMaker previous_[4] = {};
};

}  // namespace torvex::test
