// Documents holding radius, diameter, angular and ordinate dimensions,
// center marks and section, aligned section and detail markers under the
// program's wiring: saved and opened in both encodings, every one comes back
// as a dimension of its kind with its points, style and texts; a center mark
// record without its point and an aligned section marker without a path are
// named in the log and kept as generic records, and the rest of the document
// opens.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/files/doc_generic.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "tests/cad_entities/dimensions/dim_test_support.h"
#include "tests/files/doc_roundtrip.h"
#include "tests/main/program_doc_fixture.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

class ProgramDimensionKinds : public ProgramDocFixture {
  protected:
    bool Open(const std::string& path, short type) {
        DOC_BindDocument(nullptr);
        document = std::make_unique<DocModel>();
        DOC_BindDocument(document.get());
        messages.clear();
        return DOC_ImportNative(SpecOf(path), type, DOC_READ_OPEN) == 1;
    }
    short Save(const std::string& path, short type) {
        return DOC_SaveNative(SpecOf(path), type, DOC_SAVE_AS);
    }

    DimenClass* Add(uint8_t kind, std::vector<Pt3D> pts, const char* label = nullptr) {
        auto* d = new DimenClass(DefaultDimStyle, kind);
        d->Style.SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        d->Style.PlaneNormal = Pt3D(0, 0, 1);
        d->Style.FirstOffset = 0.5;
        d->Style.NextOffset = 0.25;
        d->Flags().layer = document->layers->GetCurrentIndex();
        if (!pts.empty())
            d->AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
        if (label != nullptr) {
            d->SetPiece(0, label);
            d->SetPiece(1, label);
            d->Style.AutoText = 0;
        }
        if (!pts.empty())
            d->Update();
        EXPECT_TRUE(document->model->Append(d));
        return d;
    }
    std::vector<DimenClass*> Dimensions() const {
        std::vector<DimenClass*> out;
        for (EntData* e : Entities(document->model.get()))
            if (DimenClass* d = dim_Of(e))
                out.push_back(d);
        return out;
    }
};

// What is compared of a dimension after the round trip.
struct Saved {
    uint8_t kind;
    std::vector<Pt3D> points;
    DimStyleRecord style;
    std::string text;
};

TEST_F(ProgramDimensionKinds, EveryKindOpensAndRecordsWithTooFewPointsAreKeptAsGenericRecords) {
    const Pt3D b(8, 9, 0);
    for (short encoding : kDocEncodings) {
        SCOPED_TRACE(EncodingName(encoding));
        // A fresh document of every kind for each encoding.
        DOC_BindDocument(nullptr);
        document = std::make_unique<DocModel>();
        DOC_BindDocument(document.get());
        Add('\\', {{0, 0, 0}, {1, 1, 0}, {2, 1.5, 0}});
        Add(']', {{0, 0, 0}, {-1, 1, 0}, {-2, 1.5, 0}});
        Add('^', {{0, 0, 0}, {1, -1, 0}, {2, -1.5, 0}});
        Add('_', {{0, 0, 0}, {0, 1, 0}, {1, 2, 0}});
        Add(DIM_KIND_ANGULAR, {{0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {0, 2, 0}});
        Add('`', {{0, 0, 0}, {2, 1, 0}, {2, 3, 0}});
        Add('a', {{0, 0, 0}, {2, 1, 0}, {4, 1, 0}});
        Add(DIM_KIND_CENTER_MARK, {{5, 5, 0}});
        Add('c', {{0, 4, 0}, {1, 4, 0}, {2, 4, 0}}, "A");
        Add('d', {{4, 0, 0}, {4, 1, 0}, {4, 2, 0}}, "B");
        Add('e', {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}, "C");
        Add(DIM_KIND_ALIGNED_SECTION, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {0, 0, 0}}, "D");
        Add(DIM_KIND_DETAIL, {{3, 3, 0}, {4, 3, 0}}, "E");
        std::vector<Saved> saved;
        for (DimenClass* d : Dimensions())
            saved.push_back({d->Kind(), std::vector<Pt3D>(d->AccessPts(0), d->AccessPts(0) + d->NumDefPts()),
                             d->Style, d->GetText()});
        // Two records no dimension can be built from, and a line after them.
        Add(DIM_KIND_CENTER_MARK, {});
        Add(DIM_KIND_ALIGNED_SECTION, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, "F");
        const Pt3D a(7, 7, 0);
        auto* line = new LineClass(&a, &b);
        line->Flags().layer = document->layers->GetCurrentIndex();
        ASSERT_TRUE(document->model->Append(line));
        const std::string path = dir.file(std::string("kinds.") + EncodingName(encoding));
        ASSERT_EQ(Save(path, encoding), 1);
        const LogCapture log;
        ASSERT_TRUE(Open(path, encoding)) << (messages.empty() ? "" : messages[0]);
        const std::vector<DimenClass*> read = Dimensions();
        ASSERT_EQ(read.size(), saved.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            SCOPED_TRACE(std::string(1, static_cast<char>(saved[i].kind)));
            EXPECT_EQ(read[i]->Kind(), saved[i].kind);
            ASSERT_EQ(read[i]->NumDefPts(), static_cast<int32_t>(saved[i].points.size()));
            for (std::size_t k = 0; k < saved[i].points.size(); ++k)
                EXPECT_EQ(read[i]->RefPts(static_cast<int32_t>(k)), saved[i].points[k]);
            DimStyleRecord expected = saved[i].style;
            std::memcpy(expected.Name, read[i]->Style.Name, sizeof expected.Name);
            ExpectSameStyle(read[i]->Style, expected);
            EXPECT_EQ(read[i]->GetText(), saved[i].text);
        }
        int generics = 0, lines = 0;
        for (EntData* e : Entities(document->model.get())) {
            if (auto* g = dynamic_cast<GenericClass*>(e)) {
                ++generics;
                EXPECT_EQ(g->RememberedType(), DIM_ENTITY_TYPE);
            }
            if (e->Type() == ENT_LINE && e->NumDefPts() == 2 && e->RefPts(1) == b)
                ++lines;
        }
        EXPECT_EQ(generics, 2);
        EXPECT_EQ(lines, 1) << "the rest of the document opens";
        EXPECT_TRUE(log.Contains("(kind 'R')")) << log.Text();
        EXPECT_TRUE(log.Contains("(kind 'j')"));
    }
}

}  // namespace
}  // namespace torvex::test
