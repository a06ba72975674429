// The drawing-sheet desktop cases' fixture: a red block opened by Ctrl+O, picked by a
// real click and put on a sheet by Layout > Drawing Sheet... and OK in the Model To Sheet
// dialog; its four views found on the screen as groups of drawn edges; the Sheet Tools
// palette shown from the Window menu; the saved document's views counted.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/desktop/drawing_view_sheet.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {

inline constexpr size_t kLayoutMenu = 2;
inline constexpr size_t kDrawingSheetRow = 8;
inline constexpr size_t kAuxiliaryButton = 2;
inline constexpr size_t kDetailButton = 4;
inline constexpr int kDetailView = 1;
inline constexpr int kAuxiliaryView = 4;
inline constexpr size_t kViewMenu = 3;
// View > Zoom Window: the 22nd row (after Fit All).
inline constexpr size_t kZoomWindowRow = 21;
inline constexpr int kSavedView = 31;
inline constexpr int kModelView = 6;
inline constexpr int kSectionView = 2;

inline bool DarkNotRed(QRgb p) {
    return qGray(p) < 100 && !Red(p);
}

// The groups of red pixels inside the rectangle, nearer than `gap` to each other, that
// hold at least `least` pixels: one per view drawn in red.
inline std::vector<PixelBox> RedGroups(const QImage& picture, const Rect& r, int gap, int least,
                                       bool (*red)(QRgb) = &Red) {
    std::vector<PixelBox> groups;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            if (!red(picture.pixel(x, y)))
                continue;
            PixelBox* into = nullptr;
            for (PixelBox& g : groups)
                if (x >= g.x0 - gap && x <= g.x1 + gap && y >= g.y0 - gap && y <= g.y1 + gap) {
                    into = &g;
                    break;
                }
            if (into == nullptr) {
                groups.emplace_back();
                into = &groups.back();
            }
            into->Add(x, y);
        }
    // Groups that grew into each other become one.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < groups.size() && !merged; ++i)
            for (size_t j = i + 1; j < groups.size() && !merged; ++j) {
                PixelBox& a = groups[i];
                const PixelBox& b = groups[j];
                if (b.x0 <= a.x1 + gap && a.x0 <= b.x1 + gap && b.y0 <= a.y1 + gap && a.y0 <= b.y1 + gap) {
                    a.x0 = std::min(a.x0, b.x0), a.y0 = std::min(a.y0, b.y0);
                    a.x1 = std::max(a.x1, b.x1), a.y1 = std::max(a.y1, b.y1);
                    a.n += b.n;
                    groups.erase(groups.begin() + static_cast<long>(j));
                    merged = true;
                }
            }
    }
    groups.erase(std::remove_if(groups.begin(), groups.end(), [&](const PixelBox& g) { return g.n < least; }),
                 groups.end());
    return groups;
}

// The screen's ink: the views' edges, dark in the sheet's visible-edge pen or red.
inline bool SheetInk(QRgb p) {
    return qGray(p) < 100 || Red(p);
}
// A printed page's ink: the views' dark edges, red edges pink where they are thin.
inline bool PageInk(QRgb p) {
    return qGray(p) < 100 || (qRed(p) - qGreen(p) > 25 && qRed(p) - qBlue(p) > 25);
}

