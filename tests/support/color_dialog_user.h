// The system colour dialog's user in tests: once a QColorDialog shows, acts
// on it (sets a colour, accepts or rejects) while the program's own loop runs.
#pragma once

#include <QApplication>
#include <QColorDialog>
#include <QTimer>
#include <functional>

namespace torvex::test {

inline void UseColorDialog(std::function<void(QColorDialog*)> act) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<QColorDialog*>(w);
            if (d && d->isVisible()) {
                poll->stop();
                poll->deleteLater();
                act(d);
                return;
            }
        }
    });
    poll->start(1);
}

}  // namespace torvex::test
