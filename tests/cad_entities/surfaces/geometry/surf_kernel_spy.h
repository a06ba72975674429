// A table of kernel constructions for the surface builders that builds nothing:
// each entry records its name, the entities it was given (lists in order, a "|"
// between lists) and a few numbers, and answers the spy's verdict. While a spy
// lives it is the builders' table and the builders fill the regeneration table.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "modeling/cad_entities/surfaces/geometry/surf_kernel.h"
#include "modeling/math/pt3d.h"

class EntData;

namespace torvex::test {

struct SpyCall {
    explicit SpyCall(std::string n, std::vector<EntData*> e = {}, std::vector<double> v = {})
        : name(std::move(n)), entities(std::move(e)), numbers(std::move(v)) {}
    std::string name;
    std::vector<EntData*> entities;  // null marks the break between two lists
    std::vector<double> numbers;
    bool hadOrigin = false;
};

class KernelSpy {
  public:
    KernelSpy();
    ~KernelSpy();
    KernelSpy(const KernelSpy&) = delete;
    KernelSpy& operator=(const KernelSpy&) = delete;

    static KernelSpy& Current();
    std::vector<SpyCall> calls;
    int16_t answer = 1;

  private:
    SurfBuildKernel before_;
};

}  // namespace torvex::test