// The groups of drawn edges inside the rectangle, one per view, found like RedGroups but
// in any ink: the dashed frames are taken out first (thin ink that changes to paper and
// back several times within a short stretch of its row or its column), then groups wider
// or taller than `largest` (the title block) and the lines of lettering and the marks,
// lower than `smallest` and wide or very low (a view's label, a selection mark, the title
// block's texts), are left out. With `inBorder`
// the sheet's border is found as well (its lines longer than a third of the rectangle; its
// sides give its box) and only the groups inside it count.
inline std::vector<PixelBox> DrawingGroups(const QImage& picture, const Rect& r, int gap, int least,
                                           int largest, int smallest, bool (*ink)(QRgb) = &SheetInk,
                                           bool inBorder = true) {
    constexpr int kReach = 15, kChanges = 6, kAcross = 2;
    QImage kept(picture.size(), QImage::Format_RGB32);
    kept.fill(qRgb(255, 255, 255));
    const auto at = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < picture.width() && y < picture.height() && ink(picture.pixel(x, y));
    };
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            if (!at(x, y))
                continue;
            int across = 0, down = 0;
            for (int d = -kReach; d < kReach; ++d) {
                across += at(x + d, y) != at(x + d + 1, y) ? 1 : 0;
                down += at(x, y + d) != at(x, y + d + 1) ? 1 : 0;
            }
            // A dashed line one or two pixels thin: many changes along it, few across it.
            const bool dashed =
                (across >= kChanges && down <= kAcross) || (down >= kChanges && across <= kAcross);
            if (!dashed)
                kept.setPixel(x, y, qRgb(255, 0, 0));
        }
    // The sheet's border, whose box holds every view, goes too: the lines longer than a
    // third of the rectangle. Only what lies inside it is a view.
    PixelBox border;
    const auto wipeRuns = [&](bool rows) {
        const int lines = rows ? r.h : r.w, length = rows ? r.w : r.h, longest = r.w / 3;
        for (int i = 0; i < lines; ++i) {
            const auto pixel = [&](int k) {
                return rows ? QPoint(r.x + k, r.y + i) : QPoint(r.x + i, r.y + k);
            };
            int start = 0;
            for (int k = 0; k <= length; ++k) {
                const bool on = k < length && kept.pixel(pixel(k)) != qRgb(255, 255, 255);
                if (on)
                    continue;
                if (k - start > longest)
                    for (int j = start; j < k; ++j) {
                        kept.setPixel(pixel(j), qRgb(255, 255, 255));
                        if (!rows)
                            border.Add(pixel(j).x(), pixel(j).y());
                    }
                start = k + 1;
            }
        }
    };
    if (inBorder) {
        wipeRuns(true);
        wipeRuns(false);
    }
    std::vector<PixelBox> groups = RedGroups(kept, r, gap, least);
    const auto outside = [&](const PixelBox& g) {
        return inBorder && border.n > 0 &&
               (g.x0 <= border.x0 || g.y0 <= border.y0 || g.x1 >= border.x1 || g.y1 >= border.y1);
    };
    groups.erase(std::remove_if(groups.begin(), groups.end(),
                                [&](const PixelBox& g) {
                                    const int w = g.x1 - g.x0, h = g.y1 - g.y0;
                                    const bool lettering = h < smallest && (w > 2 * h || 2 * h < smallest);
                                    return w > largest || h > largest || lettering || outside(g);
                                }),
                 groups.end());
    return groups;
}

// Boxes as text, for failure messages.
inline std::string Describe(const std::vector<PixelBox>& boxes) {
    std::ostringstream out;
    for (const PixelBox& b : boxes)
        out << " [" << b.x0 << "," << b.y0 << " - " << b.x1 << "," << b.y1 << "]";
    return out.str();
}

// A box's centre as a fraction of a bounding box's width and height.
struct Place {
    double x = 0, y = 0;
};

inline PixelBox Union(const std::vector<PixelBox>& boxes) {
    PixelBox all;
    for (const PixelBox& b : boxes) {
        all.Add(b.x0, b.y0);
        all.Add(b.x1, b.y1);
    }
    return all;
}

inline Place PlaceIn(const PixelBox& b, const PixelBox& all) {
    const double w = std::max(1, all.x1 - all.x0), h = std::max(1, all.y1 - all.y0);
    return {((b.x0 + b.x1) / 2.0 - all.x0) / w, ((b.y0 + b.y1) / 2.0 - all.y0) / h};
}

// A move on the screen, in pixels.
struct Shift {
    int dx = 0, dy = 0;
};

class DrawingSheetTest : public DrawingViewSheetTest {
  protected:
    // A press inside the view, a drag in steps the program takes one by one, a release.
    void DragView(const PixelBox& view, Shift by) {
        const int x = (view.x0 + view.x1) / 2, y = (view.y0 + view.y1) / 2;
        desktop_->Move(x, y);
        desktop_->Settle(300);
        desktop_->Press(x, y);
        desktop_->WaitIdle();
        constexpr int kSteps = 6;
        for (int i = 1; i <= kSteps; ++i) {
            desktop_->Move(x + by.dx * i / kSteps, y + by.dy * i / kSteps);
            desktop_->WaitIdle();
        }
        desktop_->Release(x + by.dx, y + by.dy);
        desktop_->Settle(1000);
    }

