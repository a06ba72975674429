// The W3D scene dump (see s3d_debuginfo.h).
#include "modeling/files/w3d/s3d_debuginfo.h"

#include <cstdarg>
#include <memory>

#include "modeling/files/w3d/sg_graph.h"

namespace {

// Writes the palettes of a scene graph as readable text to a file beside the scene. Open has to
// succeed first: until then Write and Text drop what they get, so the dump methods run through
// without output. Each dump method takes one palette, returns at once on null, lets Section print
// the title and stop at an empty palette, then walks the entries in order and casts their
// resources with As. Close, also run by the destructor, ends the output. The clock held here is
// shared by all instances and only supplies the time in the file's heading.
std::time_t (*gClock)() = nullptr;

constexpr const char* kDashes = "\t-----------------------\n";

// The names start with a comma because they are appended to "MRM_Modifier": a skeleton and a key
// frame modifier give "MRM_Modifier, Skeleton, KeyFrame".
const char* ModifierName(SgModifier modifier) {
    switch (modifier) {
        case SgModifier::Skeleton:
            return ", Skeleton";
        case SgModifier::KeyFrame:
            return ", KeyFrame";
        default:
            return ", Unknown";
    }
}

// Null when the entry has no resource or one of another type, so callers must test the result. The
// pointer is borrowed and the entry's resource keeps its ownership.
template <typename T>
const T* As(const SgPaletteEntry& entry) {
    return dynamic_cast<const T*>(entry.resource.get());
}

// The line is a printf format that must take an int and then a double, the texture ID and the
// intensity; coming from a table, it escapes the compiler's usual format check.
struct ChannelRow {
    uint32_t mask;
    const char* line;  // the ID and intensity line
};
// The position of a row is also the index into the shader's channel array: row 2, bump, is printed
// from channel[2]. Reordering or inserting rows would print the values of another channel.
constexpr ChannelRow kChannelLines[] = {
    {SG_CHANNEL_BASE, "\t\t\tBase ID:  %d    Base (Diffuse) Intensity: %f\n"},
    {SG_CHANNEL_OPACITY, "\t\t\tOpacity ID:  %d    Opacity Intensity:  %f\n"},
    {SG_CHANNEL_BUMP, "\t\t\tBump ID:  %d    Bump Intensity:  %f\n"},
    {SG_CHANNEL_GLOSS, "\t\t\tGlossID:  %d    Gloss Intensity:  %f\n"},
    {SG_CHANNEL_SPECULAR, "\t\t\tSpecular Lighting ID:  %d    Specular Lighting Intensity:  %f\n"},
    {SG_CHANNEL_DIFFUSE, "\t\t\tDiffuse Lighting ID:  %d    Diffuse Lighing Intensity:  %f\n"},
    {SG_CHANNEL_REFLECTION, "\t\t\tReflection ID:  %d    Reflection Intensity:  %f\n"},
};
struct NamedChannel {
    uint32_t mask;
    const char* name;
};
// Has the material bit in front, which owns no row in kChannelLines, so the positions here are one
// higher than there: bump is 3 here and 2 there. This table is searched by mask only.
constexpr NamedChannel kChannelNames[] = {
    {SG_CHANNEL_MATERIAL, "  Material"},
    {SG_CHANNEL_BASE, "  Base"},
    {SG_CHANNEL_OPACITY, "  Opacity"},
    {SG_CHANNEL_BUMP, "  Bump"},
    {SG_CHANNEL_GLOSS, "  Gloss"},
    {SG_CHANNEL_SPECULAR, "  SpecularLighting"},
    {SG_CHANNEL_DIFFUSE, "  DiffuseLighting"},
    {SG_CHANNEL_REFLECTION, "  Reflection"},
};
// The stored value is the position, so 2 prints "Multiply"; the order of the entries must follow
// the values.
constexpr const char* kBlendFunctions[] = {"Blend Function:  Replace", "Blend Function:  Add",
                                           "Blend Function:  Multiply", "Blend Function:  Blend"};
// Printed right after the blend function, these texts carry the line end for both.
constexpr const char* kBlendSources[] = {",  Blend Source:  Alpha\n", ",  Blend Source:  Constant\n"};
constexpr const char* kTextureModes[] = {"Texture Mode:  None",
                                         "Texture Mode:  Planar",
                                         "Texture Mode:  Cylindrical",
                                         "Texture Mode:  Spherical",
                                         "Texture Mode:  Reflection",
                                         "Texture Mode:  Diffuse Lighting",
                                         "Texture Mode:  Specular Lighting"};

// Gives the empty string for a value outside the table, so -1 or, with four entries, 4 reads
// nothing past it. The negative test stands before the cast to size_t.
template <size_t N>
const char* Pick(const char* const (&table)[N], int32_t value) {
    return value >= 0 && static_cast<size_t>(value) < N ? table[value] : "";
}

}  // namespace

