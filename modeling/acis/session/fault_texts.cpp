// The program's words for kernel failures (see fault_texts.h).
#include "modeling/acis/session/fault_texts.h"

#include <iterator>
#include <utility>

#include "modeling/acis/session/internal.h"

namespace {

// One kernel failure and the words for it. The rows are constants that point at string literals,
// so the pointers and references that RowOf and TextOf return stay valid while the program runs.
// An error number added to tvk::Fault raises its count and stops the build until a row is added.
// That check compares only the number of rows, so a row entered twice could hide a missing one.
struct FaultText {
    // The key that RowOf searches by. It is none in the two general texts, which stand outside the
    // table and are chosen by TextOf rather than searched for.
    tvk::Fault fault;
    // The number of the text in the string table. It cannot be worked out from the row's place:
    // blockDamaged has 6076, the row after it 6117, and sweepOptionUnbuilt 5623. The numbers 6077
    // and 6078 are taken by the two general texts, so a new row must not reuse them.
    uint32_t textId;
    const char* fallback;  // the English text, when the string table has none
};

// One row for every error number, in the order faults.h lists them.
constexpr FaultText kFaultTexts[] = {
    {tvk::Fault::interrupted, 5982, "The operation was stopped before it finished; nothing was changed."},
    {tvk::Fault::kernelException, 5983,
     "The modelling kernel met an error it could not recover from. Undo the last change and try other "
     "values."},
    {tvk::Fault::notStarted, 5984,
     "The modelling kernel does not run, so solids and surfaces cannot be built. Start the program again."},
    {tvk::Fault::block, 5985, "The block could not be built. Check that none of its sizes is 0."},
    {tvk::Fault::sphere, 5986, "The sphere could not be built. Check that its diameter is more than 0."},
    {tvk::Fault::cylinderCone, 5987,
     "The cylinder or cone could not be built. Check its diameters and its height."},
    {tvk::Fault::prism, 5988,
     "The prism could not be built. Check its diameter, its height and its number of sides."},
    {tvk::Fault::pyramid, 5989,
     "The pyramid could not be built. Check its diameter, its height and its number of sides."},
    {tvk::Fault::torus, 5990, "The torus could not be built. The tube must be thinner than the ring."},
    {tvk::Fault::ellipsoid, 5991, "The ellipsoid could not be built. Check that none of its sizes is 0."},
    {tvk::Fault::slab, 5992,
     "The slab could not be built. Its outline must be one flat closed loop that does not cross itself."},
    {tvk::Fault::sheetMaking, 5993,
     "The surface could not be made. Check that its curves or faces close one outline."},
    {tvk::Fault::unite, 5994,
     "The solids could not be united. Move one so that they overlap clearly, not just face to face or edge "
     "to edge."},
    {tvk::Fault::subtract, 5995,
     "The tool could not be subtracted. Move it so that it cuts the solid clearly, not just face to face or "
     "edge to edge."},
    {tvk::Fault::intersect, 5996, "The solids could not be intersected. Check that they overlap."},
    {tvk::Fault::sweep, 5997,
     "The profile could not be extruded. Try a smaller draft angle or a shorter length."},
    {tvk::Fault::sweepToFace, 5998,
     "The profile could not be extruded up to the face. Pick a face that lies in the way of the extrusion."},
    {tvk::Fault::sweepAlongPath, 5999,
     "The profile could not be swept along the path. Check that the path's curves join end to end and bend "
     "gently enough for the profile."},
    {tvk::Fault::revolve, 6000,
     "The profile could not be revolved. Check that the axis lies beside the profile, not across it."},
    {tvk::Fault::skin, 6001,
     "The sections could not be skinned. Check that each section is one closed chain of curves and that they "
     "do not cross each other."},
    {tvk::Fault::guidedSkin, 6002,
     "The sections could not be skinned along the guide. Check that the guide is one chain of curves that "
     "meets every section."},
    {tvk::Fault::loft, 6003,
     "The faces could not be lofted. Check that the faces lie apart and face each other."},
    {tvk::Fault::fillet, 6004,
     "The edges could not be blended. Try a smaller radius, or blend fewer edges at once."},
    {tvk::Fault::chamfer, 6005,
     "The edges could not be chamfered. Try a smaller distance, or chamfer fewer edges at once."},
    {tvk::Fault::faceRound, 6006, "The faces could not be rounded. Try a smaller radius."},
    {tvk::Fault::sheetJoin, 6007, "The surfaces could not be joined. Check that they cross each other."},
    {tvk::Fault::shell, 6008,
     "The solid could not be shelled. Try a thinner wall or other open faces, or make small blends after the "
     "shell."},
    {tvk::Fault::thicken, 6009, "The surface could not be thickened. Try a smaller thickness."},
    {tvk::Fault::offset, 6010, "The solid could not be offset. Try a smaller distance."},
    {tvk::Fault::offsetFaces, 6011,
     "The faces could not be offset. Try a smaller distance, or offset fewer faces."},
    {tvk::Fault::removeFaces, 6012,
     "The faces could not be removed: the faces around them cannot close the gap. Remove their blends with "
     "them."},
    {tvk::Fault::moveFaces, 6013, "The faces could not be moved. Try a shorter move."},
    {tvk::Fault::matchFace, 6014, "The face could not be matched. Check that both faces are planar."},
    {tvk::Fault::transformFaces, 6015, "The faces could not be moved and turned. Try a smaller move."},
    {tvk::Fault::taper, 6016,
     "The faces could not be drafted. Try a smaller angle, or draft fewer faces at once."},
    {tvk::Fault::moveTopology, 6017, "The edge or vertex could not be moved. Try a shorter move."},
    {tvk::Fault::holes, 6018,
     "The hole could not be made. Check its diameter and depth, and that it starts on a face of the solid."},
    {tvk::Fault::split, 6019,
     "The solid could not be split. Check that the plane or surface crosses the solid."},
    {tvk::Fault::cells, 6020, "The solids could not be divided. Check that they overlap."},
    {tvk::Fault::imprint, 6021,
     "The curves could not be imprinted on the faces. Check that they lie on the faces."},
    {tvk::Fault::sewing, 6022, "The surfaces could not be stitched together. Check that their edges meet."},
    {tvk::Fault::healing, 6023, "The body could not be repaired."},
    {tvk::Fault::deform, 6024, "The body could not be deformed. Try a smaller deformation."},
    {tvk::Fault::transform, 6025,
     "The body could not be moved, turned or scaled. Check that no scale factor is 0."},
    {tvk::Fault::trim, 6026,
     "The face could not be trimmed. Check that the curves make one closed loop on the face."},
    {tvk::Fault::wireOffset, 6027, "The curves could not be offset. Try a smaller distance."},
    {tvk::Fault::curve, 6028, "The curve could not be made. Check its points and sizes."},
    {tvk::Fault::surface, 6029, "The surface could not be made. Check its curves and sizes."},
    {tvk::Fault::faceting, 6030, "The solid could not be faceted for its picture."},
    {tvk::Fault::hiddenLines, 6031, "The hidden lines of this view could not be worked out."},
    {tvk::Fault::query, 6032, "The solid could not be measured."},
    {tvk::Fault::blockRead, 6033, "The kernel data of a solid in the document could not be read."},
    {tvk::Fault::blockWrite, 6034, "The kernel data of a solid could not be saved."},
    {tvk::Fault::radiusNotPositive, 6035, "The diameter must be more than 0. Type or pick a larger one."},
    {tvk::Fault::sizeNotPositive, 6036, "A size must be more than 0. Type or pick a larger one."},
    {tvk::Fault::heightNotPositive, 6037,
     "The height must be more than 0: the base and the top cannot lie in one place."},
    {tvk::Fault::topRadiusNegative, 6038, "The top diameter must not be less than 0."},
    {tvk::Fault::tooFewSides, 6039, "A prism or pyramid needs at least 3 sides."},
    {tvk::Fault::torusTubeTooWide, 6040,
     "The tube must be thinner than the ring: type a smaller tube or a larger ring."},
    {tvk::Fault::degenerateFrame, 6041, "The points give no axes: pick points that do not lie on one line."},
    {tvk::Fault::outlineDegenerate, 6042,
     "The outline must be one flat closed loop of at least three points that does not cross itself."},
    {tvk::Fault::thicknessNotPositive, 6043, "The thickness must be more than 0."},
    {tvk::Fault::draftAngleOutOfRange, 6044, "The draft angle must lie between -90 and 90 degrees."},
    {tvk::Fault::draftNotSquare, 6045, "A drafted extrusion must run square to its profile."},
    {tvk::Fault::sweepVectorZero, 6046,
     "The direction has no length: pick two points apart or type a length other than 0."},
    {tvk::Fault::sweepInProfilePlane, 6047,
     "The direction lies in the profile's plane: it must leave the plane."},
    {tvk::Fault::sweepClosesEarly, 6048,
     "The draft closes the profile before its end: try a smaller draft angle or a shorter length."},
    {tvk::Fault::sweepMissesFace, 6049,
     "The extrusion does not reach the face: pick a face that lies in its way."},
    {tvk::Fault::revolveAxisZero, 6050, "The axis has no length: pick two points apart."},
    {tvk::Fault::revolveAngleZero, 6051, "The angle must not be 0."},
    {tvk::Fault::revolveAxisCrossesProfile, 6052,
     "The axis crosses the profile: move the axis beside the profile."},
    {tvk::Fault::pathNotJoined, 6053, "The curves do not join end to end: join them, or pick them in order."},
    {tvk::Fault::tooFewSections, 6054, "A skin needs at least two sections."},
    {tvk::Fault::sectionNotChained, 6055,
     "A section or guide is not one chain of curves: join its curves end to end."},
    {tvk::Fault::loftFacesTouch, 6056, "The faces lie on each other: pick faces that lie apart."},
    {tvk::Fault::blendRadiusNotPositive, 6057, "The radius must be more than 0."},
    {tvk::Fault::blendTooLarge, 6058, "The edges cannot be blended with that radius: try a smaller radius."},
    {tvk::Fault::blendTangentFaces, 6059,
     "The faces meet smoothly along the edge: no fixed width can be kept there."},
    {tvk::Fault::chamferDistanceNotPositive, 6060, "The distance must be more than 0."},
    {tvk::Fault::chamferTooLarge, 6061,
     "The edges cannot be chamfered with those distances: try smaller distances."},
    {tvk::Fault::facesDoNotMeet, 6062,
     "The two faces do not meet along an edge: pick faces that share an edge."},
    {tvk::Fault::wallThickerThanRound, 6063,
     "The wall is thicker than the radius of a rounded face, a blend say: try a thinner wall, or make the "
     "blend after the shell."},
    {tvk::Fault::offsetCannotJoin, 6064, "The offset faces cannot be joined again: try a smaller distance."},
    {tvk::Fault::distanceZero, 6065, "The distance must not be 0."},
    {tvk::Fault::notASolid, 6066, "This works on closed solids only; the body is open."},
    {tvk::Fault::onlyPlanarFaces, 6067, "Only planar faces can be moved or matched this way."},
    {tvk::Fault::faceCannotBeDrafted, 6068, "A face cannot be drafted at this angle: try a smaller angle."},
    {tvk::Fault::holesMeet, 6069, "Two holes run into each other: move them apart."},
    {tvk::Fault::holeMissesBlank, 6070,
     "The hole does not reach the solid: place it on a face of the solid."},
    {tvk::Fault::cutMissesSolid, 6071,
     "The plane or surface does not cut the solid apart: move it across the solid."},
    {tvk::Fault::surfaceMissesSolid, 6072, "The surface does not meet the solid."},
    {tvk::Fault::nothingToSew, 6073, "The faces do not meet along their edges, so they cannot be stitched."},
    {tvk::Fault::bodyEmpty, 6074, "A solid or surface has no body: undo the last change and try again."},
    {tvk::Fault::resultNotValid, 6075,
     "The result would not be a valid solid: undo the last change and try other values."},
    {tvk::Fault::blockDamaged, 6076, "The kernel data of a solid in the document is damaged."},
    {tvk::Fault::loftFaceNotPlanar, 6117, "Only planar faces can be lofted: pick a flat face on each solid."},
    {tvk::Fault::tooManySides, 6118, "A prism or pyramid can have at most 1000 sides."},
    {tvk::Fault::beyondModelRange, 6119,
     "A point or size lies beyond the model's range: use values within 1e15 of the origin."},
    {tvk::Fault::sweepOptionUnbuilt, 5623,
     "This sweep cannot be built: a draft along a curved path needs a circular profile, and a rigid sweep "
     "cannot twist"},
    {tvk::Fault::netCurvesApart, 6123,
     "The curves of the net do not all cross each other in order: each curve must meet every curve of the "
     "other family."},
};
// Every error number but none and the user's own words.
static_assert(std::size(kFaultTexts) == static_cast<std::size_t>(tvk::Fault::count) - 2,
              "every error number of the kernel has its text");

// A failure without an error number: the operation failed, or was given what it
// cannot use; the other codes have error numbers of their own.
constexpr FaultText kFailedText{
    tvk::Fault::none, 6077,
    "The modelling kernel could not complete the operation. Try other values, or undo the last change."};
// Kept apart from kFailedText because the advice differs: it sends the user back to what was typed
// and picked. TextOf uses it for Code::invalidArgument when no row of the table fits.
constexpr FaultText kArgumentText{
    tvk::Fault::none, 6078,
    "The operation cannot use what it was given: check the values you typed and what you picked."};

// Searches from the top by error number, so the answer does not depend on the order of the rows.
// If two rows had the same number, the first would win and the second would never be shown. The
// result points into the table and must not be freed.
const FaultText* RowOf(tvk::Fault fault) {
    for (const FaultText& row : kFaultTexts)
        if (row.fault == fault)
            return &row;
    // Reached for none and userMessage, which have no row, so callers have to test the pointer.
    // TextOf then turns to a general text, and GEI_FaultTextId answers 0.
    return nullptr;
}

// The error number a code stands for when the outcome names none.
tvk::Fault FaultOfCode(tvk::Code code) {
    // Names only the codes that have a fitting row. That row is then looked up as if the outcome
    // had named the error itself, so the same words need not be written twice.
    switch (code) {
        // For example, a bare Code::interrupted becomes Fault::interrupted, for which RowOf finds
        // text 5982.
        case tvk::Code::interrupted:
            return tvk::Fault::interrupted;
        case tvk::Code::notStarted:
            return tvk::Fault::notStarted;
        // The two enumerations use different names from here on: kernelError becomes
        // kernelException with text 5983, invalidResult becomes resultNotValid with 6075, and
        // badData becomes blockDamaged with 6076.
        case tvk::Code::kernelError:
            return tvk::Fault::kernelException;
        case tvk::Code::invalidResult:
            return tvk::Fault::resultNotValid;
        case tvk::Code::badData:
            return tvk::Fault::blockDamaged;
        // Code::invalidArgument lands here as well. No row has the number none, so the search in
        // TextOf fails and the choice between the two general texts is made there. A code added
        // later also ends here until it gets a case of its own.
        default:
            return tvk::Fault::none;
    }
}

// Every path ends in a row of the table or in one of the two general texts, so callers can use the
// reference without a test. All of these are constants, so the reference outlives the outcome
// passed in.
const FaultText& TextOf(const tvk::Outcome& outcome) {
    // A named error number goes before the code because it says more. Code invalidArgument with
    // fault block gives text 5985 about the sizes of the block, not the general 6078. The code is
    // asked only when the fault is none.
    const tvk::Fault fault = outcome.fault != tvk::Fault::none ? outcome.fault : FaultOfCode(outcome.code);
    // No row is found when the number is still none, and none for userMessage either, whose words
    // are in the outcome itself. GEI_KernelMessage deals with that case before it calls here.
    if (const FaultText* row = RowOf(fault))
        return *row;
    // An invalidArgument without an error number gives text 6078; the other codes that FaultOfCode
    // does not name give 6077.
    return outcome.code == tvk::Code::invalidArgument ? kArgumentText : kFailedText;
}

}  // namespace

