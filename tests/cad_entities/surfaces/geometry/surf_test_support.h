// What the surface geometry tests share: the message boxes the kinds show,
// answered at once and kept as "title: text", and a line entity through a
// list of points.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/math/pt3d.h"
#include "modeling/ports/message_port.h"

namespace torvex::test {

// The message port for the object's lifetime: every box answered with OK.
struct Boxes : MessagePort {
    Boxes() : previous(&message_Port()) { message_SetPort(this); }
    ~Boxes() override { message_SetPort(previous); }
    int MessageBox(int, const std::string& text, const std::string& title) override {
        shown.push_back(title + ": " + text);
        return 1;
    }
    MessagePort* previous;
    std::vector<std::string> shown;
};

// A line (a polyline for more than two points) through the points.
inline std::unique_ptr<LineClass> Polyline(std::vector<Pt3D> points) {
    auto line = std::make_unique<LineClass>();
    line->AssignPts(points.data(), static_cast<int32_t>(points.size()));
    return line;
}

}  // namespace torvex::test
