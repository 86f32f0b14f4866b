#include "bench/WindowFixture.h"

#include "bench/BenchDatabases.h"
#include "data/TextRules.h"
#include "ui/main/DetailPane.h"
#include "ui/main/HitList.h"
#include "ui/theme/FlatButton.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace lumora::bench {

namespace {

// An explicit instantiation may name private members; this hands out the window's private
// parts without a friend declaration in the window itself.
using HitListPart = HitList* MainWindow::*;
using DetailPanePart = DetailPane* MainWindow::*;

HitListPart HitListPointer();
DetailPanePart DetailPanePointer();

template <HitListPart Part> struct HitListAccess {
    friend HitListPart HitListPointer() { return Part; }
};
template <DetailPanePart Part> struct DetailPaneAccess {
    friend DetailPanePart DetailPanePointer() { return Part; }
};
template struct HitListAccess<&MainWindow::m_hitList>;
template struct DetailPaneAccess<&MainWindow::m_detail>;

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
    Watch.Watch(Control<ListBox>(*Form, "ResultList").viewport());
    Watch.Watch(Control<ListBox>(*Form, "HerbList").viewport());
    Watch.Watch(&Control<QLabel>(*Form, "DetailNameLabel"));
    Watch.Watch(Control<QPlainTextEdit>(*Form, "SourceMemo").viewport());
    Watch.Watch(Control<QPlainTextEdit>(*Form, "EffectMemo").viewport());
    Form->show();
    WaitForPaint(Watch, Control<ListBox>(*Form, "ResultList").viewport());
}

BenchWindow::~BenchWindow() {
    Form.reset();
}

bool DetailPainted(const BenchWindow& window) {
    const MainWindow& form = *window.Form;
    return window.Watch.Painted(&Control<QLabel>(form, "DetailNameLabel")) ||
           window.Watch.Painted(Control<QPlainTextEdit>(form, "SourceMemo").viewport()) ||
           window.Watch.Painted(Control<QPlainTextEdit>(form, "EffectMemo").viewport()) ||
           window.Watch.Painted(Control<ListBox>(form, "HerbList").viewport());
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

void FireTimer(QTimer& timer) {
    QMetaObject::invokeMethod(&timer, "timeout");
}

void ChooseScope(MainWindow& form, SearchScope scope) {
    static const char* const buttons[] = {"NavAllButton",    "NavNameButton",
                                          "NavHerbButton",   "NavEffectButton",
                                          "NavSourceButton", "NavFavoriteButton"};
    Control<FlatButton>(form, buttons[std::size_t(scope)]).click();
}

void CallFillResults(MainWindow& form, std::vector<SearchHit> hits) {
    (form.*HitListPointer())
        ->ShowSearchHits(TrimText(Control<QLineEdit>(form, "SearchEdit").text()), std::move(hits));
}

void CallShowRecipe(MainWindow& form, qint32 id) {
    (form.*DetailPanePointer())->Show(id);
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