// Looks in the table alone and has no general text to fall back on, unlike GEI_CodeTextId. A
// caller therefore has to be ready for 0.
uint32_t GEI_FaultTextId(tvk::Fault fault) {
    const FaultText* row = RowOf(fault);
    // Fault::torus gives 5990, while none and userMessage give 0, which no row uses as its text
    // number.
    return row != nullptr ? row->textId : 0;
}

uint32_t GEI_CodeTextId(tvk::Code code) {
    // A temporary outcome sends a bare code through the same choice as a full one, so the number
    // given here matches the text GEI_KernelMessage shows for that code. Only the code is filled
    // in: the fault has to be none after construction, or TextOf would not ask FaultOfCode.
    tvk::Outcome outcome;
    outcome.code = code;
    // Code::badData goes through blockDamaged to 6076, and Code::invalidArgument, which has no
    // row, gives 6078. The answer is never 0, because the general texts have numbers too.
    return TextOf(outcome).textId;
}

std::string GEI_KernelMessage(const tvk::Outcome& outcome) {
    // Has to come before the table is asked: userMessage has no row, so TextOf would answer with a
    // general text and the finished words would be lost. The message is returned as it is, even
    // when it is empty.
    if (outcome.fault == tvk::Fault::userMessage)
        return outcome.message;
    // From here on the outcome's own message is not used; the words depend on its fault and code
    // alone.
    const FaultText& row = TextOf(outcome);
    // Number and English text come from the same row, so they cannot drift apart: Fault::thicken
    // asks for 6009 and brings the sentence about a smaller thickness along.
    return acis_Text(row.textId, row.fallback);
}

// Makes a failure that carries its own words. The userMessage fault is the mark by which
// GEI_KernelMessage recognises it and gives the text back word for word. The code stays in the
// outcome for callers that branch on it, but it no longer affects what is shown.
tvk::Outcome GEI_Refusal(tvk::Code code, std::string text) {
    // The text was taken by value, so it can be moved into the outcome without a further copy; it
    // must not be read after this.
    return tvk::Outcome::failure(code, tvk::Fault::userMessage, std::move(text));
}

// For a refusal that has a number in the string table but no row in the table above. The caller
// supplies the English words itself, as there is no row to take them from.
tvk::Outcome GEI_TextRefusal(tvk::Code code, uint32_t textId, const char* fallback) {
    // The text is looked up now, when the refusal is made, not when it is shown. The outcome then
    // holds the finished string and not the number, which cannot be got back from it:
    // GEI_FaultTextId answers 0 for userMessage.
    return GEI_Refusal(code, acis_Text(textId, fallback));
}
