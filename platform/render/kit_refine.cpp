// The rendering kit's passes after a render: screen buffers that take a
// render's picture, the feature-following anti-aliasing post-process over
// them, and progressive refinement objects (see kit_photoreal.h).
//
// The anti-aliasing finds the pixels where the last render's channels
// change (another primitive, a normal turning by more than about 18 degrees,
// a depth stepping by more than 1 %) and renders only those again at 4 x 4
// samples, so flat interiors keep their bytes.
#include <algorithm>
#include <cmath>

#include "platform/render/kit_state.h"

namespace kit {

namespace {

// Points into the table, so the result must not be used after the buffer's entry is erased. Handle
// 0, used for no current buffer, is looked up like any other.
ScreenBuffer* FindBuffer(LiHandle handle) {
    const auto found = S().screenBuffers.find(handle);
    return found == S().screenBuffers.end() ? nullptr : &found->second;
}

Refinement* FindRefinement(LiHandle handle) {
    const auto found = S().refinements.find(handle);
    return found == S().refinements.end() ? nullptr : &found->second;
}

// The pixels on an edge of the last render: a 4-neighbour of another
// primitive, normal or depth, marked on both sides.
std::vector<uint8_t> EdgePixels() {
    // The normals, ids and depths are those left by the last render, so this has to run before
    // another render replaces them.
    const Channels& c = S().channels;
    const std::vector<float>& depth = S().depthScratch;
    const size_t w = static_cast<size_t>(c.width), h = static_cast<size_t>(c.height);
    std::vector<uint8_t> mask(w * h, 0);
    const auto differ = [&](size_t a, size_t b) {
        // The tests go from the cheapest to the dearest. Id 0 marks a pixel without a primitive,
        // so two such neighbours have no normal or depth worth comparing.
        if (c.ids[a] != c.ids[b])
            return true;
        if (c.ids[a] == 0)
            return false;
        const float* na = &c.normals[a * 3];
        const float* nb = &c.normals[b * 3];
        // For unit normals the dot product is the cosine of the angle between them, and 0.95 is
        // the cosine of about 18 degrees.
        if (na[0] * nb[0] + na[1] * nb[1] + na[2] * nb[2] < 0.95f)
            return true;
        // The step is measured against the larger depth: 100 beside 100.5 is no edge, as 0.5 is
        // below 1.005, but 100 beside 102 is, as 2 is above 1.02.
        return std::fabs(depth[a] - depth[b]) > 0.01f * std::max(std::fabs(depth[a]), std::fabs(depth[b]));
    };
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x) {
            const size_t at = y * w + x;
            // Looking right and down is enough, since each pair is met once and both its pixels
            // are marked. The bounds keep the last column from being compared with the start of
            // the next row.
            if (x + 1 < w && differ(at, at + 1))
                mask[at] = mask[at + 1] = 1;
            if (y + 1 < h && differ(at, at + w))
                mask[at] = mask[at + w] = 1;
        }
    return mask;
}

// Adds a pass to the refinement and gives the driver the mean.
int32_t Refine(Refinement& refinement) {
    // The pass adds to a copy, so one that fails leaves the sums and the pass count as they were
    // and can be tried again.
    std::vector<float> sums = refinement.sums;
    Pass pass;
    // The seed follows the pass count, starting at 1, so that successive passes are sampled
    // differently; with equal seeds the mean would not improve.
    pass.seed = static_cast<uint32_t>(refinement.passes) + 1u;
    pass.sums = &sums;
    RenImage picture;
    const int32_t status = RenderPass(refinement.style, false, pass, &picture);
    if (status != LI_OK)
        return status;
    // Sums and count change together, because the mean below is right only while they match.
    refinement.sums = std::move(sums);
    ++refinement.passes;
    const float n = static_cast<float>(refinement.passes);
    std::vector<uint8_t>& rgba = picture.Pixels();
    // The sums hold 3 floats a pixel and the picture 4 bytes, hence the two strides. The mean is
    // clamped, not the samples: 1.5 and 0.1 average to 0.8, where clamping first would give 0.55.
    // Sums of 0.8 after 2 passes give 0.4 and the byte 102.
    for (size_t at = 0; at * 4 < rgba.size(); ++at) {
        for (int c = 0; c < 3; ++c)
            rgba[at * 4 + c] = static_cast<uint8_t>(
                std::lround(std::clamp(refinement.sums[at * 3 + c] / n, 0.0f, 1.0f) * 255.0f));
        rgba[at * 4 + 3] = 255;
    }
    return DeliverToDriver(std::move(picture));
}

}  // namespace

