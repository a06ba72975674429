// Click picks at the edges of an entity's screen box, in the running program
// through the real getter (under xvfb-run): with the Select tool, a click on
// a circle at 0 and 270 degrees (the right and bottom edges of its box), and
// on either end of a slanted line (corners of its box), selects the entity;
// so do the left and top edges (180 and 90 degrees). A click well clear of
// every entity selects nothing.
#include <gtest/gtest.h>

#include <string>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/selection/selection.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

class ClickAtTheBoxEdges : public DrawingSessionTest {};

TEST_F(ClickAtTheBoxEdges, PicksTheEntityAtEveryEdgeOfItsScreenBox) {
    const Pt3D a(-30, -20, 0), b(-10, -5, 0);
    // The circle's centre and radius are whole pixels (eight a unit).
    const Pt3D centre(20, 10, 0);
    const double radius = 10;
    const struct {
        const char* where;
        Pt3D at;
        bool circle;  // the circle is picked, else the line
    } rows[] = {
        {"circle at 0 degrees", centre + Pt3D(radius, 0, 0), true},
        {"circle at 270 degrees", centre + Pt3D(0, -radius, 0), true},
        {"circle at 180 degrees", centre + Pt3D(-radius, 0, 0), true},
        {"circle at 90 degrees", centre + Pt3D(0, radius, 0), true},
        {"line at its first end", a, false},
        {"line at its second end", b, false},
    };
    CircleClass* circle = nullptr;
    LineClass* line = nullptr;
    DrawingSession s = Session();
    s.Do([&] {
        circle = new CircleClass(centre, radius, Pt3D(0, 0, 1));
        line = new LineClass(&a, &b);
        for (EntData* e : {static_cast<EntData*>(circle), static_cast<EntData*>(line)}) {
            e->Flags().shown = 1;
            ASSERT_TRUE(ModelList->Append(e));
            e->ComputeExtents(17);
        }
    });
    for (const auto& row : rows) {
        s.Wait(500).Click(row.at).Wait(200).Do([&] {
            EXPECT_EQ(circle->Flags().selected != 0, row.circle) << row.where;
            EXPECT_EQ(line->Flags().selected != 0, !row.circle) << row.where;
        });
    }
    s.Wait(500).Click({0, 40, 0}).Wait(200).Do([&] {
        EXPECT_EQ(gSelect->Count(), 0) << "a click in empty space";
    });
    ASSERT_TRUE(Run(s));
}

}  // namespace
}  // namespace torvex::test
