// Solid records in a file of their own, each followed by a sentinel (those
// made by hand behind the common header of a 2 x 3 x 4 block), read back
// through the document's entity reader with the solid's document maker
// registered.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/files/doc_factory.h"
#include "tests/cad_entities/solids/solid_fixture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {

class SolidRecordFixture : public SolidFixture {
  protected:
    static constexpr int32_t kSentinel = 0x5EC7;

    void SetUp() override {
        SolidFixture::SetUp();
        before_ = DOC_RegisterEntityKind(ENT_SOLID, {&Solid_MakeForDocument, {}});
    }
    void TearDown() override {
        DOC_RegisterEntityKind(ENT_SOLID, before_);
        SolidFixture::TearDown();
    }
    // What `record` writes and the sentinel after it.
    void WriteFramed(signed char mode, const std::function<void(FILE*)>& record) {
        FILE* out = FIO_Open(mode, FIO_OP_WRITE, path_.c_str());
        ASSERT_NE(out, nullptr);
        record(out);
        FIO_WriteLong(out, mode, kSentinel);
        ASSERT_TRUE(FIO_Close(out, mode));
    }
    // The common header of a 2 x 3 x 4 block of the generation, what `record`
    // writes and the sentinel.
    void WriteFile(signed char mode, int generation, const std::function<void(FILE*)>& record) {
        WriteFramed(mode, [&](FILE* out) {
            BlockClass header(Pt3D(), 2, 3, 4);
            WriteBinaryHeader(out, mode, &header, generation);
            record(out);
        });
    }
    // Reads the record back through the factory: the result; on success the
    // entity and whether the sentinel follows.
    int ReadEntity(signed char mode, std::unique_ptr<EntData>* read, bool* aligned) {
        FILE* in = FIO_Open(mode, FIO_OP_READ, path_.c_str());
        EXPECT_NE(in, nullptr);
        EntListClass list(EntListOwnership::Owning);
        const int result = DOC_ReadEntity(in, mode, ENT_SOLID, -1, list);
        if (result == ENT_READ_OK) {
            *aligned = FIO_ReadLong(in, mode) == kSentinel && !FIO_Failed(in);
            EntData* e = EntListClass::GetHead(&list)->GetEntity();
            list.RemoveEntity(e);
            read->reset(e);
        }
        FIO_Close(in, mode);
        return result;
    }
    // The same with the entity read taken as a solid (none when it is not one).
    int Read(signed char mode, std::unique_ptr<SolidClass>* solid, bool* aligned) {
        std::unique_ptr<EntData> read;
        const int result = ReadEntity(mode, &read, aligned);
        if (result == ENT_READ_OK) {
            solid->reset(solid_Of(read.get()));
            if (*solid)
                read.release();
        }
        return result;
    }

    TempDir dir_;
    std::string path_ = dir_.file("solid.tx");
    DocEntityKind before_;
};

}  // namespace torvex::test
