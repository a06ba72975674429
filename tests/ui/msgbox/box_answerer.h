// Answers the program's message boxes as a user would: while it lives, each
// message box that opens is noted ("title|text") and its button (98 the
// first, 99 the second) is clicked, the click going through the event getter
// like any other.
#pragma once

#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>
#include <set>
#include <string>
#include <vector>

#include "modeling/ui/msgbox/msgbox.h"
#include "platform/win/wincontrols.h"
#include "platform/win/winwindow.h"

namespace torvex::test {

class BoxAnswerer {
  public:
    explicit BoxAnswerer(int32_t button = KEL_ID_OK) : button_(button) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start(2);
    }
    void SetButton(int32_t button) { button_ = button; }
    const std::vector<std::string>& Seen() const { return seen_; }

  private:
    void Look() {
        for (int32_t i = 0; i < gDialogList.GetCount(); ++i) {
            auto* box = dynamic_cast<kelMessageBoxDlgC*>(gDialogList.GetAt(i));
            if (!box || !box->IsOpen() || answered_.count(box->GetHwnd()))
                continue;
            answered_.insert(box->GetHwnd());
            char title[256] = {};
            char text[1024] = {};
            GetWindowText(box->GetHwnd(), title, sizeof title);
            box->GetItemText(MSGBOX_ID_TEXT, text, sizeof text);
            seen_.push_back(std::string(title) + "|" + text);
            kelControl* button = box->FindControl(button_);
            if (!button)
                button = box->FindControl(KEL_ID_OK);
            QTest::mouseClick(qwin_Widget(button->GetHwnd()), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        }
    }

    int32_t button_;
    QTimer timer_;
    std::set<HWND> answered_;
    std::vector<std::string> seen_;
};

}  // namespace torvex::test
