// The page table of the Edit Object window: every page class in the fixed
// order in which the window builds them (which is also the order of the
// tabs), with the page id, title and general flag each is built with, and
// the page-kind names by which the controls of each page are keyed in the
// window's control dump.
//
// The window builds only the rows whose class is registered
// (entedit_RegisterPage); the rest are skipped until their pages land.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class kelEntEditCtlPage;
class kelEntEditDlgC;

struct EntEditPageRow {
    int order;              // 1 to 87
    const char* className;  // the page class
    int32_t pageId;
    uint32_t title;  // string id of the tab text
    bool general;    // built with the general flag
};

// The number of rows.
inline constexpr int ENTEDIT_PAGE_ROWS = 87;
// The row of the entity-data page (its line-pattern list takes imported patterns).
inline constexpr int ENTEDIT_ENTDATA_ROW = 85;

// Row order (1..87); null outside.
const EntEditPageRow* EntEdit_PageRow(int order);
// The page-kind name of a page id; null for an id without one.
const char* EntEdit_PageKindName(int32_t pageId);

// Builds a page of a row for the dialog, with the row's general flag; null
// when it cannot be built.
using EntEditPageFactory = kelEntEditCtlPage* (*)(kelEntEditDlgC* dialog, int16_t general);
// Registers the factory of the row's class (null takes it back); false for
// an order outside the table. Takes effect the next time the window is made.
bool entedit_RegisterPage(int order, EntEditPageFactory factory);
EntEditPageFactory entedit_PageFactory(int order);

// The dump key of the n-th control (from 1) of a page: "<kind name> c<n>",
// or "<title><page id> c<n>" for a page id without a name; written into
// the buffer (cleared first) when one is given, and answered.
std::string EntEdit_PageControlKey(const kelEntEditCtlPage& page, uint32_t n, char* buffer = nullptr,
                                   std::size_t size = 0);
