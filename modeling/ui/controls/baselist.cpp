// The list-like control base (see baselist.h).
#include "modeling/ui/controls/baselist.h"

#include <algorithm>
#include <new>

#include "modeling/ui/dialog/dialog.h"

kelBaseListControl::kelBaseListControl(kelDialog* dialog, int16_t kind, int32_t id, uint32_t flags)
    : kelControl(dialog, kind, id, flags) {}

kelBaseListControl::~kelBaseListControl() = default;

bool kelBaseListControl::AddString(const char*) {
    return false;
}
bool kelBaseListControl::InsertString(int32_t, const char*) {
    return false;
}
bool kelBaseListControl::SelectString(const char*) {
    return false;
}
bool kelBaseListControl::SetCurSel(int32_t) {
    return false;
}
bool kelBaseListControl::GetSelText(char*, int16_t) {
    return false;
}
bool kelBaseListControl::GetCurSel(int32_t*, char*, int16_t) {
    return false;
}
bool kelBaseListControl::DeleteString(int32_t) {
    return false;
}
bool kelBaseListControl::ResetContent() {
    return false;
}
bool kelBaseListControl::SetNativeData(int32_t, uint32_t) {
    return false;
}

bool kelBaseListControl::InsertItem(int32_t index, const char* text, intptr_t data) {
    if (!InsertString(index, text))
        return false;
    if (!KeepsItemData())
        return true;
    // An index of -1, or one at or past the end, appends.
    const auto count = static_cast<int32_t>(data_.size());
    const int32_t at = index < 0 || index > count ? count : index;
    try {
        data_.insert(data_.begin() + at, data);
    } catch (const std::bad_alloc&) {
        // Without its value the item would shift every later value by one.
        DeleteString(at);
        return false;
    }
    SetNativeData(at, static_cast<uint32_t>(data));
    return true;
}

bool kelBaseListControl::AppendStrings(std::vector<std::string>* texts, const std::vector<uint32_t>& values) {
    for (size_t i = 0; i < texts->size(); ++i) {
        if (!InsertString(-1, (*texts)[i].c_str()))
            return false;
        if (i < values.size())
            SetNativeData(GetDataCount() + static_cast<int32_t>(i), values[i]);
    }
    texts->clear();
    return true;
}

bool kelBaseListControl::AppendItems(std::vector<std::string>* texts, const std::vector<intptr_t>& data) {
    if (texts == nullptr)
        return false;
    const size_t n = texts->size();
    std::vector<uint32_t> values;
    try {
        if (KeepsItemData()) {
            data_.reserve(data_.size() + n);
            values.resize(n, 0u);
            for (size_t i = 0; i < n && i < data.size(); ++i)
                values[i] = static_cast<uint32_t>(data[i]);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!AppendStrings(texts, values))
        return false;
    if (KeepsItemData()) {
        const size_t given = std::min(n, data.size());
        data_.insert(data_.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(given));
        data_.resize(data_.size() + (n - given), 0);
    }
    return true;
}

bool kelBaseListControl::DeleteItem(int32_t index) {
    if (!DeleteString(index))
        return false;
    if (KeepsItemData() && index >= 0 && index < static_cast<int32_t>(data_.size()))
        data_.erase(data_.begin() + index);
    return true;
}

bool kelBaseListControl::GetItemData(int32_t index, intptr_t* data) const {
    if (!KeepsItemData() || index < 0 || index >= static_cast<int32_t>(data_.size()))
        return false;
    if (data)
        *data = data_[static_cast<std::size_t>(index)];
    return true;
}

bool kelBaseListControl::SetItemData(int32_t index, intptr_t data) {
    if (!KeepsItemData() || index < 0 || index >= static_cast<int32_t>(data_.size()))
        return false;
    data_[static_cast<std::size_t>(index)] = data;
    SetNativeData(index, static_cast<uint32_t>(data));
    return true;
}

bool kelBaseListControl::FindItemByData(intptr_t data, int32_t* index, int32_t after) const {
    if (index)
        *index = -1;
    intptr_t value = 0;
    for (int32_t i = after + 1; GetItemData(i, &value); ++i) {
        if (value == data) {
            if (index)
                *index = i;
            return true;
        }
    }
    return false;
}

bool kelBaseListControl::SelectByData(intptr_t data, int32_t* index) {
    int32_t found = -1;
    bool ok = FindItemByData(data, &found, -1);
    if (index)
        *index = found;
    bool selected = SetCurSel(found);
    return ok && selected;
}

bool kelBaseListControl::GetSelData(intptr_t* data, int32_t* index) {
    int32_t selected = -1;
    if (!GetCurSel(&selected, nullptr, 0))
        return false;
    if (index)
        *index = selected;
    return GetItemData(selected, data);
}

int32_t* kelBaseListControl::BindIndex(int32_t* variable) {
    int32_t* previous = boundIndex_;
    boundIndex_ = variable;
    return previous;
}

intptr_t* kelBaseListControl::BindData(intptr_t* variable) {
    intptr_t* previous = boundData_;
    boundData_ = variable;
    return previous;
}

void kelBaseListControl::HandleEvent(kelDialog*, kelEvent* event) {
    if (!event)
        return;
    if (event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        bool selected = false;
        if (KeepsItemData() && boundData_) {
            int32_t scratch = -1;
            selected = SelectByData(*boundData_, boundIndex_ ? boundIndex_ : &scratch);
        }
        if (!selected && boundIndex_ && !SetCurSel(*boundIndex_))
            SetCurSel(0);
        return;
    }
    if (event->code != KEL_LIST_SELCHANGE || event->group != KEL_GROUP_LIST)
        return;
    auto* change = static_cast<kelEventBaseList*>(event);
    if (!change->selValid)
        return;
    if (boundIndex_)
        *boundIndex_ = change->selIndex;
    intptr_t data = 0;
    if (boundData_ && GetItemData(change->selIndex, &data))
        *boundData_ = data;
}
