// A plane vector for the solver's geometry and residual code.
#pragma once

#include <cmath>

namespace solver2d::detail {

struct vec2 {
    double x = 0.0, y = 0.0;
};

inline vec2 operator+(vec2 a, vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline vec2 operator-(vec2 a, vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline vec2 operator-(vec2 a) {
    return {-a.x, -a.y};
}
inline vec2 operator*(double s, vec2 a) {
    return {s * a.x, s * a.y};
}
inline double dot(vec2 a, vec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline double cross(vec2 a, vec2 b) {
    return a.x * b.y - a.y * b.x;
}
inline double norm(vec2 a) {
    return std::hypot(a.x, a.y);
}
// The vector turned a quarter turn anticlockwise.
inline vec2 perp(vec2 a) {
    return {-a.y, a.x};
}
// The unit vector at angle t.
inline vec2 unit(double t) {
    return {std::cos(t), std::sin(t)};
}
// The vector turned by angle t.
inline vec2 rotate(vec2 a, double t) {
    const double c = std::cos(t), s = std::sin(t);
    return {c * a.x - s * a.y, s * a.x + c * a.y};
}

}  // namespace solver2d::detail
