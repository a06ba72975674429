// Control pages and their manager (see ctlpage.h).
#include "modeling/ui/controls/ctlpage.h"

#include <algorithm>
#include <new>

#include "modeling/base/txt.h"
#include "modeling/ui/dialog/control.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/nativectl.h"

namespace {

constexpr std::size_t kMaxTitle = 63;

// Shows or hides each control; while activating, the first edit field takes
// the focus with its text selected (once, unless the focus is already done).
class _ActivateIter : public kelIter {
  public:
    // Activate passes focusDone as the inverse of its setFocus, so a page shown without a focus
    // request starts as if the focus had been given already.
    _ActivateIter(bool active, bool focusDone) : active_(active), focusDone_(focusDone) {}
    bool Visit(void* item, void*) override {
        auto* control = static_cast<kelControl*>(item);
        if (!control)
            return true;
        // SetVisible is virtual and a control may still decide against showing: a kelFloatControl
        // set to hide when empty stays hidden here, which a direct Show(1) would override.
        control->SetVisible(active_ ? 1 : 0);
        if (!focusDone_ && active_ && control->GetKind() == KEL_KIND_EDIT) {
            control->SetFocus(1);
            // The range 0 to -1 covers the whole text, so the first typed character replaces it.
            win_EditSetSel(control->GetHwnd(), 0, -1);
            focusDone_ = true;
        }
        return true;
    }

  private:
    bool active_;
    bool focusDone_;
};

class _ManageIter : public kelIter {
  public:
    bool Visit(void* item, void*) override {
        if (auto* control = static_cast<kelControl*>(item))
            control->Redisplay();
        return true;
    }
};

class _ResetIter : public kelIter {
  public:
    bool Visit(void* item, void*) override {
        if (auto* control = static_cast<kelControl*>(item))
            control->ResetValue();
        return true;
    }
};

class _SlideIter : public kelIter {
  public:
    explicit _SlideIter(kelPoint offset) : offset_(offset) {}
    bool Visit(void* item, void*) override {
        if (auto* control = static_cast<kelControl*>(item))
            control->MoveBy(offset_);
        return true;
    }

  private:
    kelPoint offset_;
};

// Controls that belong to no input set are passed over. If several controls share one set, it
// merely gets the same value written again.
class _ISetIter : public kelIter {
  public:
    _ISetIter(kelDialog* dialog, bool on) : dialog_(dialog), on_(on) {}
    bool Visit(void* item, void*) override {
        if (!dialog_ || !item)
            return true;
        if (kelInputSet* set = dialog_->FindInputSetFor(item))
            set->enabled = on_ ? 1 : 0;
        return true;
    }

  private:
    kelDialog* dialog_;
    bool on_;
};

bool IsZero(kelPoint p) {
    return p.x == 0 && p.y == 0;
}

}  // namespace

// ---- kelCtlPage ----

kelCtlPage::kelCtlPage(int32_t pageId, const char* title, uint32_t flags)
    : kelCtlPage(nullptr, pageId, title, flags) {}

kelCtlPage::kelCtlPage(kelDialog* dialog, int32_t pageId, const char* title, uint32_t flags)
    : pageId_(pageId), title_(title ? title : ""), flags_(flags), dialog_(dialog) {
    // A 70-character title keeps its first 63 characters. FindPageByTitle compares with this
    // shortened text, so searching for the full 70 finds nothing.
    if (title_.size() > kMaxTitle)
        title_.resize(kMaxTitle);
}

kelCtlPage::~kelCtlPage() = default;

void kelCtlPage::Activate(bool active, bool setFocus) {
    // Deactivate passes setFocus as true, which has no effect because the iterator gives the focus
    // only while activating.
    _ActivateIter iterator(active, !setFocus);
    ForEachControl(iterator, nullptr);
    active_ = active ? 1 : 0;
}

void kelCtlPage::Manage() {
    _ManageIter iterator;
    ForEachControl(iterator, nullptr);
}

void kelCtlPage::Reset() {
    _ResetIter iterator;
    ForEachControl(iterator, nullptr);
}