// Answers whether the render was taken over; status is written only when it returns true. On false
// the caller still has to render in the ordinary way. A current screen buffer comes before a
// current refinement object.
bool RenderElsewhere(const Style& style, bool preview, int32_t* status) {
    State& s = S();
    if (style.vector)
        return false;
    if (ScreenBuffer* buffer = FindBuffer(s.currentScreenBuffer)) {
        // A buffer that cannot be used still returns true below, so the error reaches the caller
        // instead of a render going elsewhere.
        if (!buffer->allocated)
            *status = Fail(LI_ERR_STATE, "The current screen buffer has no data");
        else if (buffer->width != s.view.width || buffer->height != s.view.height)
            *status = Fail(LI_ERR_STATE, "The screen buffer is not the view's size");
        else
            *status = Render(style, preview, &buffer->picture);
        return true;
    }
    // A style other than IIR leaves the current refinement object alone and is rendered normally.
    if (Refinement* refinement = FindRefinement(s.currentRefinement); refinement != nullptr && style.iir) {
        // A refining render starts the object afresh with this style.
        const size_t pixels =
            static_cast<size_t>(std::max(0, s.view.width)) * static_cast<size_t>(std::max(0, s.view.height));
        // Style and size are kept because LiIIRObjectRegenerate adds passes without being given
        // either.
        refinement->style = style;
        refinement->width = s.view.width;
        refinement->height = s.view.height;
        // Set before Refine runs, so the first seed is 1 again. If that first pass fails the count
        // stays 0 and regenerating is refused.
        refinement->passes = 0;
        refinement->sums.assign(pixels * 3, 0.0f);
        *status = Refine(*refinement);
        return true;
    }
    return false;
}

int32_t RunPostprocess() {
    State& s = S();
    ScreenBuffer* buffer = FindBuffer(s.currentScreenBuffer);
    if (buffer == nullptr || !buffer->allocated || buffer->picture.Empty())
        return Fail(LI_ERR_STATE, "The post-process needs a current screen buffer holding a render");
    // Both names must be in the list for the smoothing to run; with one or neither the picture is
    // delivered as it is. Their order does not matter.
    const bool seed =
        std::find(s.postprocess.begin(), s.postprocess.end(), "ffaa seed") != s.postprocess.end();
    const bool spread =
        std::find(s.postprocess.begin(), s.postprocess.end(), "ffaa propagator") != s.postprocess.end();
    if (seed && spread) {
        // The mask is indexed by the channels' size and applied to the buffer's picture, so the
        // two must agree, and each id needs a depth beside it.
        if (s.channels.width != buffer->picture.Width() || s.channels.height != buffer->picture.Height() ||
            s.depthScratch.size() != s.channels.ids.size())
            return Fail(LI_ERR_STATE, "The screen buffer holds no render of the current view");
        const std::vector<uint8_t> mask = EdgePixels();
        Pass pass;
        // The pass holds a pointer to the local mask, which therefore has to outlive the
        // RenderPass call.
        pass.only = &mask;
        pass.side = 4;
        // The last render's own style and preview setting are used so that redone pixels match
        // their neighbours. They are written into the buffer's picture, which keeps the smoothed
        // edges after delivery.
        if (const int32_t status = RenderPass(s.lastStyle, s.lastPreview, pass, &buffer->picture);
            status != LI_OK)
            return status;
    }
    return DeliverToDriver(buffer->picture);
}

}  // namespace kit

