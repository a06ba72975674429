// The set-up of the tree control suites: the control tests' dialog with the
// tree control's texts in its language file, a tree control in it, items that
// log what the control asks of them, and injected clicks and keys.
#pragma once

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <functional>
#include <string>
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/ui/treectl/treectl.h"
#include "modeling/win2d/win2d_fonts.h"
#include "platform/win/winclock.h"
#include "tests/ui/controls/controls_fixture.h"

namespace torvex::test {

// The texts the tree control shows.
inline const std::vector<LanguageRecord>& TreeTexts() {
    static const std::vector<LanguageRecord> texts = {
        {3218, "Click to rename"},
        {3219, "Right-click for menu"},
        {3220, "Click to collapse"},
        {3221, "Click to expand"},
        {4057, "Expand"},
        {4058, "Collapse"},
        {4059, "Expand all below"},
        {4060, "Collapse all below"},
        {5196, "Expand everything"},
        {5197, "Collapse everything"},
    };
    return texts;
}

// An item that logs the requests of the control and may allow editing.
class LogItem : public kelTreeItem {
  public:
    explicit LogItem(const std::string& text) : kelTreeItem(text.c_str(), 0, 0, 0) {}
    int16_t OnContextMenu(uint32_t*, int16_t, int16_t) override {
        contextSawSelected = IsSelected() != 0;
        ++contextMenus;
        return 1;
    }
    int16_t CanEditLabel(const kelRect&) override { return editable ? 1 : 0; }
    int16_t RenameLabel(const char* text) override {
        renamed.emplace_back(text ? text : "");
        return kelTreeItem::RenameLabel(text);
    }
    bool editable = false;
    int contextMenus = 0;
    bool contextSawSelected = false;
    std::vector<std::string> renamed;
};

// Answers the next popup menu with the keys once it is shown, after letting
// the test look at it.
inline void AnswerNextPopup(std::vector<Qt::Key> keys, std::function<void(QMenu*)> look = nullptr) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, keys, look] {
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!shown)
            return;
        poll->stop();
        poll->deleteLater();
        if (look)
            look(shown);
        for (Qt::Key k : keys)
            QTest::keyClick(shown, k);
    });
    poll->start(1);
}

class TreeControlTest : public ControlsFixture {
  protected:
    static constexpr int32_t kTreeId = 7;

    void SetUp() override {
        ControlsFixture::SetUp();
        // The language file again, with the tree's texts beside the controls'.
        IString_Term();
        std::vector<std::string> numbered(6000);
        for (const auto* list : {&ControlTexts(), &TreeTexts()})
            for (const LanguageRecord& r : *list)
                numbered[static_cast<std::size_t>(r.id - 1)] = r.text;
        WriteFileBytes(dir_.file("share") + "/Strings/win/Strings_English USA.lng",
                       NumberedLanguageFile(numbered));
        ASSERT_EQ(IString_Init(), 1);
        font_SetFamilySource([] { return std::vector<FontFamilyInfo>{{"Liberation Sans", true}}; });
        font_LoadFonts();
    }
    void TearDown() override {
        qwin_ClockLive();
        font_SetFamilySource(nullptr);
        ControlsFixture::TearDown();
    }

    // A tree control of 200 x 100 pixels at (10, 10) of the dialog.
    kelTreeControl* MakeTree(int16_t height = 100) {
        tree_ =
            Add<kelTreeControl>(kTreeId, 0u, kelRect(10, 10, 209, static_cast<int16_t>(9 + height)), 0u, 0u);
        return tree_;
    }
    LogItem* AddTop(const std::string& text) {
        return static_cast<LogItem*>(tree_->AddItem(new LogItem(text), true));
    }
    static LogItem* AddChild(kelTreeItem* parent, const std::string& text) {
        return static_cast<LogItem*>(parent->AddChild(new LogItem(text), true));
    }
    // The control's layout after a change: scroll bars, then a repaint.
    void Refresh() {
        tree_->UpdateScrollBars(true);
        tree_->Redraw(true);
        Drain();
    }

    QWidget* TreeWidget() const { return qwin_Widget(tree_->GetHwnd()); }
    void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::mouseClick(TreeWidget(), button, mods, QPoint(x, y));
        Drain();
    }
    // A double click as a mouse gives it: a click, the second press, the
    // double click and the release.
    void DoubleClick(int x, int y) {
        QWidget* w = TreeWidget();
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        Drain();
    }
    void Move(int x, int y) {
        QWidget* w = TreeWidget();
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), w->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &move);
        Drain();
    }
    // A key typed with the modifiers held down until it has been taken.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        tree_->SetFocus(1);
        Drain();
        QTest::keyPress(TreeWidget(), key, mods);
        Drain();
        QTest::keyRelease(TreeWidget(), key, mods);
        Drain();
    }
    void Wheel(int delta) {
        QWidget* w = TreeWidget();
        QWheelEvent wheel(QPointF(20, 20), w->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &wheel);
        Drain();
    }
    // The selection events the dialog heard.
    int SelectionEvents() const {
        int n = 0;
        for (const std::string& c : Calls())
            n += c == "dialog " + std::to_string(kTreeId) + " 2816" ? 1 : 0;
        return n;
    }
    std::string SelectedText() {
        kelTreeItem* s = tree_->GetSelection();
        return s != nullptr ? s->GetStoredText() : "(none)";
    }

    kelTreeControl* tree_ = nullptr;
};

}  // namespace torvex::test