void kelCtlPage::Notify(int32_t, kelEvent*) {}

bool kelCtlPage::AddControl(kelControl* control, bool visible) {
    if (!control)
        return false;
    try {
        controls_.push_back(control);
    } catch (const std::bad_alloc&) {
        return false;
    }
    control->Show(visible ? 1 : 0);
    return !dialog_ || dialog_->AddControl(control);
}

kelControl* kelCtlPage::FindControl(int32_t id) const {
    if (id == 0)
        return nullptr;
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
        if (*it && (*it)->GetId() == id)
            return *it;
    return nullptr;
}

int32_t kelCtlPage::IndexOf(const kelControl* control) const {
    if (!control)
        return 0;
    // The index is tested before it is lowered, so the unsigned counter does not wrap inside the
    // body. With three controls the body sees 2, 1 and 0, and a match at 2 answers 3.
    for (std::size_t i = controls_.size(); i-- > 0;)
        if (controls_[i] == control)
            return static_cast<int32_t>(i + 1);
    return 0;
}

// The count is taken once, so a visitor must not remove controls from the page while it runs. End
// is called even when Begin refuses or a Visit stops the walk, and its answer is the result.
int32_t kelCtlPage::ForEachControl(kelIter& iterator, void* argument) {
    const auto n = static_cast<int32_t>(controls_.size());
    if (iterator.Begin(n, argument)) {
        for (int32_t i = 0; i < n; ++i)
            if (!iterator.Visit(controls_[static_cast<std::size_t>(i)], argument))
                break;
    }
    return iterator.End(argument);
}

const char* kelCtlPage::GetTitle(char* buffer, int32_t size) const {
    if (!buffer || size <= 0)
        return title_.c_str();
    STR_CopyN(buffer, title_.c_str(), static_cast<std::size_t>(size));
    return buffer;
}

uint32_t kelCtlPage::SetFlags(uint32_t flags) {
    uint32_t previous = flags_;
    flags_ = flags;
    return previous;
}

kelControl* kelCtlPage::ControlAt(int32_t i) const {
    return i >= 0 && i < static_cast<int32_t>(controls_.size()) ? controls_[static_cast<std::size_t>(i)]
                                                                : nullptr;
}

// ---- kelCtlPageMgr ----

kelCtlPageMgr::kelCtlPageMgr(kelDialog* owner, const kelRect& rect, bool focusOnActivate)
    : owner_(owner), rect_(rect), focusOnActivate_(focusOnActivate ? 1 : 0) {}

kelCtlPageMgr::~kelCtlPageMgr() {
    while (!pages_.empty()) {
        kelCtlPage* page = pages_.back();
        pages_.pop_back();
        delete page;
    }
}

void kelCtlPageMgr::Notify(int32_t controlId, kelEvent* event) {
    if (current_)
        current_->Notify(controlId, event);
}

// The sets are looked up in the manager's owner, not in the page's own dialog; with a null owner
// nothing is switched.
void kelCtlPageMgr::SwitchInputSets(kelCtlPage* page, bool on) {
    _ISetIter iterator(owner_, on);
    page->ForEachControl(iterator, nullptr);
}

void kelCtlPageMgr::Slide(kelCtlPage* page, kelPoint offset) {
    _SlideIter iterator(offset);
    page->ForEachControl(iterator, nullptr);
}

// Add a page only once: a second call would shift its controls again and leave two entries for the
// destructor to delete. With the rectangle's corner at (10, 40), a control made at (5, 5) ends at
// (15, 45).
bool kelCtlPageMgr::AddPage(kelCtlPage* page) {
    if (!page)
        return false;
    SwitchInputSets(page, false);
    Slide(page, rect_.TopLeft());
    page->Deactivate();
    pages_.push_back(page);
    return true;
}

bool kelCtlPageMgr::AddControlTo(int32_t pageId, kelControl* control) {
    if (!control || !control->MoveBy(rect_.TopLeft()))
        return false;
    kelCtlPage* page = FindPage(pageId);
    return page && page->AddControl(control, false);
}