using namespace kit;

// The new buffer holds no pixels. Its width and height are set next, then its data allocated, and
// only then can a render go into it.
LiHandle LiScreenBufferCreate() {
    const LiHandle id = NewId();
    S().screenBuffers[id] = ScreenBuffer();
    return id;
}

int32_t LiScreenBufferSetControl(LiHandle handle, int32_t code, const KitArgValue* value) {
    ScreenBuffer* buffer = FindBuffer(handle);
    if (buffer == nullptr || value == nullptr)
        return Fail(buffer == nullptr ? LI_ERR_HANDLE : LI_ERR_NULL, "No screen buffer or no value");
    if (code != LI_SCREEN_WIDTH && code != LI_SCREEN_HEIGHT)
        return Fail(LI_ERR_VALUE, "No screen buffer control " + std::to_string(code));
    // This bounds one side only; whether the two sides together make an acceptable picture is
    // decided when the data is allocated.
    if (value->v.i32 < 1 || value->v.i32 > 65536)
        return Fail(LI_ERR_RANGE, "A screen buffer's side is 1 to 65536 pixels");
    (code == LI_SCREEN_WIDTH ? buffer->width : buffer->height) = value->v.i32;
    return LI_OK;
}

int32_t LiScreenBufferAllocateData(LiHandle handle, int32_t) {
    ScreenBuffer* buffer = FindBuffer(handle);
    if (buffer == nullptr)
        return Fail(LI_ERR_HANDLE, "No screen buffer of handle " + std::to_string(handle));
    // Sizes set through the controls take effect here. The flag is raised only after the picture
    // has accepted the size, since RenderElsewhere relies on it.
    if (!buffer->picture.SetSize(buffer->width, buffer->height))
        return Fail(LI_ERR_RANGE, "The screen buffer's size is out of range");
    buffer->allocated = true;
    return LI_OK;
}

int32_t LiScreenBufferDeallocateData(LiHandle handle, int32_t) {
    ScreenBuffer* buffer = FindBuffer(handle);
    if (buffer == nullptr)
        return Fail(LI_ERR_HANDLE, "No screen buffer of handle " + std::to_string(handle));
    // Width and height are kept, so the data can be allocated again without setting them anew.
    buffer->picture.Release();
    buffer->allocated = false;
    return LI_OK;
}

int32_t LiScreenBufferSet(LiHandle handle) {
    // Handle 0 is accepted and sends renders back to their ordinary target.
    if (handle != 0 && FindBuffer(handle) == nullptr)
        return Fail(LI_ERR_HANDLE, "No screen buffer of handle " + std::to_string(handle));
    S().currentScreenBuffer = handle;
    return LI_OK;
}

int32_t LiScreenBufferDisplay(LiHandle handle) {
    const ScreenBuffer* buffer = FindBuffer(handle);
    if (buffer == nullptr || buffer->picture.Empty())
        return Fail(buffer == nullptr ? LI_ERR_HANDLE : LI_ERR_STATE, "No screen buffer picture to show");
    return DeliverToDriver(buffer->picture);
}

int32_t LiScreenBufferDestroy(LiHandle handle) {
    // A render writes through a pointer to this buffer's picture, which erasing the entry would
    // leave dangling. Other buffers may be destroyed meanwhile.
    if (S().rendering && handle == S().currentScreenBuffer)
        return Fail(LI_ERR_STATE, "The screen buffer being rendered into cannot be destroyed");
    if (S().screenBuffers.erase(handle) == 0)
        return Fail(LI_ERR_HANDLE, "No screen buffer of handle " + std::to_string(handle));
    // Without this the state would go on naming a buffer that no longer exists.
    if (S().currentScreenBuffer == handle)
        S().currentScreenBuffer = 0;
    return LI_OK;
}

