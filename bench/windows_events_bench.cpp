// The event path: input injected as Qt events into a drawing window goes
// through the application event filter, the message queue, the central getter
// and the drawing-window procedure; the reference is Qt delivering the same
// events to a plain widget in the same run: a top-level one (the strict
// reference: Qt's delivery to a widget nested in a main window and an MDI
// child costs more by itself), and one where a drawing window sits (the
// widget of an MDI child, to whose frame Qt propagates the moves the plain
// widget ignores).
//
// What it shows:
//   EventsThroughGetter   100,000 events (mouse moves, key presses with their
//                         characters, key releases) injected and taken by the getter
//   EventsToPlainWidget   the same events delivered by Qt to a plain top-level widget
//   EventsToPlainMdiChild the same events delivered by Qt to a plain MDI child's widget
//   EventsGetterVsQt      all three in turn in one loop (the order rotating); the ratios
//                         (target: within 2x); first, every event must reach each side
//                         (a record from the getter, a delivery to each plain widget)
//   IdleGetter            one getter call in idle mode on an empty queue (target: under 10 us)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/drawing_window.h"
#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/winprocs.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winapp.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"

namespace {

constexpr int kEvents = 100000;

// A drawing window with a record, in the program's frame; made once.
struct World {
    World() {
        plain = std::make_unique<QWidget>();
        plain->resize(400, 300);
        plain->setMouseTracking(true);
        plain->show();
        plainFrame = std::make_unique<QMainWindow>();
        auto* area = new QMdiArea;
        plainFrame->setCentralWidget(area);
        plainChild = new QWidget;
        plainChild->setMouseTracking(true);
        area->addSubWindow(plainChild)->resize(400, 300);
        plainFrame->resize(800, 600);
        plainFrame->show();
        Idle();
    }
    // Takes everything pending.
    void Idle() {
        for (;;) {
            globals->EventReady = 0;
            win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, WIN_IDLE);
            if (globals->EventReady)
                break;
        }
    }
    bench::DrawingWindow window{400, 300};
    std::unique_ptr<QWidget> plain;
    std::unique_ptr<QMainWindow> plainFrame;
    QWidget* plainChild = nullptr;
};

std::unique_ptr<World> gWorld;

World& TheWorld() {
    if (!gWorld)
        gWorld = std::make_unique<World>();
    return *gWorld;
}

// Event i of the mix: moves, then a key press and its release every tenth
// event. origin is the target's position on the screen.
void Inject(QWidget* target, QPointF origin, int i) {
    if (i % 10 == 8) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(target, &press);
    } else if (i % 10 == 9) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(target, &release);
    } else {
        QPointF p(10 + i % 300, 10 + (i / 300) % 200);
        QMouseEvent move(QEvent::MouseMove, p, origin + p, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
    }
}

// Each event injected, then taken by the tool's loop through the getter;
// `records`, when given, counts the records the getter handed out.
[[gnu::noinline]] void RunThroughGetter(long* records = nullptr) {
    World& w = TheWorld();
    QWidget* surface = qwin_Widget(w.window.drawing);
    QPointF origin = surface->mapToGlobal(QPointF(0, 0));
    int16_t x, y, buttons, window;
    uint8_t key;
    for (int i = 0; i < kEvents; ++i) {
        Inject(surface, origin, i);
        while (qwin_QueueLength() > 0) {
            win_GetNextEvent(&x, &y, &key, &buttons, &window, WIN_WAIT);
            if (records != nullptr)
                ++*records;
        }
    }
}

void RunToWidget(QWidget* target) {
    QPointF origin = target->mapToGlobal(QPointF(0, 0));
    for (int i = 0; i < kEvents; ++i)
        Inject(target, origin, i);
}

[[gnu::noinline]] void RunToPlainWidget() {
    RunToWidget(TheWorld().plain.get());
}

[[gnu::noinline]] void RunToPlainMdiChild() {
    RunToWidget(TheWorld().plainChild);
}

void EventsThroughGetter(benchmark::State& state) {
    TheWorld();
    for (auto _ : state)
        RunThroughGetter();
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(EventsThroughGetter)->Unit(benchmark::kMillisecond);

void EventsToPlainWidget(benchmark::State& state) {
    TheWorld();
    for (auto _ : state)
        RunToPlainWidget();
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(EventsToPlainWidget)->Unit(benchmark::kMillisecond);

void EventsToPlainMdiChild(benchmark::State& state) {
    TheWorld();
    for (auto _ : state)
        RunToPlainMdiChild();
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(EventsToPlainMdiChild)->Unit(benchmark::kMillisecond);

// Counts the moves, key presses and key releases a widget receives.
class Received : public QObject {
  public:
    long events = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        const QEvent::Type t = e->type();
        events += t == QEvent::MouseMove || t == QEvent::KeyPress || t == QEvent::KeyRelease ? 1 : 0;
        return false;
    }
};

// What each side does with the 100,000 events: ours hands each to the
// drawing window as records through the getter (a key press gives its
// character's record too); Qt delivers each to the plain widget. Before
// timing, the getter must hand out a record for every event and each plain
// widget must receive every event.
bool EveryEventArrives(benchmark::State& state) {
    World& w = TheWorld();
    long records = 0;
    RunThroughGetter(&records);
    Received top, child;
    w.plain->installEventFilter(&top);
    w.plainChild->installEventFilter(&child);
    RunToPlainWidget();
    RunToPlainMdiChild();
    w.plain->removeEventFilter(&top);
    w.plainChild->removeEventFilter(&child);
    state.counters["records"] = static_cast<double>(records);
    return bench::Agree(state, records >= kEvents && top.events == kEvents && child.events == kEvents,
                        "of " + std::to_string(kEvents) + " events the getter handed out " +
                            std::to_string(records) + " records, the widgets received " +
                            std::to_string(top.events) + " and " + std::to_string(child.events));
}

void EventsGetterVsQt(benchmark::State& state) {
    TheWorld();
    if (!EveryEventArrives(state))
        return;
    double ours = 0, top = 0, child = 0;
    // The three in turn, the order rotating from one iteration to the next.
    int first = 0;
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            switch ((first + k) % 3) {
                case 0:
                    ours += bench::TimeOf([] { RunThroughGetter(); });
                    break;
                case 1:
                    top += bench::TimeOf(RunToPlainWidget);
                    break;
                default:
                    child += bench::TimeOf(RunToPlainMdiChild);
                    break;
            }
        }
        first = (first + 1) % 3;
    }
    double n = double(state.iterations()) * kEvents;
    state.counters["ours_us"] = ours * 1e6 / n;
    state.counters["top_us"] = top * 1e6 / n;
    state.counters["mdi_us"] = child * 1e6 / n;
    state.counters["ratio_top"] = ours / top;
    state.counters["ratio_mdi"] = ours / child;
}
BENCHMARK(EventsGetterVsQt)->Unit(benchmark::kMillisecond)->Iterations(5);

void IdleGetter(benchmark::State& state) {
    World& w = TheWorld();
    w.Idle();
    int16_t x, y, buttons, window;
    uint8_t key;
    for (auto _ : state)
        win_GetNextEvent(&x, &y, &key, &buttons, &window, WIN_IDLE);
}
BENCHMARK(IdleGetter)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The world's widgets go before the application.
    return bench::RunWithQt<QApplication>(argc, argv, {}, [] { gWorld.reset(); });
}
