// Finding a dimension's solid edge again from its description (EdgeRef) after
// the body was rebuilt and its edge ids changed.
#pragma once

#include <cstdint>

class EntData;
struct EdgeRef;

// The id of the body's edge that matches the description's curve type, end
// points, end tangents and length (each within 0.005); an edge the rebuild
// turned round (ends and tangents exchanged) matches too, with *reversed set.
// 0 when none matches.
int32_t dim_MatchEdge(EntData* body, const EdgeRef& ref, bool* reversed);
