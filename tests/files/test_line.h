// A small line-like entity kind for the document tests and benchmarks: two def
// points from the common header, and its own weight in a length-prefixed
// block (Short version 1, then the Double weight).
#pragma once

#include <cstdio>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/entity/entdata.h"

namespace torvex::test {

class TestLine : public EntData {
  public:
    TestLine() { SetType(ENT_LINE); }
    double weight = 1.0;

    int WriteData(FILE* s, signed char mode, int) override {
        const long start = FIO_BeginBlock(s, mode);
        FIO_WriteShort(s, mode, 1);
        FIO_WriteDouble(s, mode, weight);
        FIO_EndBlock(s, mode, start);
        return FIO_Failed(s) ? 0 : ENT_READ_OK;
    }
    int ReadData(FILE* s, signed char mode) override {
        if (FIO_ReadBlockLength(s, mode) == 0)
            return ENT_READ_FAILED;
        if (FIO_ReadShort(s, mode) != 1)
            return ENT_READ_FAILED;
        weight = FIO_ReadDouble(s, mode);
        return FIO_Failed(s) ? ENT_READ_FAILED : ENT_READ_OK;
    }
};

}  // namespace torvex::test
