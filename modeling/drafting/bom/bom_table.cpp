// The bill-of-materials table (see bom.h): a grid of lines with a bold header
// and one row per distinct record, built in the XY plane about the picked
// point and turned into the active work plane, and a hidden table record
// whose eight trailing slots keep the picked point, the row count, the
// corner, the text height, the first column's width and the row order, so
// that a rebuild puts the new table exactly where the old one stood.
#include <algorithm>
#include <cmath>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entutils.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/drafting/bom/bom.h"
#include "modeling/math/xform_build.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"

namespace {

constexpr int kTableSlots = ATTR_TABLE_SLOTS;
constexpr double kInset = 0.1333;

struct Layout {
    double widths[ATTR_SLOTS] = {};
    int nCols = 0;
    int nRows = 0;
    double h = 0.0;
    double W = 0.0;
    double x0 = 0.0;
    double y0 = 0.0;
    BomTableSettings settings;
};

double ColumnX(const Layout& l, int k) {
    double x = l.x0;
    for (int i = 0; i < k && i < ATTR_SLOTS; ++i)
        x += l.widths[i];
    return x;
}

// The lower-left corner from the picked point and the corner code.
void TableCorner(Layout* l, const Pt3D& p) {
    const double H = (l->nRows + 1) * l->h;
    switch (l->settings.corner) {
        case 2:
            l->x0 = p.x - l->W;
            l->y0 = p.y - H;
            break;
        case 3:
            l->x0 = p.x - l->W;
            l->y0 = p.y;
            break;
        case 4:
            l->x0 = p.x;
            l->y0 = p.y;
            break;
        default:
            l->x0 = p.x;
            l->y0 = p.y - H;
            break;
    }
}

LineClass* NewLine(const Pt3D& a, const Pt3D& b, float weight) {
    auto* line = new LineClass(&a, &b);
    if (weight > 0)
        line->Pen().SetWeight(weight);
    return line;
}

TextClass* NewText(const Layout& l, const Pt3D& at, const std::string& s, bool bold) {
    auto* text = new TextClass(at);
    text->SetText(s.substr(0, TEXT_FIELD_SIZE - 1));
    text->Block().xAxis = Pt3D(1, 0, 0);
    text->Block().yAxis = Pt3D(0, 1, 0);
    text->Block().normal = Pt3D(0, 0, 1);
    text->SetHeight(0.5 * l.h);
    text->SetSubType(1);
    text->Flags().ClearBits(TEXT_FLAG_OUTLINES);
    if (bold)
        text->SetStyle(1);
    text->Update();
    return text;
}

// Where the text of a column starts in a table row (0 bottom): the inset is
// the width of the column to the left.
Pt3D CellPoint(const Layout& l, int column, int row) {
    const double x =
        column == 0 ? l.x0 + kInset * l.widths[0] : ColumnX(l, column) + kInset * l.widths[column - 1];
    return Pt3D(x, l.y0 + row * l.h + kInset * l.h, 0.0);
}

void BuildMembers(const AttributeClass& header, const std::vector<AttributeClass*>& distinct, const Layout& l,
                  const Pt3D& picked, std::vector<EntData*>* out) {
    const std::size_t first = out->size();
    const double H = (l.nRows + 1) * l.h;
    for (int k = 0; k <= l.nCols; ++k) {
        const double x = ColumnX(l, k);
        out->push_back(NewLine(Pt3D(x, l.y0, 0), Pt3D(x, l.y0 + H, 0), k == 0 || k == l.nCols ? 2.0f : 0.0f));
    }
    for (int k = 0; k <= l.nRows + 1; ++k) {
        const double y = l.y0 + k * l.h;
        const float weight = k == 0 || k == l.nRows + 1 ? 2.0f : k == l.nRows ? 3.0f : 0.0f;
        out->push_back(NewLine(Pt3D(l.x0, y, 0), Pt3D(l.x0 + l.W, y, 0), weight));
    }
    for (int j = 0; j < l.nCols; ++j)
        out->push_back(NewText(l, CellPoint(l, j, l.nRows), header.Field(j).name, true));
    for (int r = 1; r <= l.nRows; ++r) {
        const AttributeClass& record = *distinct[static_cast<std::size_t>(r - 1)];
        const int row = l.settings.topDown == 1 ? l.nRows - r : r - 1;
        for (int j = 0; j < l.nCols && j < record.FieldCount(); ++j) {
            std::string cell;
            if (record.GetFieldText(r, j, &cell))
                out->push_back(NewText(l, CellPoint(l, j, row), cell, false));
        }
    }
    // Into the active work plane about the picked point.
    const Pt3D x = ActivePlane != nullptr ? ActivePlane->GetXAxis() : Pt3D(1, 0, 0);
    const Pt3D y = ActivePlane != nullptr ? ActivePlane->GetYAxis() : Pt3D(0, 1, 0);
    if (x.x == 1 && x.y == 0 && x.z == 0 && y.x == 0 && y.y == 1 && y.z == 0)
        return;
    const Pt3D from[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    const Pt3D to[3] = {x, y, Pt3D(x.y * y.z - x.z * y.y, x.z * y.x - x.x * y.z, x.x * y.y - x.y * y.x)};
    Matrix3D m;
    Matrix3D_FrameToFrame(picked, from, picked, to, &m);
    for (std::size_t i = first; i < out->size(); ++i)
        (*out)[i]->Transform(2, m);
}

bool SamePoints(const EntData& a, const EntData& b) {
    if (a.NumDefPts() != b.NumDefPts())
        return false;
    for (int32_t i = 0; i < a.NumDefPts(); ++i) {
        const Pt3D p = a.RefPts(i);
        const Pt3D q = b.RefPts(i);
        if (std::fabs(p.x - q.x) > 1e-12 || std::fabs(p.y - q.y) > 1e-12 || std::fabs(p.z - q.z) > 1e-12)
            return false;
    }
    return true;
}

bool SameMembers(const std::vector<EntData*>& old, const std::vector<EntData*>& made) {
    if (old.size() != made.size())
        return false;
    for (std::size_t i = 0; i < old.size(); ++i) {
        if (old[i]->Type() != made[i]->Type() || !SamePoints(*old[i], *made[i]))
            return false;
        if (old[i]->Type() == ENT_TEXT &&
            static_cast<TextClass*>(old[i])->Text() != static_cast<TextClass*>(made[i])->Text())
            return false;
    }
    return true;
}

bool MakeLayout(const std::vector<AttributeClass*>& records, int nCols, const BomTableSettings& s,
                const Pt3D& picked, Layout* l) {
    l->settings = s;
    if (!bom_ColumnWidths(records, s.textHeight, l->widths))
        return false;
    l->nCols = std::min(nCols, ATTR_SLOTS);
    l->nRows = static_cast<int>(bom_DistinctRecords(records).size());
    l->h = 2.0 * s.textHeight;
    for (int i = 0; i < l->nCols; ++i)
        l->W += l->widths[i];
    TableCorner(l, picked);
    return true;
}

}  // namespace

bool bom_ColumnWidths(const std::vector<AttributeClass*>& records, double textHeight,
                      double widths[ATTR_SLOTS]) {
    std::size_t counts[ATTR_SLOTS] = {};
    for (int i = 0; i < ATTR_SLOTS; ++i)
        widths[i] = 0.0;
    if (records.empty() || records.front() == nullptr)
        return false;
    for (std::size_t p = 0; p < records.size(); ++p) {
        const AttributeClass& r = *records[p];
        for (int i = 0; i < r.FieldCount() && i < ATTR_SLOTS; ++i) {
            counts[i] = std::max(counts[i], r.Field(i).name.size());
            std::string text;
            if (r.GetFieldText(static_cast<int32_t>(p), i, &text))
                counts[i] = std::max(counts[i], text.size());
        }
    }
    const AttributeClass& first = *records.front();
    for (int i = 0; i < first.FieldCount() && i < ATTR_SLOTS; ++i) {
        counts[i] = (counts[i] + 5) / 5 * 5;
        widths[i] = static_cast<double>(counts[i]) * textHeight * 0.7;
    }
    return true;
}

AttributeClass* bom_PlaceTable(const AttributeClass& templ, const Pt3D& picked, std::vector<EntData*>* out) {
    BomTableSettings settings;
    if (!bom_Services().AskTableSettings(&settings) || !(settings.textHeight > 0) ||
        !ent_InModelRange(settings.textHeight) || !ent_InModelRange(picked))
        return nullptr;
    if (settings.corner < 1 || settings.corner > 4)
        settings.corner = 1;
    std::vector<EntData*> entities;
    std::vector<AttributeClass*> records;
    bom_Gather(templ.Title(), 0, true, &entities, &records);
    Layout l;
    if (templ.FieldCount() == 0 || !MakeLayout(records, templ.FieldCount(), settings, picked, &l))
        return nullptr;
    const std::size_t firstMember = out->size();
    BuildMembers(templ, bom_DistinctRecords(records), l, picked, out);

    auto* record = new AttributeClass();
    record->AssignFrom(templ);
    record->SetSubType(ATTR_SUBTYPE_TABLE);
    const int32_t n = templ.FieldCount();
    record->SetFieldCount(n + kTableSlots);
    const double values[kTableSlots] = {picked.x,
                                        picked.y,
                                        picked.z,
                                        double(l.nRows),
                                        double(settings.corner),
                                        settings.textHeight,
                                        l.widths[0],
                                        double(settings.topDown)};
    for (int i = 0; i < kTableSlots; ++i)
        record->Field(n + i).value = values[i];
    if (ModelList == nullptr || !ModelList->Append(record)) {
        delete record;
        for (std::size_t i = firstMember; i < out->size(); ++i)
            delete (*out)[i];
        out->resize(firstMember);
        return nullptr;
    }
    for (EntData* e : entities)
        link_Add(e, record, LINK_ATT_BOM_TABLE, 0, 3);
    for (std::size_t i = firstMember; i < out->size(); ++i)
        link_Add(record, (*out)[i], LINK_ATT_BOM_TABLE, 0, 2);
    return record;
}

AttributeClass* bom_TableCommand(const AttributeClass& templ, const Pt3D& picked) {
    std::vector<EntData*> members;
    AttributeClass* record = bom_PlaceTable(templ, picked, &members);
    if (record == nullptr)
        return nullptr;
    UndoList* history = undo_GetCurrent();
    const bool ownCommand = history != nullptr && !history->IsOpen();
    if (ownCommand)
        history->InitList(IString_Text(ATTR_STR_TABLE).c_str(), 1);
    // The record goes with the command too: an undo that left it live would let
    // the next change of a part rebuild the table it no longer shows.
    record->Undo(UNDO_REMOVE, 0);
    for (EntData* e : members) {
        if (ModelList == nullptr || !ModelList->Append(e)) {
            delete e;
            continue;
        }
        e->Undo(UNDO_REMOVE, 0);
    }
    if (ownCommand)
        history->CloseList();
    return record;
}

void bom_RegenerateTable(AttributeClass& record) {
    const int32_t n = record.FieldCount() - kTableSlots;
    if (n < 0)
        return;
    std::vector<EntData*> sources;
    for (LinkRecord* r = record.LinkHead(); r != nullptr; r = r->next)
        if (r->type == LINK_ATT_BOM_TABLE && r->role == LINK_ROLE_CHILD && r->other != nullptr &&
            r->other->Flags().DeleteState() == ENT_LIVE)
            sources.push_back(r->other);
    for (EntData* e : sources)
        bom_ComputeValues(e);
    std::vector<AttributeClass*> records;
    bom_CollectRecords(sources, record.Title(), &records);
    bom_GroupAndTotal(records);
    if (records.empty())
        return;
    record.Flags().SetNeedsRegen(0);
    // Slots out of range (a record the reader would have declined) rebuild nothing.
    if (!attr_TableSlotsInRange(record))
        return;

    // The settings and the picked point from the trailing slots.
    BomTableSettings s;
    s.textHeight = record.Field(n + 5).value;
    s.corner = static_cast<int16_t>(record.Field(n + 4).value);
    s.topDown = static_cast<int16_t>(record.Field(n + 7).value);
    Pt3D picked(record.Field(n).value, record.Field(n + 1).value, record.Field(n + 2).value);
    std::vector<EntData*> old;
    for (LinkRecord* r = record.LinkHead(); r != nullptr; r = r->next)
        if (r->type == LINK_ATT_BOM_TABLE && r->role == LINK_ROLE_PARENT && r->other != nullptr &&
            r->other->Flags().DeleteState() == ENT_LIVE)
            old.push_back(r->other);
    if (picked.x == 0 && picked.y == 0 && picked.z == 0 && !old.empty()) {
        // A record without its picked point: its left border's upper end is
        // the upper-left corner, placed as corner 1 so that the table stays put.
        old.front()->GetPts(&picked, 1);
        s.corner = 1;
    }
    if (!(s.textHeight > 0) || s.corner < 1 || s.corner > 4)
        return;

    AttributeClass header;
    header.AssignFrom(record);
    header.SetFieldCount(n);
    Layout l;
    if (!MakeLayout(records, n, s, picked, &l))
        return;
    std::vector<EntData*> members;
    BuildMembers(header, bom_DistinctRecords(records), l, picked, &members);

    // A table that already shows these records stays as it is: an undo that
    // brought back the old members and the old values leaves nothing to
    // rebuild, and a rebuild then would open a command that drops the redo.
    if (SameMembers(old, members)) {
        for (EntData* e : members)
            delete e;
        return;
    }

    // The old members go and the new come within one undo command: the
    // command that changed the sources when it is still open, else one of its own.
    UndoList* history = undo_GetCurrent();
    const bool ownCommand = history != nullptr && !history->IsOpen();
    if (ownCommand)
        history->InitList(IString_Text(BOM_UNDO_TABLE_UPDATE).c_str(), 1);
    for (EntData* e : old) {
        e->Undo(UNDO_FLAG, UNDO_FLAG_DELETE);
        e->Flags().SetDeleteState(ENT_DELETED);
    }
    for (EntData* e : members) {
        if (ModelList == nullptr || !ModelList->Append(e)) {
            delete e;
            continue;
        }
        link_Add(&record, e, LINK_ATT_BOM_TABLE, 0, 3);
        e->Undo(UNDO_REMOVE, 0);
    }
    if (ownCommand)
        history->CloseList();
}