// Takes effect at the next Open. Null goes back to the system time; a fixed clock makes the
// heading repeatable.
void S3DDebugInfo::SetClock(std::time_t (*clock)()) {
    gClock = clock;
}

S3DDebugInfo::~S3DDebugInfo() {
    Close();
}

// May be called repeatedly: the pointer is cleared after closing, so no file is closed twice.
void S3DDebugInfo::Close() {
    if (file_ != nullptr)
        std::fclose(file_);
    file_ = nullptr;
    output_ = false;
}

// The format must come from the code. Names from the scene go through Text instead, since a
// percent sign in one would be taken for a conversion if it were used as the format.
void S3DDebugInfo::Write(const char* format, ...) {
    if (!output_ || file_ == nullptr)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(file_, format, arguments);
    va_end(arguments);
}

void S3DDebugInfo::Text(const std::string& text) {
    // Written by length and not as a format, so percent signs and embedded zero characters come
    // out unchanged.
    if (output_ && file_ != nullptr)
        std::fwrite(text.data(), 1, text.size(), file_);
}

void S3DDebugInfo::Quad(float a, float b, float c, float d) {
    // Each number is at least ten characters wide with six decimals, so 1 appears as "  1.000000"
    // and matrix rows line up as long as the values are short.
    Write("(%10f,  %10f,  %10f,  %10f)", static_cast<double>(a), static_cast<double>(b),
          static_cast<double>(c), static_cast<double>(d));
}

// Ends a dump still open, then creates the new file; an existing one of that name is overwritten.
// The ending is added to the full path, so "a.w3d" gives "a.w3d.DebugInfo.txt".
int32_t S3DDebugInfo::Open(const std::string& path) {
    Close();
    output_ = true;
    file_ = std::fopen((path + ".DebugInfo.txt").c_str(), "w");
    if (file_ == nullptr) {
        // Without a file the output is switched off again, and the dump calls that follow write
        // nothing.
        output_ = false;
        return 0;
    }
    const std::time_t now = gClock != nullptr ? gClock() : std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // asctime_r needs room for at least 26 characters. Its text ends in a line feed of its own, so
    // the heading is followed by an empty line.
    char stamp[64] = {};
    asctime_r(&local, stamp);
    Write("Debug Info for %s\n", path.c_str());
    Write("Dumped at:  %s\n", stamp);
    return 0;
}

// The number counts the entries of the walk from 0, while the index is the one stored in the
// palette, by which other entries refer to it; the two may differ.
void S3DDebugInfo::EntryLine(const char* indent, int number, const SgPaletteEntry& entry) {
    Write("%s*** Entry %d:  Index: %d\t  Name:", indent, number, entry.index);
    Text(entry.name);
    Write("\n");
}

// Prints the title and tells the caller whether to go on. The title must bring its own line feed,
// as the closing row of stars follows directly.
bool S3DDebugInfo::Section(const char* title, const SgPalette& palette) {
    Write("\n*****************\n%s*****************\n", title);
    if (palette.Entries().empty()) {
        Write("\tEmpty Palette");
        return false;
    }
    return true;
}

