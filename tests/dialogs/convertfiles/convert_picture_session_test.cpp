// File > Batch Convert of an STL model into a PNG picture in the running
// program (under xvfb-run): PNG is chosen in the picture options' format list,
// and the picture written is a PNG of the model's view, read back with the
// model's dark edges on the light background and grid.
#include <QComboBox>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/dialogs/convertfiles/convert_session.h"

namespace torvex::test {
namespace {

TEST_F(BatchConvertSession, AnStlModelBecomesAPngPictureOfItsView) {
    const std::string source = dir_.file("part.stl");
    {
        // A tetrahedron a unit along each axis.
        std::ofstream out(source, std::ios::binary);
        const char* faces[][3] = {{"0 0 0", "0 1 0", "1 0 0"},
                                  {"0 0 0", "1 0 0", "0 0 1"},
                                  {"0 0 0", "0 0 1", "0 1 0"},
                                  {"1 0 0", "0 1 0", "0 0 1"}};
        out << "solid part\n";
        for (const auto& face : faces)
            out << "facet normal 0 0 0\nouter loop\nvertex " << face[0] << "\nvertex " << face[1]
                << "\nvertex " << face[2] << "\nendloop\nendfacet\n";
        out << "endsolid part\n";
    }
    const std::string target = dir_.file("part.png");
    const int16_t windows = DrawingWindows();

    // Each output page has its picture options; PNG is chosen in the
    // format list the user sees.
    Convert("*.STL", "Raster Images", source, target, false, [](kelConvertFilesDlgC*) {
        QComboBox* shown = nullptr;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* combo = qobject_cast<QComboBox*>(widget);
                combo != nullptr && combo->isVisible() && combo->findText("PNG") >= 0)
                shown = combo;
        ASSERT_NE(shown, nullptr) << "the picture options show no format list";
        shown->setCurrentIndex(shown->findText("PNG"));
    });
    EXPECT_EQ(g_messages, std::vector<std::string>{"1 file converted"});
    EXPECT_EQ(DrawingWindows(), windows) << "the conversion's drawing window is closed";

    std::ifstream file(target, std::ios::binary);
    char signature[8] = {};
    file.read(signature, sizeof(signature));
    EXPECT_EQ(std::string(signature + 1, 3), "PNG") << "written in the chosen format";
    const QImage picture(QString::fromStdString(target), "PNG");
    ASSERT_FALSE(picture.isNull()) << "the PNG could not be read back";
    ASSERT_GT(picture.width(), 0);
    ASSERT_GT(picture.height(), 0);
    // The model's edges are drawn dark; the background and its grid are light.
    int model = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            model += qGray(picture.pixel(x, y)) < 64 ? 1 : 0;
    EXPECT_GT(model, 0) << "the picture shows no model on its background";
}

}  // namespace
}  // namespace torvex::test