LiShaderReference LiShaderListCreate(uint32_t count, const LiShader* shaders) {
    if (count == 0 || shaders == nullptr) {
        Fail(LI_ERR_NULL, "A shader list needs its shaders");
        return nullptr;
    }
    LiShaderReference list = LiShaderReferenceCreate(shaders[0]);
    // Grows the list by one single-entry reference at a time. A failure sets the list to null,
    // which ends the loop and leads to the one diagnostic below.
    for (uint32_t k = 1; list != nullptr && k < count; ++k) {
        LiShaderReference one = LiShaderReferenceCreate(shaders[k]);
        // When the append fails the single entry is not part of the list, so both have to be
        // destroyed. After a successful append it is no longer touched here.
        if (one == nullptr || LiShaderReferenceAppend(list, one) != LI_OK) {
            if (one != nullptr)
                LiShaderReferenceDestroy(one, 1);
            LiShaderReferenceDestroy(list, 1);
            list = nullptr;
        }
    }
    if (list == nullptr)
        Fail(LI_ERR_HANDLE, "A shader of the list is not one the kit knows");
    return list;
}

int32_t LiPostprocessListSet(LiShaderReference list) {
    // Names are gathered apart and put in place only after every shader has passed, so a refused
    // list keeps the earlier one. A null list ends with no names and turns the post-process steps
    // off.
    std::vector<std::string> names;
    if (list != nullptr) {
        uint32_t count = 0;
        const LiShader* shaders = nullptr;
        if (LiShaderReferenceEnquire(list, &count, &shaders) != LI_OK)
            return Fail(LI_ERR_HANDLE, "No shader list of that handle");
        for (uint32_t k = 0; k < count; ++k) {
            int32_t kitClass = 0;
            if (LiShaderEnquire(shaders[k], &kitClass, nullptr, nullptr, nullptr) != LI_OK ||
                kitClass != KIT_CLASS_POSTPROCESS)
                return Fail(LI_ERR_VALUE, "A post-process list holds post-process shaders only");
            // The name is copied into a string, so the setting does not depend on the shader list
            // afterwards.
            names.emplace_back(PrototypeOf(shaders[k]));
        }
    }
    S().postprocess = std::move(names);
    return LI_OK;
}

LiHandle LiIIRObjectCreate() {
    const LiHandle id = NewId();
    S().refinements[id] = Refinement();
    return id;
}

int32_t LiIIRObjectSet(LiHandle handle) {
    // Handle 0 is accepted and means that no object is current.
    if (handle != 0 && FindRefinement(handle) == nullptr)
        return Fail(LI_ERR_HANDLE, "No refinement object of handle " + std::to_string(handle));
    S().currentRefinement = handle;
    return LI_OK;
}

// Adds one pass to the object named by the handle, whether or not it is the current one, using the
// style stored when its refinement began.
int32_t LiIIRObjectRegenerate(LiHandle handle) {
    Refinement* refinement = FindRefinement(handle);
    if (refinement == nullptr)
        return Fail(LI_ERR_HANDLE, "No refinement object of handle " + std::to_string(handle));
    if (refinement->passes == 0)
        return Fail(LI_ERR_STATE, "The refinement object has had no render to refine");
    // The sums have one place per pixel of the old size, so a pass at another size would not line
    // up with them.
    if (refinement->width != S().view.width || refinement->height != S().view.height)
        return Fail(LI_ERR_STATE, "The view's size changed since the refinement began");
    return Refine(*refinement);
}

int32_t LiIIRObjectDestroy(LiHandle handle) {
    // Refused for any object, not just the current one, because regenerating can render an object
    // that is not current, and Refine holds a reference to it throughout the pass.
    if (S().rendering)
        return Fail(LI_ERR_STATE, "A refinement object cannot be destroyed while the kit renders");
    if (S().refinements.erase(handle) == 0)
        return Fail(LI_ERR_HANDLE, "No refinement object of handle " + std::to_string(handle));
    if (S().currentRefinement == handle)
        S().currentRefinement = 0;
    return LI_OK;
}
