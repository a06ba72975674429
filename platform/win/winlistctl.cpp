// The list box ("ListBox", a QListWidget) and the drop-down list ("ComboBox",
// a QComboBox without editing) with the LB_ and CB_ messages that drive them
// (see wincontrols.h).
//
// Each entry keeps its text and a 32-bit value. The list's client coordinates
// are those of the whole widget (its frame included), so item rectangles and
// hit tests agree with the points its parent maps into it. Selection
// notifications go out only for changes the user makes; the program's own
// changes (the messages below) are quiet.
#include <QAbstractListModel>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win/win_internal.h"
#include "platform/win/wincontrols.h"
#include "platform/win/wincontrols_internal.h"
#include "platform/win/wingeometry.h"
#include "platform/win/winmessages.h"
#include "platform/win/wintext.h"

namespace qwin {
namespace {

constexpr int kValueRole = Qt::UserRole;

// Copies text into a caller's buffer (no size is given: the caller asks for
// the length first); the length copied.
LRESULT CopyOut(const QString& text, LPARAM buffer) {
    auto* out = reinterpret_cast<char*>(buffer);
    if (!out)
        return LB_ERR;
    std::string bytes = qwin_ToCp1252(text);
    std::memcpy(out, bytes.c_str(), bytes.size() + 1);
    return static_cast<LRESULT>(bytes.size());
}

QString TextIn(LPARAM text) {
    return qwin_FromCp1252(reinterpret_cast<const char*>(text));
}

int IndexArg(WPARAM w) {
    return static_cast<int>(static_cast<int32_t>(w));
}

// LB_FINDSTRINGEXACT and CB_FINDSTRINGEXACT: the first entry after `after`
// (-1: from the start), wrapping round, whose text equals the given one
// regardless of case; -1 when none does.
template <typename TextAt>
LRESULT FindExact(int count, int after, LPARAM text, TextAt textAt) {
    if (!text)
        return -1;
    QString want = TextIn(text);
    int start = after < -1 || after >= count ? -1 : after;
    for (int k = 1; k <= count; ++k) {
        int i = (start + k) % count;
        if (textAt(i).compare(want, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// ---- list box ----

class ListBox;

// Owner-drawn entries are painted by the list's parent (WM_DRAWITEM).
class OwnerDrawDelegate : public QStyledItemDelegate {
  public:
    OwnerDrawDelegate(ListBox* list, HWND hwnd);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    ListBox* list_;
    HWND hwnd_;
};

class ListBox : public QListWidget {
  public:
    ListBox(QWidget* parent, HWND hwnd, uint32_t style) : QListWidget(parent), hwnd_(hwnd), style_(style) {
        setSelectionMode((style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) ? QAbstractItemView::ExtendedSelection
                                                                       : QAbstractItemView::SingleSelection);
        setUniformItemSizes(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (style & LBS_OWNERDRAWFIXED)
            setItemDelegate(new OwnerDrawDelegate(this, hwnd));
        itemHeight_ = fontMetrics().height() + 2;
        QObject::connect(this, &QListWidget::itemSelectionChanged, [this]() {
            if (!quiet_ && (style_ & LBS_NOTIFY))
                qwin_NotifyParent(hwnd_, LBN_SELCHANGE);
        });
        QObject::connect(this, &QListWidget::itemDoubleClicked, [this]() {
            if (style_ & LBS_NOTIFY)
                qwin_NotifyParent(hwnd_, LBN_DBLCLK);
        });
    }

    bool OwnerDrawn() const { return (style_ & LBS_OWNERDRAWFIXED) != 0; }
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int h) {
        itemHeight_ = h;
        doItemsLayout();
    }
    // Where the items lie in the widget (the viewport's offset in the frame).
    QPoint ViewportOffset() const { return viewport()->pos(); }

    // Runs a change of the program's without selection notifications.
    template <typename F>
    auto Quietly(F f) {
        ++quiet_;
        auto r = f();
        --quiet_;
        return r;
    }

    // Tells the parent that an item goes, when it is owner-drawn or keeps a value.
    void NoteDeleted(int index) {
        QListWidgetItem* it = item(index);
        if (!it)
            return;
        auto value = static_cast<uintptr_t>(it->data(kValueRole).toULongLong());
        if (!OwnerDrawn() && value == 0)
            return;
        DELETEITEMSTRUCT d;
        d.CtlType = ODT_LISTBOX;
        d.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd_));
        d.itemID = static_cast<UINT>(index);
        d.hwndItem = hwnd_;
        d.itemData = value;
        if (HWND parent = GetParent(hwnd_))
            SendMessage(parent, WM_DELETEITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
    }

  protected:
    // Only the primary button selects.
    void mousePressEvent(QMouseEvent* ev) override {
        if (ev->button() == Qt::LeftButton)
            QListWidget::mousePressEvent(ev);
    }
    void mouseReleaseEvent(QMouseEvent* ev) override {
        if (ev->button() == Qt::LeftButton)
            QListWidget::mouseReleaseEvent(ev);
    }

  private:
    HWND hwnd_;
    uint32_t style_;
    int itemHeight_ = 16;
    int quiet_ = 0;
};

OwnerDrawDelegate::OwnerDrawDelegate(ListBox* list, HWND hwnd)
    : QStyledItemDelegate(list), list_(list), hwnd_(hwnd) {}

void OwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    UINT state = 0;
    if (option.state & QStyle::State_Selected)
        state |= ODS_SELECTED;
    if (!(option.state & QStyle::State_Enabled))
        state |= ODS_GRAYED | ODS_DISABLED;
    if (option.state & QStyle::State_HasFocus)
        state |= ODS_FOCUS;
    QRect client = option.rect.translated(list_->ViewportOffset());
    auto value = static_cast<uintptr_t>(index.data(kValueRole).toULongLong());
    PaintOwnerDrawn(*painter, hwnd_, ODT_LISTBOX, static_cast<UINT>(index.row()), state, client, option.rect,
                    value);
}

QSize OwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(option.rect.width(), list_->ItemHeight());
}

WinWidgets MakeListBox(const CREATESTRUCT& cs, HWND hwnd) {
    WinWidgets ww;
    ww.outer = ww.client = new ListBox(ControlParentWidget(cs), hwnd, cs.style);
    ww.native = true;
    return ww;
}

// LB_ITEMFROMPOINT: the nearest item in the low word, 1 in the high word when
// the point lies outside the client area.
LRESULT ItemFromPoint(ListBox* l, LPARAM lParam) {
    QPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    bool outside = !l->rect().contains(p);
    int n = l->count();
    if (n == 0)
        return MAKELPARAM(0, outside ? 1 : 0);
    QPoint v = p - l->ViewportOffset();
    int y = std::clamp(v.y(), 0, std::max(0, l->viewport()->height() - 1));
    int row = l->indexAt(QPoint(1, y)).row();
    if (row < 0) {
        // Past the last item, or above the first: the nearest one.
        QRect last = l->visualItemRect(l->item(n - 1));
        row = y > last.bottom() ? n - 1 : 0;
    }
    return MAKELPARAM(row, outside ? 1 : 0);
}

LRESULT ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* l = dynamic_cast<ListBox*>(qwin_Widget(hwnd));
    if (!l)
        return DefWindowProc(hwnd, message, wParam, lParam);
    int index = IndexArg(wParam);
    bool inRange = index >= 0 && index < l->count();
    switch (message) {
        case WM_CREATE:
            if (l->OwnerDrawn()) {
                // The parent may set the items' height once, as they are made.
                MEASUREITEMSTRUCT m;
                m.CtlType = ODT_LISTBOX;
                m.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
                m.itemHeight = static_cast<UINT>(l->ItemHeight());
                if (HWND parent = GetParent(hwnd))
                    SendMessage(parent, WM_MEASUREITEM, m.CtlID, reinterpret_cast<LPARAM>(&m));
                l->SetItemHeight(static_cast<int>(m.itemHeight));
            }
            return 0;
        case WM_DESTROY:
            for (int i = 0; i < l->count(); ++i)
                l->NoteDeleted(i);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            // The parent hears of presses in its children, in its own client coordinates.
            if (HWND parent = GetParent(hwnd)) {
                POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                MapWindowPoints(hwnd, parent, &p, 1);
                SendMessage(parent, WM_PARENTNOTIFY,
                            MAKEWPARAM(static_cast<int>(message), GetDlgCtrlID(hwnd)), MAKELPARAM(p.x, p.y));
            }
            break;
        case LB_ADDSTRING:
        case LB_INSERTSTRING: {
            if (!lParam)
                return LB_ERR;
            int at = message == LB_ADDSTRING || index < 0 || index > l->count() ? l->count() : index;
            if (message == LB_INSERTSTRING && index > l->count())
                return LB_ERR;
            return l->Quietly([&] {
                l->insertItem(at, TextIn(lParam));
                l->item(at)->setData(kValueRole, qulonglong{0});
                return static_cast<LRESULT>(at);
            });
        }
        case LB_DELETESTRING:
            if (!inRange)
                return LB_ERR;
            l->NoteDeleted(index);
            return l->Quietly([&] {
                delete l->takeItem(index);
                return static_cast<LRESULT>(l->count());
            });
        case LB_RESETCONTENT:
            for (int i = 0; i < l->count(); ++i)
                l->NoteDeleted(i);
            return l->Quietly([&] {
                l->clear();
                return LRESULT{0};
            });
        case LB_SETSEL:
            // wParam on or off, lParam the item (-1 every item).
            return l->Quietly([&] {
                int which = static_cast<int>(static_cast<int32_t>(lParam));
                if (which < -1 || which >= l->count() ||
                    l->selectionMode() == QAbstractItemView::SingleSelection)
                    return LB_ERR;
                // One call on the selection model: items picked one at a time
                // through the items themselves slow down as the list fills.
                const auto flag = wParam != 0 ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
                if (l->count() == 0)
                    return LRESULT{0};
                QAbstractItemModel* model = l->model();
                const QModelIndex first = model->index(which == -1 ? 0 : which, 0);
                const QModelIndex last = which == -1 ? model->index(l->count() - 1, 0) : first;
                l->selectionModel()->select(QItemSelection(first, last), flag);
                return LRESULT{0};
            });
        case LB_SETCURSEL:
            return l->Quietly([&] {
                if (l->selectionMode() != QAbstractItemView::SingleSelection)
                    return LB_ERR;
                if (!inRange) {
                    l->clearSelection();
                    l->setCurrentItem(nullptr);
                    return LB_ERR;
                }
                l->setCurrentRow(index);
                l->scrollToItem(l->item(index));
                return static_cast<LRESULT>(index);
            });
        case LB_GETSEL:
            return inRange ? (l->item(index)->isSelected() ? 1 : 0) : LB_ERR;
        case LB_GETCURSEL: {
            QList<QListWidgetItem*> sel = l->selectedItems();
            if (l->selectionMode() == QAbstractItemView::SingleSelection)
                return sel.isEmpty() ? LB_ERR : l->row(sel.first());
            int current = l->currentRow();
            return current >= 0 ? current : LB_ERR;
        }
        case LB_GETTEXT:
            return inRange ? CopyOut(l->item(index)->text(), lParam) : LB_ERR;
        case LB_GETTEXTLEN:
            return inRange ? static_cast<LRESULT>(qwin_ToCp1252(l->item(index)->text()).size()) : LB_ERR;
        case LB_GETCOUNT:
            return l->count();
        case LB_GETTOPINDEX: {
            int row = l->indexAt(QPoint(1, 1)).row();
            return row < 0 ? 0 : row;
        }
        case LB_SETTOPINDEX:
            if (!inRange && !(index == 0 && l->count() == 0))
                return LB_ERR;
            if (inRange)
                l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
            return 0;
        case LB_GETITEMRECT: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (!inRange || !r)
                return LB_ERR;
            QRect q = l->visualItemRect(l->item(index)).translated(l->ViewportOffset());
            *r = RECT{q.left(), q.top(), q.right() + 1, q.bottom() + 1};
            return 1;
        }
        case LB_GETITEMDATA:
            return inRange ? static_cast<LRESULT>(l->item(index)->data(kValueRole).toULongLong()) : LB_ERR;
        case LB_SETITEMDATA:
            if (!inRange)
                return LB_ERR;
            l->item(index)->setData(kValueRole, qulonglong(static_cast<uint32_t>(lParam)));
            return 0;
        case LB_GETCARETINDEX:
            return l->currentRow() >= 0 ? l->currentRow() : 0;
        case LB_SETITEMHEIGHT: {
            int h = static_cast<int>(LOWORD(static_cast<uintptr_t>(lParam)));
            if (h <= 0 || h > 255)
                return LB_ERR;
            l->SetItemHeight(h);
            return 0;
        }
        case LB_GETITEMHEIGHT:
            return l->ItemHeight();
        case LB_FINDSTRINGEXACT:
            return FindExact(l->count(), index, lParam, [l](int i) { return l->item(i)->text(); });
        case LB_ITEMFROMPOINT:
            return ItemFromPoint(l, lParam);
        default:
            break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// ---- combo box ----

// The drop-down list's entries: each text as the program gave it (its code
// page) with its 32-bit value. Texts become display strings only when the
// list asks for them, which it does for the rows it shows.
class ComboModel : public QAbstractListModel {
  public:
    explicit ComboModel(QObject* parent) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(texts_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const auto row = static_cast<size_t>(index.row());
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return qwin_FromCp1252(texts_[row]);
        if (role == kValueRole)
            return qulonglong{values_[row]};
        return {};
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || index.row() >= rowCount())
            return false;
        const auto row = static_cast<size_t>(index.row());
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            texts_[row] = qwin_ToCp1252(value.toString());
        else if (role == kValueRole)
            values_[row] = static_cast<uint32_t>(value.toULongLong());
        else
            return false;
        emit dataChanged(index, index, {role});
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override {
        if (parent.isValid() || row < 0 || row > rowCount() || count < 1)
            return false;
        beginInsertRows(parent, row, row + count - 1);
        texts_.insert(texts_.begin() + row, static_cast<size_t>(count), std::string());
        values_.insert(values_.begin() + row, static_cast<size_t>(count), 0u);
        endInsertRows();
        return true;
    }
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override {
        if (parent.isValid() || row < 0 || count < 1 || row + count > rowCount())
            return false;
        beginRemoveRows(parent, row, row + count - 1);
        texts_.erase(texts_.begin() + row, texts_.begin() + row + count);
        values_.erase(values_.begin() + row, values_.begin() + row + count);
        endRemoveRows();
        return true;
    }
    // Many rows at the end, announced once.
    void Append(std::vector<std::string>* texts, const std::vector<uint32_t>& values) {
        if (texts->empty())
            return;
        const size_t first = texts_.size();
        const auto copyValues = [&] {
            values_.resize(texts_.size(), 0u);
            std::copy_n(values.begin(), std::min(values.size(), texts_.size() - first),
                        values_.begin() + first);
            texts->clear();
        };
        if (first == 0) {
            // An empty list has no selection or rows to keep: a reset tells
            // the views more cheaply than an insertion, which also makes the
            // combo box choose its first row.
            beginResetModel();
            // The caller's texts become the list's; it gets the empty storage back.
            texts_.swap(*texts);
            copyValues();
            endResetModel();
            return;
        }
        beginInsertRows(QModelIndex(), static_cast<int>(first), static_cast<int>(first + texts->size()) - 1);
        texts_.insert(texts_.end(), std::make_move_iterator(texts->begin()),
                      std::make_move_iterator(texts->end()));
        copyValues();
        endInsertRows();
    }

  private:
    std::vector<std::string> texts_;
    std::vector<uint32_t> values_;
};

class ComboBox : public QComboBox {
  public:
    ComboBox(QWidget* parent, HWND hwnd) : QComboBox(parent), hwnd_(hwnd) {
        setEditable(false);
        model_ = new ComboModel(this);
        setModel(model_);
        // A drop-down list's window rectangle counts the open list's height too;
        // the closed box itself is one line high, as Windows draws it, so that
        // the box does not stand over the controls below it.
        setFixedHeight(sizeHint().height());
        QObject::connect(this, &QComboBox::currentIndexChanged, [this]() {
            if (!quiet_)
                qwin_NotifyParent(hwnd_, CBN_SELCHANGE);
        });
    }

    template <typename F>
    auto Quietly(F f) {
        ++quiet_;
        auto r = f();
        --quiet_;
        return r;
    }

    ComboModel* Model() const { return model_; }

    void showPopup() override {
        // The list takes the font the box was given while it stayed closed.
        if (listFontPending_) {
            listFontPending_ = false;
            QEvent change(QEvent::FontChange);
            QComboBox::changeEvent(&change);
        }
        listShown_ = true;
        QComboBox::showPopup();
    }

  protected:
    // QComboBox answers a font change by building its list window (the
    // popup, its view and scrollers) to give it the font. Every dialog gives
    // its drop-downs their font as it makes them, most of which are never
    // opened: until the list first opens, the box takes the font alone and
    // the list is given it as it opens.
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::FontChange && !listShown_) {
            listFontPending_ = true;
            QWidget::changeEvent(event);
            return;
        }
        QComboBox::changeEvent(event);
    }

