// Colours and flags kept on a body, its faces and its edges.
//
// These are the attributes the program hangs on kernel topology besides the
// persistent ids: a render colour (three components 0..1, as the kernel keeps it)
// and a word of flags. Face and edge attributes are held by position in the body's
// face and edge lists and travel through operations with the same history as the ids.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tvk {

// A render colour, each component in 0..1.
struct Color {
    double r = 0.0, g = 0.0, b = 0.0;
    bool operator==(const Color&) const = default;
};

// The attributes of one body, face or edge.
struct EntityAttrs {
    std::optional<Color> color;  // none: inherit from the owner (a face from its body)
    uint32_t flags = 0;
    bool empty() const { return !color && flags == 0; }
    bool operator==(const EntityAttrs&) const = default;
};

// All attributes of a body. The face and edge vectors are either empty (nothing set)
// or as long as the body's face and edge lists.
struct Attributes {
    EntityAttrs body;
    std::vector<EntityAttrs> faces;
    std::vector<EntityAttrs> edges;
    bool operator==(const Attributes&) const = default;
};

// The program's three-byte colour from a kernel colour: each component times 255,
// truncated towards zero (clamped to 0..255).
struct Rgb8 {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb8&) const = default;
};
Rgb8 toRgb8(const Color& c);
// A kernel colour from the program's three-byte colour: each byte over 255.
Color fromRgb8(const Rgb8& c);

}  // namespace tvk