bool kelCtlPageMgr::AddControlToPage(int32_t pageId, int32_t controlId) {
    return owner_ && AddControlTo(pageId, owner_->FindControl(controlId));
}

kelCtlPage* kelCtlPageMgr::FindPage(int32_t pageId) const {
    for (kelCtlPage* page : pages_)
        if (page && (pageId == 0 || page->GetPageId() == pageId))
            return page;
    return nullptr;
}

kelCtlPage* kelCtlPageMgr::FindPageByTitle(const char* title) const {
    if (!title)
        return nullptr;
    for (auto it = pages_.rbegin(); it != pages_.rend(); ++it)
        if (*it && std::string((*it)->GetTitle()) == title)
            return *it;
    return nullptr;
}

kelCtlPage* kelCtlPageMgr::FindPageOfControl(const kelControl* control, int32_t* position) const {
    for (auto it = pages_.rbegin(); it != pages_.rend(); ++it) {
        // The position is written only on success; a caller that needs a value after a null answer
        // must preset it.
        int32_t at = *it ? (*it)->IndexOf(control) : 0;
        if (at > 0) {
            if (position)
                *position = at;
            return *it;
        }
    }
    return nullptr;
}

kelCtlPage* kelCtlPageMgr::SelectPage(int32_t pageId) {
    kelCtlPage* page = FindPage(pageId);
    if (!page || page == current_)
        return page;
    if (current_) {
        // The old page's sets go off before the new page's go on, so a set that holds controls of
        // both pages ends up enabled.
        SwitchInputSets(current_, false);
        current_->Deactivate();
    }
    // current_ changes before Activate runs, so a Notify call made while the controls are shown or
    // focused goes to the new page.
    current_ = page;
    page->Activate(true, focusOnActivate_ != 0);
    SwitchInputSets(page, true);
    return page;
}

bool kelCtlPageMgr::SetRect(const kelRect& rect) {
    if (!rect.IsValid())
        return false;
    // MoveTo works out the shift from the old rect_, so it must run before the new one is stored.
    // Going from corner (10, 40) to (30, 50) slides the controls by (20, 10); were the rectangle
    // stored first, the shift would be zero and they would stay put.
    MoveTo(rect.TopLeft());
    rect_ = rect;
    return true;
}

void kelCtlPageMgr::GetRect(kelRect* rect) const {
    if (rect)
        *rect = rect_;
}

void kelCtlPageMgr::MoveTo(const kelPoint& point) {
    kelPoint offset{static_cast<int16_t>(point.x - rect_.left), static_cast<int16_t>(point.y - rect_.top)};
    if (IsZero(offset))
        return;
    for (auto it = pages_.rbegin(); it != pages_.rend(); ++it)
        if (*it)
            Slide(*it, offset);
    rect_.MoveTo(point);
}

void kelCtlPageMgr::OffsetRect(kelRect* rect, bool toDialog) const {
    if (!rect)
        return;
    if (toDialog)
        rect->Offset(rect_.left, rect_.top);
    else
        rect->Offset(static_cast<int16_t>(-rect_.left), static_cast<int16_t>(-rect_.top));
}

void kelCtlPageMgr::RemoveAllPages() {
    for (kelCtlPage* page : pages_)
        if (page)
            page->Deactivate();
    // The move needs the page list, so it comes before the list is cleared. It also leaves rect_
    // at the origin, so pages added afterwards are not shifted until SetRect or MoveTo gives a new
    // corner.
    MoveTo(kelPoint{0, 0});
    pages_.clear();
    current_ = nullptr;
}

int32_t kelCtlPageMgr::ForEachPage(kelIter& iterator, void* argument) {
    const auto n = static_cast<int32_t>(pages_.size());
    if (iterator.Begin(n, argument)) {
        for (int32_t i = 0; i < n; ++i)
            if (!iterator.Visit(pages_[static_cast<std::size_t>(i)], argument))
                break;
    }
    return iterator.End(argument);
}

kelCtlPage* kelCtlPageMgr::PageAt(int32_t i) const {
    return i >= 0 && i < static_cast<int32_t>(pages_.size()) ? pages_[static_cast<std::size_t>(i)] : nullptr;
}