  private:
    HWND hwnd_;
    ComboModel* model_ = nullptr;
    int quiet_ = 0;
    bool listShown_ = false;
    bool listFontPending_ = false;
};

WinWidgets MakeComboBox(const CREATESTRUCT& cs, HWND hwnd) {
    WinWidgets ww;
    ww.outer = ww.client = new ComboBox(ControlParentWidget(cs), hwnd);
    ww.native = true;
    return ww;
}

LRESULT ComboProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* c = dynamic_cast<ComboBox*>(qwin_Widget(hwnd));
    if (!c)
        return DefWindowProc(hwnd, message, wParam, lParam);
    int index = IndexArg(wParam);
    bool inRange = index >= 0 && index < c->count();
    switch (message) {
        case CB_ADDSTRING:
        case CB_INSERTSTRING: {
            if (!lParam || (message == CB_INSERTSTRING && index > c->count()))
                return CB_ERR;
            int at = message == CB_ADDSTRING || index < 0 ? c->count() : index;
            return c->Quietly([&] {
                // A new first entry must not become the selection on its own.
                int selected = c->currentIndex();
                c->insertItem(at, TextIn(lParam), qulonglong{0});
                if (selected < 0)
                    c->setCurrentIndex(-1);
                return static_cast<LRESULT>(at);
            });
        }
        case CB_DELETESTRING:
            if (!inRange)
                return CB_ERR;
            return c->Quietly([&] {
                c->removeItem(index);
                return static_cast<LRESULT>(c->count());
            });
        case CB_RESETCONTENT:
            return c->Quietly([&] {
                c->clear();
                return LRESULT{0};
            });
        case CB_GETCOUNT:
            return c->count();
        case CB_GETCURSEL:
            return c->currentIndex() >= 0 ? c->currentIndex() : CB_ERR;
        case CB_SETCURSEL:
            return c->Quietly([&] {
                c->setCurrentIndex(inRange ? index : -1);
                return inRange ? static_cast<LRESULT>(index) : CB_ERR;
            });
        case CB_GETLBTEXT:
            return inRange ? CopyOut(c->itemText(index), lParam) : CB_ERR;
        case CB_GETLBTEXTLEN:
            return inRange ? static_cast<LRESULT>(qwin_ToCp1252(c->itemText(index)).size()) : CB_ERR;
        case CB_GETITEMDATA:
            return inRange ? static_cast<LRESULT>(c->itemData(index).toULongLong()) : CB_ERR;
        case CB_SETITEMDATA:
            if (!inRange)
                return CB_ERR;
            c->setItemData(index, qulonglong(static_cast<uint32_t>(lParam)));
            return 0;
        case CB_FINDSTRINGEXACT:
            return FindExact(c->count(), index, lParam, [c](int i) { return c->itemText(i); });
        default:
            break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterListControls() {
    RegisterControlClass("ListBox", ListProc, MakeListBox);
    RegisterControlClass("ComboBox", ComboProc, MakeComboBox);
}

}  // namespace qwin

bool qwin_ComboAppend(HWND combo, std::vector<std::string>* texts, const std::vector<uint32_t>& values) {
    auto* c = dynamic_cast<qwin::ComboBox*>(qwin_Widget(combo));
    if (c == nullptr || texts == nullptr)
        return false;
    c->Quietly([&] {
        // New rows must not become the selection on their own.
        const int selected = c->currentIndex();
        c->Model()->Append(texts, values);
        if (selected < 0)
            c->setCurrentIndex(-1);
        return 0;
    });
    return true;
}