// Goes over the palette twice: first a flat list with each node's kind, parameters and matrix,
// then the tree built from the parent indices.
void S3DDebugInfo::DumpNodePalette(const SgPalette* palette) {
    if (palette == nullptr || !Section("Node Palette\n", *palette))
        return;
    int number = 0;
    for (const SgPaletteEntry& entry : palette->Entries()) {
        Write("\t*** Entry %d:  Index: %d   Name:", number++, entry.index);
        Text(entry.name);
        const SgGraphNode* node = As<SgGraphNode>(entry);
        if (node != nullptr && node->kind == SgGraphNode::Kind::Light) {
            Write("    NodeType:  Light   PaletteID:  %d", node->resourceIndex);
        } else if (node != nullptr && node->kind == SgGraphNode::Kind::View) {
            Write("    NodeType:  View (camera)\n\t\tView Parameters:  ");
            // The projection decides what fieldOfView means: a height for 1, an angle in degrees
            // for 0.
            if (node->projection == 1)
                Write("Orthographic view, height %f\n", static_cast<double>(node->fieldOfView));
            else if (node->projection == 0)
                Write("Perspective view, field of view %f degrees\n", static_cast<double>(node->fieldOfView));
            else
                Write("Unknown view\n");
            // The offset, size, clear colours, depth and stencil printed from here on are
            // constants, not values read from the node; only the two clip distances come from it.
            Write("\t\t\tOffset:  X=%f, Y=%f; Size:  X=%f, Y=%f\n", 0.0, 0.0, 100.0, 100.0);
            Write("\t\t\tNear Clip:  %f;  Far Clip:  %f\n", static_cast<double>(node->nearClip),
                  static_cast<double>(node->farClip));
            Write("\t\t\tClear State:  BufferColor=True, BufferDepth=True\n\t\t\tBuffer Color = ");
            Quad(0, 0, 0, 1);
            Write("\n\t\t\tBuffer Accumulator = ");
            Quad(0, 0, 0, 1);
            Write("\n\t\t\tBuffer Depth = %f, Buffer Stencil = %f", 1.0, 0.0);
        } else if (node != nullptr && node->kind == SgGraphNode::Kind::Model) {
            Write("    NodeType:  Model   PaletteID:  %d   StyleID:  %d\n", node->resourceIndex,
                  node->styleIndex);
            Write("\t\tModifier Param Chain:  MRM_Modifier");
            for (SgModifier modifier : node->modifiers)
                Write("%s", ModifierName(modifier));
        }
        Write("\n");
        // An entry whose resource is no graph node still gets a matrix, the identity, so the
        // layout stays the same for each entry.
        const SgMatrix m = node != nullptr ? node->transform : SG_IDENTITY;
        for (int row = 0; row < 4; ++row) {
            Write("\t\t");
            // Four consecutive values form a printed row: row 3 shows m[12] to m[15].
            Quad(m[row * 4], m[row * 4 + 1], m[row * 4 + 2], m[row * 4 + 3]);
            Write("\n");
        }
        Write("%s", kDashes);
    }
    Write("\n\t*****************\n\tHierarchy display\n\t*****************\n");
    // Section has already turned away an empty palette, so there is a first entry; it is taken as
    // the root of the tree.
    const SgPaletteEntry& root = palette->Entries().front();
    Write("\t   ");
    Text(root.name);
    Write("\n");
    // The root is printed above, so its children start at depth 2, which indents them by 3 * 2 = 6
    // blanks after the tab.
    Children(*palette, root.index, 2);
    Write("\n");
}

