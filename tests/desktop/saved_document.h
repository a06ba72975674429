// What a document the user saved holds, read back by the suite's own reader
// program (document_reader.cpp) with the program's reader under the program's
// wiring: each live entity's kind, subtype, whether it is hidden, its defining
// points, for a solid its volume, box, centroid, face count and its first
// four size fields, for a text its text, font name, style, height and
// angle, for a catalogue part its key and protocol, for the model's render
// settings their wireframe switches and common width, its pen colour, its
// layer's name and its display resolution code.
#pragma once

#include <string>
#include <vector>

namespace torvex::desktop {

struct SavedPoint {
    double x = 0, y = 0, z = 0;
};

struct SavedEntity {
    int type = 0;
    int subType = 0;
    bool hidden = false;
    int assemblyKind = 0;
    double volume = -1;  // -1: no body
    double min[3] = {0, 0, 0}, max[3] = {0, 0, 0};
    double centroid[3] = {0, 0, 0};
    int faces = 0;
    double d[4] = {0, 0, 0, 0};
    std::vector<SavedPoint> points;  // the entity's defining points, in order
    // A text's.
    std::string text;
    std::string fontName;
    int textStyle = 0;
    double textHeight = 0;
    double textAngle = 0;
    // A catalogue part's key and protocol (empty for other entities).
    std::string partKey;
    std::string partProtocol;
    // The model's render settings' wireframe record: whether a render shows it,
    // whether curves are drawn, whether one common line width is used, and
    // that width (wireframe false for every other entity).
    bool wireframe = false;
    bool wireframeOn = false, wireframeCurves = false, wireframeCommonWidth = false;
    double wireframeWidth = 0;
    // The pen colour's red, green and blue.
    int colour[3] = {-1, -1, -1};
    // The name of the entity's layer.
    std::string layer;
    // The display resolution code.
    int resolution = -1;

    double Size(int axis) const { return max[axis] - min[axis]; }
    bool HasBody() const { return volume >= 0; }
};

// The entity kinds the desktop cases look for.
inline constexpr int kSavedSolid = 4;
inline constexpr int kSavedLine = 9;
inline constexpr int kSavedCircle = 10;
inline constexpr int kSavedText = 5;

// Reads the document at the path in a child process whose HOME is the folder;
// false (with the reader's output in *why) when it could not be read.
bool ReadSavedDocument(const std::string& path, const std::string& folder, std::vector<SavedEntity>* out,
                       std::string* why);

// The live solids of a subtype, shown or hidden, in model order.
std::vector<SavedEntity> SolidsOf(const std::vector<SavedEntity>& saved, int subType);

// A readable line for a failure message.
std::string Describe(const SavedEntity& e);
std::string Describe(const std::vector<SavedEntity>& saved);

}  // namespace torvex::desktop
