// Locked curves: a curve (or polygon) whose geometry another live entity
// drives through a link, so that editing its own values would be undone by
// the next regeneration. Property pages and drags ask it before they write.
#pragma once

class EntData;

// True when the entity is a curve or polygon whose first parent over any
// link kind is live. Geometry of a drawing view that carries a
// view-dependence link is never locked. With showMessage the user is told
// why (texts 885 and 886 on two lines, caption 4479) when it is locked.
bool Ent_IsLockedCurve(EntData* entity, bool showMessage);
