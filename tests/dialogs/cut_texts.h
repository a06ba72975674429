// The texts of an open dialog that its controls cut: a radio button's or
// check box's text, a one-line label, a drop-down's choice or a list's row
// wider than the room the control gives it, in the control's own font.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>
#include <string>
#include <vector>

namespace torvex::test {

// Each cut text with the width it needs and the room it has.
inline std::vector<std::string> CutTexts(QWidget* top) {
    std::vector<std::string> cut;
    const auto note = [&cut](const QString& text, int needed, int room) {
        if (needed > room)
            cut.push_back(text.toStdString() + " (" + std::to_string(needed) + " in " + std::to_string(room) +
                          ")");
    };
    for (QAbstractButton* b : top->findChildren<QAbstractButton*>())
        if ((qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b)) && !b->text().isEmpty())
            note(b->text(), b->sizeHint().width(), b->width());
    for (QLabel* l : top->findChildren<QLabel*>())
        if (!l->wordWrap() && !l->text().isEmpty() && !l->text().contains('\n'))
            note(l->text(), l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width());
    for (QComboBox* box : top->findChildren<QComboBox*>()) {
        QStyleOptionComboBox option;
        option.initFrom(box);
        const int room = box->style()
                             ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box)
                             .width();
        for (int i = 0; i < box->count(); ++i)
            note(box->itemText(i), box->fontMetrics().horizontalAdvance(box->itemText(i)), room);
    }
    for (QListWidget* list : top->findChildren<QListWidget*>())
        for (int i = 0; i < list->count(); ++i)
            note(list->item(i)->text(), list->fontMetrics().horizontalAdvance(list->item(i)->text()),
                 list->viewport()->width());
    return cut;
}

}  // namespace torvex::test