// Prints the entries whose parent is the given index, each followed by its own children, in
// palette order. Every call searches the whole palette, and the recursion relies on the parent
// links forming a tree.
void S3DDebugInfo::Children(const SgPalette& palette, int32_t parent, int depth) {
    for (const SgPaletteEntry& entry : palette.Entries()) {
        const SgGraphNode* node = As<SgGraphNode>(entry);
        // An entry that names itself as parent, as a root may, is passed over; otherwise the
        // recursion would never end.
        if (node == nullptr || node->parent != parent || entry.index == parent)
            continue;
        Write("\t%s", std::string(static_cast<size_t>(3 * depth), ' ').c_str());
        Text(entry.name);
        Write("\n");
        Children(palette, entry.index, depth + 1);
    }
}

void S3DDebugInfo::DumpLightPalette(const SgPalette* palette) {
    if (palette == nullptr || !Section("Light Palette\n", *palette))
        return;
    int number = 0;
    for (const SgPaletteEntry& entry : palette->Entries()) {
        EntryLine("\t", number++, entry);
        const SgLightResource* light = As<SgLightResource>(entry);
        // An entry of another type keeps only its heading line, without the row of dashes.
        if (light == nullptr)
            continue;
        Write("\t\tLight Resource:\n");
        static const char* const kTypes[] = {"\t\t\t-- Ambient\n", "\t\t\t-- Directional light\n",
                                             "\t\t\t-- Point light\n", "\t\t\t-- Spot light\n"};
        const char* type = Pick(kTypes, light->type);
        // Pick's empty string stands for a type outside the four known ones and is replaced by
        // "Unknown".
        Write("%s", *type != '\0' ? type : "\t\t\t-- Unknown\n");
        Write("\t\t\tR: %f, G: %f, B: %f, Alpha ignored\n", static_cast<double>(light->colour[0]),
              static_cast<double>(light->colour[1]), static_cast<double>(light->colour[2]));
        Write("\t\t\tAttenuation:  Const = %f, Linear = %f, Quadradic = %f\n",
              static_cast<double>(light->attenuation[0]), static_cast<double>(light->attenuation[1]),
              static_cast<double>(light->attenuation[2]));
        // The angle is printed for spot lights only; the colour and attenuation above are printed
        // for every type.
        if (light->type == SG_LIGHT_SPOT)
            Write("\t\t\tSpot Angle:  %f\n", static_cast<double>(light->spotAngle));
        // The flags are independent bits: a light with the first two set prints " Enabled
        // Specular", one with none an empty list.
        Write("\t\t\tAttributes:%s%s%s", (light->attributes & SG_LIGHT_ENABLED) ? " Enabled" : "",
              (light->attributes & SG_LIGHT_SPECULAR) ? " Specular" : "",
              (light->attributes & SG_LIGHT_SPOT_DECAY) ? " SpotDecay" : "");
        Write("\n%s", kDashes);
    }
}

