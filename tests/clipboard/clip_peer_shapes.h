// The entities the clipboard's two-process test copies in one process and
// pastes in the other, made the same way on both sides so that each side can
// compare what it has with what the other meant: set 1 a line, an arc and a
// spline with pens and colours of their own; set 2 two lines.
#pragma once

#include <vector>

#include "modeling/appstate/pen.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/spline.h"

namespace torvex::test {

inline std::vector<EntData*> PeerShapes(int set) {
    std::vector<EntData*> out;
    if (set == 1) {
        const Pt3D a(0, 0, 0), b(10, 2, 0);
        out.push_back(new LineClass(&a, &b));
        out.push_back(new CircleClass(2, Pt3D(), Pt3D(5, 5, 0), Pt3D(8, 5, 0), Pt3D(5, 8, 0), Pt3D(0, 0, 1)));
        const Pt3D points[] = {{0, 10, 0}, {3, 12, 0}, {6, 9, 0}, {9, 13, 0}};
        out.push_back(new SplineClass(points, 4));
        const Color8 colours[] = {Color8(200, 30, 40), Color8(20, 160, 60), Color8(30, 40, 210)};
        for (size_t i = 0; i < out.size(); ++i) {
            out[i]->SetColor(colours[i]);
            out[i]->Pen().SetPattern(static_cast<uint8_t>(2 + i));
            out[i]->Pen().SetWeight(1.5f + static_cast<float>(i));
        }
    } else {
        const Pt3D a(-4, -4, 1), b(-1, -7, 1), c(20, 0, 0), d(25, 5, 0);
        out.push_back(new LineClass(&a, &b));
        out.push_back(new LineClass(&c, &d));
    }
    return out;
}

}  // namespace torvex::test
