// The line list ("LineListBox"): a list box of plain text lines for windows
// that show a stream of records, such as a live log. The lines are held in a
// ring buffer behind a model view, so appending a line and dropping the
// oldest one cost the same however many lines the list holds; a QListWidget
// pays for every removal at the front with the whole list.
//
// It takes the list-box messages a log window needs (add, delete, reset,
// count, text, top index, single selection) and sends LBN_SELCHANGE and
// LBN_DBLCLK for what the user does. Lines are added at the end only. A
// request to bring a line to the top is applied once the program returns to
// its event loop, so a burst of lines scrolls the view once, not per line.
#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QListView>
#include <QMetaObject>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <cstring>
#include <vector>

#include "platform/win/win_internal.h"
#include "platform/win/wincontrols.h"
#include "platform/win/wincontrols_internal.h"
#include "platform/win/winmessages.h"
#include "platform/win/wintext.h"

namespace qwin {
namespace {

// A growable ring of lines: constant time at both ends.
class LineRing {
  public:
    int Size() const { return static_cast<int>(size_); }
    const QString& At(int i) const { return slots_[Slot(static_cast<std::size_t>(i))]; }
    void PushBack(QString line) {
        if (size_ == slots_.size())
            Grow();
        slots_[Slot(size_)] = std::move(line);
        ++size_;
    }
    // Removes line i; the lines after it move up by one.
    void Erase(int i) {
        const auto at = static_cast<std::size_t>(i);
        if (at == 0) {
            slots_[head_] = QString();
            head_ = (head_ + 1) % slots_.size();
        } else {
            for (std::size_t k = at; k + 1 < size_; ++k)
                slots_[Slot(k)] = std::move(slots_[Slot(k + 1)]);
            slots_[Slot(size_ - 1)] = QString();
        }
        --size_;
    }
    void Clear() {
        slots_.clear();
        head_ = size_ = 0;
    }

  private:
    std::size_t Slot(std::size_t i) const { return (head_ + i) % slots_.size(); }
    void Grow() {
        std::vector<QString> bigger(std::max<std::size_t>(64, slots_.size() * 2));
        for (std::size_t k = 0; k < size_; ++k)
            bigger[k] = std::move(slots_[Slot(k)]);
        slots_ = std::move(bigger);
        head_ = 0;
    }

    std::vector<QString> slots_;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

class LineModel : public QAbstractListModel {
  public:
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : lines_.Size(); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= lines_.Size())
            return {};
        return lines_.At(index.row());
    }

    int Count() const { return lines_.Size(); }
    const QString& Line(int i) const { return lines_.At(i); }
    int Add(QString line) {
        const int row = lines_.Size();
        beginInsertRows({}, row, row);
        lines_.PushBack(std::move(line));
        endInsertRows();
        return row;
    }
    void Remove(int row) {
        beginRemoveRows({}, row, row);
        lines_.Erase(row);
        endRemoveRows();
    }
    void Reset() {
        beginResetModel();
        lines_.Clear();
        endResetModel();
    }