void S3DDebugInfo::DumpModelPalette(const SgPalette* palette) {
    if (palette == nullptr || !Section("Model Palette\n", *palette))
        return;
    int number = 0;
    for (const SgPaletteEntry& entry : palette->Entries()) {
        EntryLine("\t", number++, entry);
        // The constness is cast away because the dump changes resolutionFactor: it is 1 while the
        // model is printed and 0 afterwards, whatever it was before. The palette is therefore not
        // untouched by this method.
        auto* model = const_cast<SgModelResource*>(As<SgModelResource>(entry));
        Write("\t\tModel Resource\n");
        // A model without meshes or without update records gets just the heading and the closing
        // rule, and its resolutionFactor is left alone.
        if (model != nullptr && !model->meshes.empty() && model->updateRecords > 0) {
            model->resolutionFactor = 1.0f;
            Write("\t\t\tThis IFXMeshGroup contains %d IFXMesh(es) and %d Update records.\n",
                  static_cast<int>(model->meshes.size()), model->updateRecords);
            Write("\t\t\tMesh statistics:\n");
            for (size_t i = 0; i < model->meshes.size(); ++i) {
                const SgMeshStatistics& m = model->meshes[i];
                Write("\t\t\t\t%d:  Faces:  %d  Verts: %d  Res Changes: %d  Face Updates: %d\n",
                      static_cast<int>(i), m.faces, m.vertices, m.resolutionChanges, m.faceUpdates);
            }
            Write("\t\tBounding Sphere at %f, %f, %f, radius %f\n", static_cast<double>(model->centre[0]),
                  static_cast<double>(model->centre[1]), static_cast<double>(model->centre[2]),
                  static_cast<double>(model->radius));
            Write("\t\tModifier Chain:  MRM_Modifier");
            for (SgModifier modifier : model->modifiers)
                Write("%s", ModifierName(modifier));
            Write("\n\t\t*****************\n\t\tStyle Palette\n\t\t*****************\n");
            if (model->styles->Entries().empty())
                Write("\tEmpty Palette");
            int styleNumber = 0;
            // The styles are a palette of their own inside the model, numbered from 0 again for
            // each model and indented one tab further.
            for (const SgPaletteEntry& styleEntry : model->styles->Entries()) {
                EntryLine("\t\t", styleNumber++, styleEntry);
                const SgStyle* style = As<SgStyle>(styleEntry);
                for (size_t i = 0; i < model->meshes.size(); ++i) {
                    if (style == nullptr || i >= style->shaderIds.size()) {
                        Write("\t\t\t%d:  GetShaderID returned an error: %x\n", static_cast<int>(i),
                              0x80000006u);
                        break;
                    }
                    Write("\t\t\t%d:  ShaderID: %d\n", static_cast<int>(i), style->shaderIds[i]);
                }
            }
            model->resolutionFactor = 0.0f;
        }
        Write("\n\t-------------------------------------------------------\n");
    }
}

void S3DDebugInfo::DumpShaderPalette(const SgPalette* palette) {
    if (palette == nullptr || !Section("Shader Palette\n", *palette))
        return;
    int number = 0;
    for (const SgPaletteEntry& entry : palette->Entries()) {
        EntryLine("\t", number++, entry);
        const SgShaderResource* shader = As<SgShaderResource>(entry);
        if (shader == nullptr)
            continue;
        Write("\t\tShader Properties\n\t\t\tEnabled Channels:");
        // Tests each bit by its mask, so the names come out in table order.
        for (const NamedChannel& c : kChannelNames)
            if ((shader->channels & c.mask) != 0)
                Write("%s", c.name);
        // Looks at the whole value, so "None" means no bit at all; a bit unknown to the table
        // prints neither a name nor "None".
        if (shader->channels == 0)
            Write("None");
        Write("\n\t\t\tMaterial ID:  %d\n", shader->materialIndex);
        // The index serves both the row and the shader's channel, so a channel that is off must be
        // skipped and not compacted away: with only bump on, i is 2 and channel[2] is read.
        for (size_t i = 0; i < std::size(kChannelLines); ++i) {
            if ((shader->channels & kChannelLines[i].mask) == 0)
                continue;
            const SgChannel& c = shader->channel[i];
            Write(kChannelLines[i].line, c.texture, static_cast<double>(c.intensity));
            // Values outside the tables print as empty text instead of stopping the dump.
            Write("\t\t\t\t%s%s", Pick(kBlendFunctions, c.blendFunction), Pick(kBlendSources, c.blendSource));
            Write("\t\t\t\t%s, Blend Constant: %f\n", Pick(kTextureModes, c.textureMode),
                  static_cast<double>(c.blendConstant));
        }
        Write("%s", kDashes);
    }
}

