#include "bench/WindowFixture.h"

#include "bench/BenchDatabases.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace lumora::bench {

namespace {

// An explicit instantiation may name private members; this hands out pointers to the
// window's private steps without a friend declaration in the window itself.
using FillResultsStep = void (MainWindow::*)(std::vector<SearchHit>);
using ShowRecipeStep = void (MainWindow::*)(qint32);

FillResultsStep FillResultsPointer();
ShowRecipeStep ShowRecipePointer();

template <FillResultsStep Step> struct FillResultsAccess {
    friend FillResultsStep FillResultsPointer() { return Step; }
};
template <ShowRecipeStep Step> struct ShowRecipeAccess {
    friend ShowRecipeStep ShowRecipePointer() { return Step; }
};
template struct FillResultsAccess<&MainWindow::FillResults>;
template struct ShowRecipeAccess<&MainWindow::ShowRecipe>;

std::unique_ptr<BenchWindow>& Current() {
    static std::unique_ptr<BenchWindow> window;
    return window;
}

double StatusMb(const QByteArray& key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

} // namespace

void PaintWatch::Watch(QWidget* widget) {
    widget->installEventFilter(this);
}

bool PaintWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint)
        m_painted.insert(watched);
    return false;
}

bool WaitForPaint(PaintWatch& watch, const QWidget* widget) {
    QElapsedTimer clock;
    clock.start();
    while (!watch.Painted(widget)) {
        if (clock.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

BenchWindow::BenchWindow(std::size_t formulas)
    : Formulas(formulas), Data(DatabaseFolder(formulas)) {
    Data.Connect();
    Form = std::make_unique<MainWindow>(Data);
    Watch.Watch(Form->ResultList->viewport());
    Watch.Watch(Form->HerbList->viewport());
    Watch.Watch(Form->DetailNameLabel);
    Watch.Watch(Form->SourceMemo->viewport());
    Watch.Watch(Form->EffectMemo->viewport());
    Form->show();
    WaitForPaint(Watch, Form->ResultList->viewport());
}

BenchWindow::~BenchWindow() {
    Form.reset();
}

bool DetailPainted(const BenchWindow& window) {
    const MainWindow& form = *window.Form;
    return window.Watch.Painted(form.DetailNameLabel) ||
           window.Watch.Painted(form.SourceMemo->viewport()) ||
           window.Watch.Painted(form.EffectMemo->viewport()) ||
           window.Watch.Painted(form.HerbList->viewport());
}

BenchWindow& WindowFor(std::size_t formulas) {
    std::unique_ptr<BenchWindow>& window = Current();
    if (!window || window->Formulas != formulas) {
        window.reset();
        window = std::make_unique<BenchWindow>(formulas);
    }
    return *window;
}

void CloseWindow() {
    Current().reset();
}

void CallFillResults(MainWindow& form, std::vector<SearchHit> hits) {
    (form.*FillResultsPointer())(std::move(hits));
}

void CallShowRecipe(MainWindow& form, qint32 id) {
    (form.*ShowRecipePointer())(id);
}

void WithSpread(benchmark::internal::Benchmark* b) {
    b->ComputeStatistics(
        "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
    b->ComputeStatistics(
        "max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

double ResidentMb() {
    return StatusMb("VmRSS:");
}

double PeakResidentMb() {
    return StatusMb("VmHWM:");
}

} // namespace lumora::bench