  private:
    LineRing lines_;
};

class LineListBox : public QListView {
  public:
    LineListBox(QWidget* parent, HWND hwnd, uint32_t style) : QListView(parent), hwnd_(hwnd), style_(style) {
        setModel(&model_);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setUniformItemSizes(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        QObject::connect(selectionModel(), &QItemSelectionModel::selectionChanged, [this]() {
            if (!quiet_ && (style_ & LBS_NOTIFY))
                qwin_NotifyParent(hwnd_, LBN_SELCHANGE);
        });
        QObject::connect(this, &QListView::doubleClicked, [this]() {
            if (style_ & LBS_NOTIFY)
                qwin_NotifyParent(hwnd_, LBN_DBLCLK);
        });
    }

    LineModel& Lines() { return model_; }

    template <typename F>
    auto Quietly(F f) {
        ++quiet_;
        auto r = f();
        --quiet_;
        return r;
    }

    int Selected() const {
        const QModelIndexList rows = selectionModel()->selectedIndexes();
        return rows.isEmpty() ? -1 : rows.first().row();
    }
    void Select(int row) {
        Quietly([&] {
            if (row < 0) {
                selectionModel()->clearSelection();
                return 0;
            }
            selectionModel()->setCurrentIndex(model_.index(row, 0), QItemSelectionModel::ClearAndSelect);
            return 0;
        });
    }

    // Before line `row` goes: when it is the current line, no line is
    // current afterwards. Left alone, the view would make the next line
    // current and select it (a line the user never chose), and the next
    // removal would then clear that selection, laying out every line of the
    // list again for the repaint; a stream trimming the oldest line paid that
    // once per record. The line is going, so its repaint is not needed.
    void DropCurrent(int row) {
        if (currentIndex().row() != row)
            return;
        const QSignalBlocker quiet(selectionModel());
        selectionModel()->clearCurrentIndex();
    }

    // The first visible line, or the one a pending request will bring up.
    int TopIndex() const {
        if (pendingTop_ >= 0)
            return pendingTop_;
        const int row = indexAt(QPoint(1, 1)).row();
        return row < 0 ? 0 : row;
    }
    void RequestTop(int row) {
        const bool posted = pendingTop_ >= 0;
        pendingTop_ = row;
        if (!posted)
            QMetaObject::invokeMethod(
                this, [this] { ApplyTop(); }, Qt::QueuedConnection);
    }
    void ApplyTop() {
        const int row = pendingTop_;
        pendingTop_ = -1;
        if (row >= 0 && row < model_.Count())
            scrollTo(model_.index(row, 0), QAbstractItemView::PositionAtTop);
    }

  protected:
    void mousePressEvent(QMouseEvent* ev) override {
        if (ev->button() == Qt::LeftButton)
            QListView::mousePressEvent(ev);
    }

  private:
    LineModel model_;
    HWND hwnd_;
    uint32_t style_;
    int quiet_ = 0;
    int pendingTop_ = -1;
};

WinWidgets MakeLineList(const CREATESTRUCT& cs, HWND hwnd) {
    WinWidgets ww;
    ww.outer = ww.client = new LineListBox(ControlParentWidget(cs), hwnd, cs.style);
    ww.native = true;
    return ww;
}

LRESULT LineListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* l = dynamic_cast<LineListBox*>(qwin_Widget(hwnd));
    if (!l)
        return DefWindowProc(hwnd, message, wParam, lParam);
    LineModel& lines = l->Lines();
    const int index = static_cast<int>(static_cast<int32_t>(wParam));
    const bool inRange = index >= 0 && index < lines.Count();
    switch (message) {
        case LB_ADDSTRING:
        case LB_INSERTSTRING:
            if (!lParam || (message == LB_INSERTSTRING && index != -1 && index != lines.Count()))
                return LB_ERR;
            return l->Quietly([&] {
                return static_cast<LRESULT>(
                    lines.Add(qwin_FromCp1252(reinterpret_cast<const char*>(lParam))));
            });
        case LB_DELETESTRING:
            if (!inRange)
                return LB_ERR;
            return l->Quietly([&] {
                // A removed line takes its selection with it: the view does
                // not pass it on to the line that moves into its place.
                const bool selected = l->Selected() == index;
                l->DropCurrent(index);
                lines.Remove(index);
                if (selected)
                    l->Select(-1);
                return static_cast<LRESULT>(lines.Count());
            });
        case LB_RESETCONTENT:
            return l->Quietly([&] {
                lines.Reset();
                return LRESULT{0};
            });
        case LB_GETCOUNT:
            return lines.Count();
        case LB_GETTEXT: {
            auto* out = reinterpret_cast<char*>(lParam);
            if (!inRange || !out)
                return LB_ERR;
            const std::string bytes = qwin_ToCp1252(lines.Line(index));
            std::memcpy(out, bytes.c_str(), bytes.size() + 1);
            return static_cast<LRESULT>(bytes.size());
        }
        case LB_GETTEXTLEN:
            return inRange ? static_cast<LRESULT>(qwin_ToCp1252(lines.Line(index)).size()) : LB_ERR;
        case LB_SETCURSEL:
            l->Select(inRange ? index : -1);
            return inRange ? static_cast<LRESULT>(index) : LB_ERR;
        case LB_GETCURSEL: {
            const int row = l->Selected();
            return row >= 0 ? row : LB_ERR;
        }
        case LB_GETTOPINDEX:
            return l->TopIndex();
        case LB_SETTOPINDEX:
            if (!inRange)
                return (index == 0 && lines.Count() == 0) ? 0 : LB_ERR;
            l->RequestTop(index);
            return 0;
        default:
            break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterLineListControl() {
    RegisterControlClass("LineListBox", LineListProc, MakeLineList);
}

}  // namespace qwin