void S3DDebugInfo::DumpMaterialPalette(const SgPalette* palette) {
    if (palette == nullptr || !Section("Material Palette\n", *palette))
        return;
    int number = 0;
    for (const SgPaletteEntry& entry : palette->Entries()) {
        EntryLine("\t", number++, entry);
        // An entry that is no material falls through to the row of dashes, unlike in the light and
        // shader dumps, which skip it.
        if (const SgMaterialResource* m = As<SgMaterialResource>(entry)) {
            auto d = [](float v) { return static_cast<double>(v); };
            Write("\t\tMaterial Resource:\n");
            Write("\t\t\tAmbient:  %f %f %f", d(m->ambient[0]), d(m->ambient[1]), d(m->ambient[2]));
            Write("    Diffuse:  %f %f %f\n", d(m->diffuse[0]), d(m->diffuse[1]), d(m->diffuse[2]));
            Write("\t\t\tSpecular:  %f %f %f", d(m->specular[0]), d(m->specular[1]), d(m->specular[2]));
            Write("    Emission:  %f %f %f\n", d(m->emission[0]), d(m->emission[1]), d(m->emission[2]));
            Write("\t\t\tOpacity:  %f", d(m->opacity));
            // The flag is printed as stored and not worked out from the opacity, so the two can be
            // compared in the output.
            if (m->transparent)
                Write("    Transparent");
            Write("    Reflectivity:  %f\n", d(m->reflectivity));
        }
        Write("\n%s", kDashes);
    }
}

void S3DDebugInfo::DumpTexturePalette(const SgPalette* palette) {
    if (palette == nullptr || !Section("Texture Palette\n", *palette))
        return;
    int number = 0;
    for (const SgPaletteEntry& entry : palette->Entries()) {
        EntryLine("\t", number, entry);
        const SgTextureResource* texture = As<SgTextureResource>(entry);
        // The count goes up in the left operand, so it advances for each entry, whether or not it
        // holds a texture. It also makes the first entry, number 0, print its heading alone; size
        // and format start with the second.
        if (number++ > 0 && texture != nullptr) {
            Write("\t\tWidth:  %d, Height: %d,  ", texture->width, texture->height);
            // The known formats equal the bytes per pixel: 1 for 8 bits, 3 for 24 and 4 for 32.
            // Another value is printed as a number.
            switch (texture->format) {
                case 1:
                    Write("Format:  8-bit Alpha\n");
                    break;
                case 3:
                    Write("Format:  24-bit RGB\n");
                    break;
                case 4:
                    Write("Format:  32-bit RGBA\n");
                    break;
                default:
                    Write("Format unknown:  %d\n", texture->format);
            }
        }
    }
}

// Three levels deep: motions, their tracks, and the key frames of each track in stored order. A
// motion without tracks prints a count of 0 and nothing below it.
void S3DDebugInfo::DumpMotionPalette(const SgPalette* palette) {
    if (palette == nullptr || !Section("Motion Palette\n", *palette))
        return;
    int number = 0;
    for (const SgPaletteEntry& entry : palette->Entries()) {
        Write("    ********************************************************\n");
        Write("    ********************************************************\n");
        EntryLine("\t", number++, entry);
        const SgMotionResource* motion = As<SgMotionResource>(entry);
        if (motion == nullptr)
            continue;
        Write("Dumping IFXMotion Object with %d Tracks.\n", static_cast<int>(motion->tracks.size()));
        for (const SgTrack& track : motion->tracks) {
            Write("Track: ");
            Text(track.name);
            Write("\n");
            for (const SgKeyFrame& k : track.keyFrames) {
                // Turns the stored floats into the doubles that %f takes, and keeps the long calls
                // below readable.
                auto d = [](float v) { return static_cast<double>(v); };
                Write("\tKeyFrame Time: %f POSITION:", d(k.time));
                Write("X: %f, Y: %f, Z: %f", d(k.position[0]), d(k.position[1]), d(k.position[2]));
                Write(" ROTATION: ");
                // The four parts of the rotation are printed in stored order, without saying which
                // of them is the scalar one.
                Write("Quat: %f, %f, %f, %f", d(k.rotation[0]), d(k.rotation[1]), d(k.rotation[2]),
                      d(k.rotation[3]));
                Write("\n\t\tSCALE:");
                Write("X: %f, Y: %f, Z: %f", d(k.scale[0]), d(k.scale[1]), d(k.scale[2]));
                Write("\n");
            }
        }
    }
}
