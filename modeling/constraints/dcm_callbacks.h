// The callbacks through which the 2D solver asks the driver about geometry
// and tells it what was solved. Every application pointer the driver hands
// the solver is a SolverNodeRec: geometry records of entities or of help
// points, and dimension records of constraints or of the driver's own ties.
#pragma once

class DcmSystem;

// Fetches the model's callback table, fills every slot the driver answers and
// registers it.
void dcm_RegisterCallbacks(DcmSystem& system);