    // The block (or another red part of the suite's writer, by its scene's name) opened,
    // picked, and put on a drawing sheet by Layout > Drawing Sheet... and OK in its
    // dialog; the screen before and after, and the four views' red groups in the order
    // front, top, right, isometric. Failures are fatal.
    void MakeSheet(const std::string& picture, QImage* made, std::vector<PixelBox>* views,
                   const std::string& scene = "block") {
        ASSERT_NO_FATAL_FAILURE(StartWithWrittenScene(scene, scene + ".tx"));
        frame_ = Frame();
        drawing_ = Rect{frame_.rect.x + 40, frame_.rect.y + 70, frame_.rect.w - 80, frame_.rect.h - 110};
        const QImage opened = Still();
        ASSERT_TRUE(ClickFirstPixelWhere(opened, drawing_, Red)) << "the block is not on the screen";
        ASSERT_NO_FATAL_FAILURE(PutSelectionOnSheet(picture, made, views));
    }

    // What is selected put on a drawing sheet by Layout > Drawing Sheet... and OK in its
    // dialog; the screen before (before_) and after, and the four views' groups in the
    // order front, top, right, isometric. Failures are fatal.
    void PutSelectionOnSheet(const std::string& picture, QImage* made, std::vector<PixelBox>* views) {
        frame_ = Frame();
        drawing_ = Rect{frame_.rect.x + 40, frame_.rect.y + 70, frame_.rect.w - 80, frame_.rect.h - 110};
        before_ = Still();

        std::set<xcb_window_t> ids;
        WindowInfo dialog;
        ASSERT_NO_FATAL_FAILURE(OpenModelToSheet(&ids, &dialog));
        KeepPicture(desktop_->Capture(dialog.rect), picture + "-dialog.png");
        for (const std::string& fault : WindowFaults())
            ADD_FAILURE() << fault;
        desktop_->Key("Return");
        ASSERT_TRUE(WaitUntil([&] { return !desktop_->FindWindow("Model To Sheet", false, nullptr); }, 8000))
            << "OK did not close the dialog";
        desktop_->Settle(4000);
        *made = Still();
        KeepPicture(*made, picture + ".png");
        for (const std::string& stuck : AnswerNewWindows(ids))
            ADD_FAILURE() << stuck;

        // Four drawings of the model, two above two, none where the model was.
        std::vector<PixelBox> groups = DrawingGroups(*made, drawing_, 12, 30, drawing_.w / 5, 15);
        ASSERT_EQ(groups.size(), 4u) << "the sheet does not show four views of the model:"
                                     << Describe(groups);
        std::sort(groups.begin(), groups.end(),
                  [](const PixelBox& a, const PixelBox& b) { return a.y0 < b.y0; });
        const auto byX = [](const PixelBox& a, const PixelBox& b) { return a.x0 < b.x0; };
        std::sort(groups.begin(), groups.begin() + 2, byX);
        std::sort(groups.begin() + 2, groups.end(), byX);
        // Top row: top, isometric; bottom row: front, right.
        *views = {groups[2], groups[0], groups[3], groups[1]};
    }

    // Layout > Drawing Sheet...: the Model To Sheet dialog shown and settled, and the
    // windows there were before it. Failures are fatal.
    void OpenModelToSheet(std::set<xcb_window_t>* before, WindowInfo* dialog) {
        *before = WindowIds();
        const WindowInfo menu = OpenMenu(kLayoutMenu);
        ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the Layout menu did not open";
        const std::vector<MenuRow> rows = RowsOf(menu);
        ASSERT_GT(rows.size(), kDrawingSheetRow);
        desktop_->Click(rows[kDrawingSheetRow].rect.x + 40, rows[kDrawingSheetRow].rect.CentreY());
        ASSERT_TRUE(WaitForDialog(*before, dialog)) << "Drawing Sheet... opened no dialog";
        EXPECT_EQ(dialog->name, "Model To Sheet");
        desktop_->Settle(1000);
    }

    // File > Print to Fit, the row above Exit in the File menu.
    void ChoosePrintToFit() {
        const WindowInfo menu = OpenMenu(0);
        ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the File menu did not open";
        const std::vector<MenuRow> rows = RowsOf(menu);
        ASSERT_GE(rows.size(), 3u);
        const MenuRow& row = rows[rows.size() - 2];
        desktop_->Click(row.rect.x + 40, row.rect.CentreY());
    }

