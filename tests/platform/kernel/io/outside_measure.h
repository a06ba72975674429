// The measures of a shape OpenCASCADE's readers made, shared by the outside
// readers' sources.
#pragma once

#include <TopoDS_Shape.hxx>

#include "tests/platform/kernel/io/outside_readers.h"

namespace torvex::outside {

// Fills the volumes, areas and counts of `content` from the shape.
void MeasureShape(const TopoDS_Shape& shape, StepContent& content);

}  // namespace torvex::outside
