#pragma once

#include "data/FormulaStore.h"
#include "ui/main/ListBox.h"
#include "ui/main/MainWindow.h"

#include <QObject>
#include <QSet>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstddef>
#include <memory>

namespace lumora::bench {

// Counts the paint events of the widgets it watches.
class PaintWatch : public QObject {
public:
    void Watch(QWidget* widget);
    void Reset() { m_painted.clear(); }
    bool Painted(const QWidget* widget) const { return m_painted.contains(widget); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSet<const QObject*> m_painted;
};

// Runs the event loop until the widget has been painted (the window paints every dirty
// widget in one pass, so the rest of the window is painted too). False after 10 s.
bool WaitForPaint(PaintWatch& watch, const QWidget* widget);

// The real main window on a synthetic database, shown, with its first search painted.
// One window at a time.
struct BenchWindow {
    explicit BenchWindow(std::size_t formulas);
    ~BenchWindow();
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;

    std::size_t Formulas;
    FormulaStore Data;
    std::unique_ptr<MainWindow> Form;
    PaintWatch Watch;
};

// Whether a widget at the top of the detail pane was painted since the watch's reset.
bool DetailPainted(const BenchWindow& window);

// The window of that size, kept between benchmarks; a window of another size replaces it.
BenchWindow& WindowFor(std::size_t formulas);
void CloseWindow();

// A control of the window by the object name the stored layout gives it.
template <class T> T& Control(const MainWindow& form, const char* name) {
    return *form.findChild<T*>(QString::fromLatin1(name));
}
// What the debounce timer runs when its time is up, at once.
void FireTimer(QTimer& timer);
// The scope's button clicked.
void ChooseScope(MainWindow& form, SearchScope scope);

// The window's private steps (the result list's and the detail pane's), reached without
// changing the window for the benchmark.
void CallFillResults(MainWindow& form, std::vector<SearchHit> hits);
void CallShowRecipe(MainWindow& form, qint32 id);

// Adds the fastest and the slowest repetition to the aggregates, as the spread.
void WithSpread(benchmark::internal::Benchmark* b);

// Resident and peak resident memory of this process in MB (from /proc/self/status).
double ResidentMb();
double PeakResidentMb();

} // namespace lumora::bench