    // The print that `open` starts, answered by Return in its print dialog (its title in
    // *dialogName when asked), whose file printer prints into print.pdf in the home
    // folder; the page rendered by pdftoppm at `dpi` and kept as <name>.png. Failures are fatal.
    void PrintPage(const std::function<void()>& open, const std::string& name, QImage* page,
                   std::string* dialogName = nullptr, int dpi = 100) {
        const std::string pdf = home_.path().string() + "/print.pdf";
        std::filesystem::remove(pdf);
        std::set<xcb_window_t> ids = WindowIds();
        ASSERT_NO_FATAL_FAILURE(open());
        WindowInfo dialog;
        ASSERT_TRUE(WaitForDialog(ids, &dialog)) << name << ": the print opened no print dialog";
        if (dialogName != nullptr)
            *dialogName = dialog.name;
        desktop_->Settle(1500);
        desktop_->Key("Return");
        ASSERT_TRUE(WaitUntil(
            [&] {
                std::error_code error;
                return std::filesystem::file_size(pdf, error) > 1000 && !error &&
                       !desktop_->FindWindow(dialog.name, false, nullptr);
            },
            20000))
            << name << ": the print wrote no PDF file";
        desktop_->Settle(2000);
        for (const std::string& stuck : AnswerNewWindows(ids))
            ADD_FAILURE() << stuck;
        const std::string stem = Scratch() + "/" + name;
        const std::string command =
            "pdftoppm -r " + std::to_string(dpi) + " -png -singlefile '" + pdf + "' '" + stem + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << "pdftoppm could not render " << pdf;
        *page = QImage(QString::fromStdString(stem + ".png")).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(page->isNull()) << "no picture of the page";
        KeepPicture(*page, name + ".png");
    }

    // The page shows a drawing where the screen shows each view, in the same arrangement
    // (each group's place within all of them), and the drawings spread over most of the page.
    static void ExpectTheViews(const QImage& page, const std::vector<PixelBox>& onScreen,
                               const std::string& name) {
        SCOPED_TRACE(name);
        const std::vector<PixelBox> printed =
            DrawingGroups(page, Rect{0, 0, page.width(), page.height()}, page.width() / 70, 20,
                          page.width() / 5, page.width() / 40, &PageInk);
        ASSERT_FALSE(printed.empty()) << "the page shows no view";
        const PixelBox screenAll = Union(onScreen), pageAll = Union(printed);
        EXPECT_GT(pageAll.x1 - pageAll.x0, page.width() / 2) << "the views fill less than half the page";
        for (const PixelBox& view : onScreen) {
            const Place want = PlaceIn(view, screenAll);
            const bool found = std::any_of(printed.begin(), printed.end(), [&](const PixelBox& p) {
                const Place got = PlaceIn(p, pageAll);
                return std::abs(got.x - want.x) < 0.06 && std::abs(got.y - want.y) < 0.06;
            });
            EXPECT_TRUE(found) << "no drawing on the page where the screen shows the view at (" << want.x
                               << ", " << want.y << ") of the views; the page's:" << Describe(printed)
                               << "; the screen's:" << Describe(onScreen);
        }
    }

    // Window > Sheet Tools: the palette and its six buttons (palette coordinates).
    void ShowSheetTools(WindowInfo* palette, std::vector<Rect>* cells) {
        ASSERT_NO_FATAL_FAILURE(ShowPaletteFromWindowMenu(kSheetToolsRow, "Sheet Tools", 6, palette, cells));
        ASSERT_EQ(cells->size(), 6u) << "the palette shows no six buttons";
    }
    // The document saved by File > Save As and read back: its model-to-sheet and section
    // views counted.
    void CountSavedViews(int* model, int* section) {
        const std::string saved = Scratch() + "/sheet.tx";
        ASSERT_TRUE(SaveAs(saved)) << "File > Save As saved nothing";
        std::vector<SavedEntity> entities;
        std::string error;
        ASSERT_TRUE(ReadSavedDocument(saved, Scratch() + "/reader", &entities, &error)) << error;
        CountViews(entities, model, section);
    }
    // A saved document's model-to-sheet and section views counted.
    static void CountViews(const std::vector<SavedEntity>& entities, int* model, int* section) {
        *model = *section = 0;
        for (const SavedEntity& e : entities)
            if (e.type == kSavedView) {
                *model += e.subType == kModelView ? 1 : 0;
                *section += e.subType == kSectionView ? 1 : 0;
            }
    }

    WindowInfo frame_;
    Rect drawing_;
    QImage before_;
};

}  // namespace torvex::desktop
