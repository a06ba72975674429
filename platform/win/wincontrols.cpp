// The edit, button and static control classes, the notification bridge and
// the owner-drawing of items (see wincontrols.h). Lists and combo boxes are in
// winlistctl.cpp, tab strips, scroll bars and trackbars in winbarctl.cpp.
#include "platform/win/wincontrols.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <algorithm>
#include <vector>

#include "platform/win/win_internal.h"
#include "platform/win/wincontrols_internal.h"
#include "platform/win/winmessages.h"
#include "platform/win/winpaint.h"

namespace qwin {

// Only a WS_CHILD window gets a Qt parent. For other windows the result is null even when
// hwndParent is set, so their widget becomes a top-level one.
QWidget* ControlParentWidget(const CREATESTRUCT& cs) {
    return (cs.style & WS_CHILD) ? qwin_Widget(cs.hwndParent) : nullptr;
}

// The cast keeps the low 32 bits, so a style with WS_POPUP set does not carry a sign extension
// into mask tests.
uint32_t StyleOf(HWND hwnd) {
    return static_cast<uint32_t>(GetWindowLongPtr(hwnd, GWL_STYLE));
}

// Ties the two halves of a control together: the factory builds the Qt widget when a window of the
// class is created, and the procedure answers its messages from then on.
void RegisterControlClass(const char* name, WNDPROC proc, WinWidgetFactory factory) {
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    wc.makeWidgets = factory;
    RegisterClass(wc);
}

// The parent paints into an image as large as the whole control, so the coordinates it gets are
// the control's own; only the item's part is then copied to target. The image is scaled if target
// and item differ in size.
void PaintOwnerDrawn(QPainter& painter, HWND hwnd, UINT ctlType, UINT itemId, UINT state, const QRect& item,
                     const QRect& target, uintptr_t itemData) {
    HWND parent = GetParent(hwnd);
    QWidget* widget = qwin_Widget(hwnd);
    // Without a parent there is nobody to ask, and a QImage with a zero side is null and cannot be
    // painted on.
    if (!parent || !widget || widget->width() < 1 || widget->height() < 1)
        return;
    QImage image(widget->size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so whatever the parent leaves unpainted would show as
    // noise without this fill.
    image.fill(widget->palette().color(QPalette::Button));
    HDC dc = qwin_CreateImageDC(&image);
    DRAWITEMSTRUCT dis;
    dis.CtlType = ctlType;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    dis.itemID = itemId;
    dis.itemState = state;
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    // QRect's right() and bottom() are the last pixels inside, while a RECT ends one past them. An
    // item at y 40 with height 20 has bottom() 59 and gets a RECT bottom of 60.
    dis.rcItem = RECT{item.left(), item.top(), item.right() + 1, item.bottom() + 1};
    dis.itemData = itemData;
    // The call returns only after the parent has drawn, so dis and the image can live on the
    // stack. The parent must not keep the pointer or the DC.
    SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    DeleteDC(dc);
    painter.drawImage(target, image, item);
}

namespace {

// ---- edit ----

// The text limit of an edit (EM_LIMITTEXT), kept on the widget.
constexpr const char* kLimitProperty = "qwinTextLimit";
// In force until EM_LIMITTEXT stores a limit on the widget. MakeEdit also gives it to QLineEdit,
// so single-line and multiline edits start out alike.
constexpr int kDefaultEditLimit = 30000;

int EditLimit(QWidget* w) {
    QVariant v = w->property(kLimitProperty);
    return v.isValid() ? v.toInt() : kDefaultEditLimit;
}

WinWidgets MakeEdit(const CREATESTRUCT& cs, HWND hwnd) {
    WinWidgets ww;
    QWidget* parent = ControlParentWidget(cs);
    if (cs.style & ES_MULTILINE) {
        auto* e = new QPlainTextEdit(parent);
        e->setReadOnly(cs.style & ES_READONLY);
        // QPlainTextEdit has no length limit of its own, so the text is cut after each change and
        // before the parent hears of it. With a limit of 5, "abcdefg" becomes "abcde" and the
        // parent gets one EN_UPDATE and one EN_CHANGE.
        QObject::connect(e, &QPlainTextEdit::textChanged, [e, hwnd]() {
            // The limit holds for typed and set text alike.
            int limit = EditLimit(e);
            QString text = e->toPlainText();
            if (text.size() > limit) {
                // setPlainText would emit textChanged again and run this handler inside itself,
                // notifying the parent twice. It also puts the cursor at the start, hence the move
                // to the end.
                QSignalBlocker quiet(e);
                e->setPlainText(text.left(limit));
                e->moveCursor(QTextCursor::End);
            }
            qwin_NotifyParent(hwnd, EN_UPDATE);
            qwin_NotifyParent(hwnd, EN_CHANGE);
        });
        ww.outer = e;
    } else {
        auto* e = new QLineEdit(parent);
        e->setReadOnly(cs.style & ES_READONLY);
        e->setMaxLength(kDefaultEditLimit);
        if (cs.style & ES_PASSWORD)
            e->setEchoMode(QLineEdit::Password);
        if (cs.style & ES_CENTER)
            e->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        else if (cs.style & ES_RIGHT)
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // QLineEdit keeps to its maximum length by itself, so only the notifications are left.
        // textChanged also fires for text set by the program, and the parent is told of that too.
        QObject::connect(e, &QLineEdit::textChanged, [hwnd]() {
            qwin_NotifyParent(hwnd, EN_UPDATE);
            qwin_NotifyParent(hwnd, EN_CHANGE);
        });
        ww.outer = e;
    }
    ww.client = ww.outer;
    ww.native = true;
    return ww;
}

// At most one of line and plain is set, and both are null when the handle has no edit widget; the
// cases then do nothing or answer 0. The focus cases tell the parent first and still go on to
// DefWindowProc.
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    QWidget* w = qwin_Widget(hwnd);
    auto* line = qobject_cast<QLineEdit*>(w);
    auto* plain = qobject_cast<QPlainTextEdit*>(w);
    switch (message) {
        case WM_SETFOCUS:
            qwin_NotifyParent(hwnd, EN_SETFOCUS);
            break;
        case WM_KILLFOCUS:
            qwin_NotifyParent(hwnd, EN_KILLFOCUS);
            break;
        case EM_LIMITTEXT: {
            // Zero asks for the largest limit. QLineEdit applies a new limit at once, while a
            // multiline edit only has it stored, so text that is already too long stays until its
            // next change.
            int limit = wParam == 0 ? 0x7FFFFFFE : static_cast<int>(wParam & 0x7FFFFFFF);
            if (w)
                w->setProperty(kLimitProperty, limit);
            if (line)
                line->setMaxLength(limit);
            return 0;
        }
        case EM_GETLIMITTEXT:
            return w ? EditLimit(w) : 0;
        case EM_GETSEL: {
            int start = 0;
            int end = 0;
            if (line) {
                // QLineEdit answers -1 for the selection bounds when nothing is selected, so the
                // cursor position serves as both start and end.
                start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
                end = line->hasSelectedText() ? line->selectionEnd() : start;
            } else if (plain) {
                QTextCursor c = plain->textCursor();
                start = c.selectionStart();
                end = c.selectionEnd();
            }
            // Either pointer may be null and is then skipped. The packed result holds only 16 bits
            // for each position, so 3 to 10 gives 0x000A0003 and positions above 65535 are
            // complete only through the pointers.
            if (auto* p = reinterpret_cast<uint32_t*>(wParam))
                *p = static_cast<uint32_t>(start);
            if (auto* p = reinterpret_cast<uint32_t*>(lParam))
                *p = static_cast<uint32_t>(end);
            return static_cast<LRESULT>(MAKELPARAM(start, end) & 0xFFFFFFFF);
        }
        case EM_SETSEL: {
            // Narrowing to 32 bits first makes -1 come out the same whether the caller passed
            // 0xFFFFFFFF or a full-width -1.
            int start = static_cast<int>(static_cast<int32_t>(wParam));
            int end = static_cast<int>(static_cast<int32_t>(lParam));
            int length = line    ? static_cast<int>(line->text().size())
                         : plain ? plain->toPlainText().size()
                                 : 0;
            // A negative or too large end means the end of the text. With 12 characters, start 0
            // and end -1 become 0 and 12, which selects everything.
            if (end < 0 || end > length)
                end = length;
            if (line) {
                if (start < 0)
                    line->deselect();
                else
                    line->setSelection(std::min(start, length), end - std::min(start, length));
            } else if (plain) {
                QTextCursor c = plain->textCursor();
                if (start < 0) {
                    c.clearSelection();
                } else {
                    // The first call moves anchor and position together; the second leaves the
                    // anchor behind and so makes the selection. textCursor() gave a copy, so
                    // nothing shows until setTextCursor.
                    c.setPosition(std::min(start, length));
                    c.setPosition(end, QTextCursor::KeepAnchor);
                }
                plain->setTextCursor(c);
            }
            return 0;
        }
        default:
            break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// ---- button ----

// Check boxes and radio buttons as the program drives them: automatic ones
// change their own state when clicked (check boxes cycling unchecked, checked,
// indeterminate, where Qt's tristate order puts indeterminate second; radio
// buttons always become checked), the others leave it to the program.
class CheckBox : public QCheckBox {
  public:
    CheckBox(QWidget* parent, bool automatic) : QCheckBox(parent), automatic_(automatic) {}

  protected:
    // Qt calls this on a click, before it emits clicked. Leaving the state alone for a
    // non-automatic box does not stop the signal: the parent still gets BN_CLICKED and can set the
    // state with BM_SETCHECK.
    void nextCheckState() override {
        if (!automatic_)
            return;
        if (!isTristate()) {
            QCheckBox::nextCheckState();
            return;
        }
        switch (checkState()) {
            case Qt::Unchecked:
                setCheckState(Qt::Checked);
                break;
            case Qt::Checked:
                setCheckState(Qt::PartiallyChecked);
                break;
            default:
                setCheckState(Qt::Unchecked);
                break;
        }
    }

  private:
    bool automatic_;
};

class RadioButton : public QRadioButton {
  public:
    RadioButton(QWidget* parent, bool automatic) : QRadioButton(parent), automatic_(automatic) {
        // Groups are made by WS_GROUP and the program, not by Qt's parent widgets.
        setAutoExclusive(false);
    }

  protected:
    // Clicking a checked automatic button again leaves it checked; unchecking the rest of the
    // group is the work of CheckInGroup.
    void nextCheckState() override {
        if (automatic_)
            setChecked(true);
    }

  private:
    bool automatic_;
};

// A button its parent draws: every paint asks the parent through WM_DRAWITEM.
class OwnerDrawnButton : public QPushButton {
  public:
    OwnerDrawnButton(QWidget* parent, HWND hwnd) : QPushButton(parent), hwnd_(hwnd) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        UINT state = 0;
        if (isDown())
            state |= ODS_SELECTED;
        if (!isEnabled())
            state |= ODS_GRAYED | ODS_DISABLED;
        if (hasFocus())
            state |= ODS_FOCUS;
        // Item and target are both the full button, so the image is copied without scaling.
        PaintOwnerDrawn(p, hwnd_, ODT_BUTTON, 0, state, rect(), rect(), 0);
    }

  private:
    HWND hwnd_;
};

// The radio buttons of the group the button belongs to: its siblings between
// the WS_GROUP buttons before and after it, in creation order.
struct RadioGroup {
    HWND button = nullptr;
    HWND parent = nullptr;
    // inGroup is set once a first sibling has been collected. done is set when the group after the
    // button's own begins, and makes CollectGroup ignore the windows that are still to come.
    bool inGroup = false;
    bool done = false;
    std::vector<HWND> members;
};

// Called for one window after another, it gathers siblings and starts over at a WS_GROUP window
// while the button has not been met. For A (group), B, C (group), D, E (group) with D clicked: A
// and B are collected, C drops them, C and D are kept, and E ends the search.
void CollectGroup(HWND h, void* arg) {
    auto* g = static_cast<RadioGroup*>(arg);
    if (g->done || GetParent(h) != g->parent || !(StyleOf(h) & WS_CHILD))
        return;
    bool starts = (StyleOf(h) & WS_GROUP) != 0;
    if (starts && g->inGroup && h != g->button) {
        bool seenButton = false;
        for (HWND m : g->members)
            seenButton = seenButton || m == g->button;
        if (seenButton) {
            g->done = true;
            return;
        }
        g->members.clear();
    }
    g->inGroup = true;
    g->members.push_back(h);
}

// An automatic radio button, clicked: it is checked and the other automatic
// radio buttons of its group are unchecked.
void CheckInGroup(HWND button) {
    RadioGroup g;
    g.button = button;
    g.parent = GetParent(button);
    qwin_ForEachWindow(CollectGroup, &g);
    for (HWND m : g.members) {
        // A group can also hold check boxes, push buttons or non-automatic radio buttons, whose
        // state is the program's affair. The clicked button has already checked itself in
        // nextCheckState.
        if (m == button || qwin_ClassName(m) != "Button" || (StyleOf(m) & BS_TYPEMASK) != BS_AUTORADIOBUTTON)
            continue;
        // Qt refuses to uncheck the checked button of an exclusive group, so this relies on
        // setAutoExclusive(false). setChecked does not emit clicked, so the parent gets no
        // BN_CLICKED for these.
        if (auto* r = qobject_cast<QRadioButton*>(qwin_Widget(m)))
            r->setChecked(false);
    }
}

WinWidgets MakeButton(const CREATESTRUCT& cs, HWND hwnd) {
    WinWidgets ww;
    QWidget* parent = ControlParentWidget(cs);
    uint32_t type = cs.style & BS_TYPEMASK;
    // QGroupBox is not a QAbstractButton and has no clicked signal, so it leaves before the
    // connection below; ButtonProc reports its clicks from WM_LBUTTONUP.
    if (type == BS_GROUPBOX) {
        ww.outer = ww.client = new QGroupBox(parent);
        ww.native = true;
        return ww;
    }
    QAbstractButton* b = nullptr;
    switch (type) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: {
            auto* c = new CheckBox(parent, type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE);
            c->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
            b = c;
            break;
        }
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            b = new RadioButton(parent, type == BS_AUTORADIOBUTTON);
            break;
        case BS_OWNERDRAW:
            b = new OwnerDrawnButton(parent, hwnd);
            break;
        default: {
            auto* p = new QPushButton(parent);
            // With autoDefault on, Qt would let a push button in a dialog take over as the default
            // when it gets the focus.
            p->setAutoDefault(false);
            p->setDefault(type == BS_DEFPUSHBUTTON);
            b = p;
            break;
        }
    }
    // The group is settled before the parent is told, so BM_GETCHECK already gives the final
    // states inside its BN_CLICKED handler. The type is the one from creation; a later BM_SETSTYLE
    // does not change it here.
    QObject::connect(b, &QAbstractButton::clicked, [hwnd, type]() {
        if (type == BS_AUTORADIOBUTTON)
            CheckInGroup(hwnd);
        qwin_NotifyParent(hwnd, BN_CLICKED);
    });
    ww.outer = ww.client = b;
    ww.native = true;
    return ww;
}

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    QWidget* w = qwin_Widget(hwnd);
    auto* check = qobject_cast<QCheckBox*>(w);
    auto* button = qobject_cast<QAbstractButton*>(w);
    switch (message) {
        case BM_GETCHECK:
            if (check)
                return check->checkState() == Qt::Checked            ? BST_CHECKED
                       : check->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE
                                                                     : BST_UNCHECKED;
            return button && button->isCheckable() && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
        case BM_SETCHECK:
            if (check) {
                // A two-state box cannot show the indeterminate state and becomes checked instead.
                // Setting the state this way emits no clicked, so the parent is not notified.
                Qt::CheckState s = wParam == BST_UNCHECKED                              ? Qt::Unchecked
                                   : wParam == BST_INDETERMINATE && check->isTristate() ? Qt::PartiallyChecked
                                                                                        : Qt::Checked;
                check->setCheckState(s);
            } else if (button && button->isCheckable()) {
                button->setChecked(wParam != BST_UNCHECKED);
            }
            return 0;
        case BM_CLICK:
            // click() runs the same path as a mouse click, so the parent has handled BN_CLICKED by
            // the time this message returns. Qt ignores it on a disabled button.
            if (button)
                button->click();
            return 0;
        case BM_SETSTYLE: {
            // Only the default-button look follows here; the other types were fixed at creation.
            uint32_t style = StyleOf(hwnd) & ~(BS_TYPEMASK | WS_VISIBLE | WS_DISABLED);
            SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<intptr_t>(style | (wParam & BS_TYPEMASK)));
            // An owner-drawn button is a QPushButton too, but its look is the parent's. The class
            // has no Q_OBJECT, so qobject_cast could not tell it apart and dynamic_cast is used.
            if (auto* p = qobject_cast<QPushButton*>(w); p && !dynamic_cast<OwnerDrawnButton*>(w))
                p->setDefault((wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
            return 0;
        }
        case WM_LBUTTONUP:
            // A group box with BS_NOTIFY reports clicks as a button does.
            if (qobject_cast<QGroupBox*>(w) && (StyleOf(hwnd) & BS_NOTIFY)) {
                // Default handling comes first and its result is saved, so nothing touches the
                // window after the parent has had its chance to react.
                LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
                qwin_NotifyParent(hwnd, BN_CLICKED);
                return r;
            }
            break;
        default:
            break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// ---- static ----

void ShapeStatic(QLabel* l, uint32_t style) {
    uint32_t type = style & SS_TYPEMASK;
    // A QLabel does not paint its background by default; without auto-fill the new Window colour
    // would not be seen.
    auto fill = [l](const QColor& c) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, c);
        l->setPalette(pal);
        l->setAutoFillBackground(true);
    };
    // Qt draws a plain frame in the WindowText colour, so the colour is set through the palette.
    auto frame = [l](const QColor& c) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, c);
        l->setPalette(pal);
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
        l->setLineWidth(1);
    };
    switch (type) {
        case SS_CENTER:
            l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            break;
        case SS_RIGHT:
            l->setAlignment(Qt::AlignRight | Qt::AlignTop);
            break;
        case SS_BLACKRECT:
            fill(Qt::black);
            break;
        case SS_GRAYRECT:
            fill(Qt::gray);
            break;
        case SS_WHITERECT:
            fill(Qt::white);
            break;
        case SS_BLACKFRAME:
            frame(Qt::black);
            break;
        case SS_GRAYFRAME:
            frame(Qt::gray);
            break;
        case SS_WHITEFRAME:
            frame(Qt::white);
            break;
        case SS_ETCHEDFRAME:
            l->setFrameStyle(QFrame::Box | QFrame::Sunken);
            break;
        case SS_BITMAP:
            l->setAlignment(Qt::AlignCenter);
            break;
        default:
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            break;
    }
    // This bit lies outside the type mask and combines with any type, so it is applied after the
    // switch. Only the vertical part is replaced: SS_RIGHT with SS_CENTERIMAGE ends up
    // right-aligned and vertically centred.
    if (style & SS_CENTERIMAGE)
        l->setAlignment((l->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
}

WinWidgets MakeStatic(const CREATESTRUCT& cs, HWND) {
    WinWidgets ww;
    auto* l = new QLabel(ControlParentWidget(cs));
    ShapeStatic(l, cs.style);
    ww.outer = ww.client = l;
    ww.native = true;
    return ww;
}

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* l = qobject_cast<QLabel*>(qwin_Widget(hwnd));
    switch (message) {
        case STM_SETIMAGE: {
            if (!l || wParam != IMAGE_BITMAP)
                return 0;
            // Read before the pixmap is replaced, as the answer tells whether there was an image
            // earlier. It is 1 or 0 and not a handle to the old image.
            bool had = !l->pixmap().isNull();
            const auto* image = reinterpret_cast<const QImage*>(lParam);
            // lParam points to a QImage, whose pixels are converted into the label's own pixmap,
            // so the caller keeps its image. A null pointer or a null image clears the label.
            if (image && !image->isNull())
                l->setPixmap(QPixmap::fromImage(*image));
            else
                l->setPixmap(QPixmap());
            return had ? 1 : 0;
        }
        case STM_GETIMAGE:
            return l && !l->pixmap().isNull() ? 1 : 0;
        case WM_LBUTTONUP:
            if (StyleOf(hwnd) & SS_NOTIFY) {
                LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
                qwin_NotifyParent(hwnd, STN_CLICKED);
                return r;
            }
            break;
        default:
            break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace
}  // namespace qwin

using namespace qwin;

void qwin_RegisterStandardControls() {
    // The names are what windows are created by, and CheckInGroup compares against "Button", so a
    // renamed class must be changed there too. Registration has to come before the first control
    // is created.
    RegisterControlClass("Edit", EditProc, MakeEdit);
    RegisterControlClass("Button", ButtonProc, MakeButton);
    RegisterControlClass("Static", StaticProc, MakeStatic);
    RegisterListControls();
    RegisterLineListControl();
    RegisterBarControls();
}

void qwin_NotifyParent(HWND control, int code) {
    HWND parent = GetParent(control);
    if (!parent)
        return;
    // The id goes into the low word and the code into the high word: EN_CHANGE from control 7
    // gives 0x03000007. The parent handles it before this returns, and may change or destroy the
    // control meanwhile.
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                reinterpret_cast<LPARAM>(control));
}

LRESULT qwin_NotifyParentOf(HWND control, NMHDR* header) {
    HWND parent = GetParent(control);
    if (!parent || !header)
        return 0;
    // Only the sender fields are filled in here; the caller sets the code and any data that
    // follows the header. The header must stay valid during the call, and the parent's answer is
    // passed back.
    header->hwndFrom = control;
    header->idFrom = static_cast<uintptr_t>(GetDlgCtrlID(control));
    return SendMessage(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}
