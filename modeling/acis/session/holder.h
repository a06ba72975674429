// The kernel object an entity keeps, and the small interface through which the
// body link reaches it: declared with the entity model, which every class that
// keeps a body builds on.
#pragma once

#include "modeling/cad_entities/entity/kernel_holder.h"
