// A long random walk of user actions through the real main window on the bundled
// database: typing (keys and input-method commits), Enter, Esc, Ctrl+F, Tab, scope and
// history buttons, clicks and keys in the result list, favourites, random, reset, copy,
// export, the donation dialog, and pauses that let the debounced search run. After every
// action the window's cheap invariants are checked; resident memory must level off.
//
// LUMORA_WALK_SEED replays a walk, LUMORA_WALK_STEPS sets its length (10,000 by default),
// LUMORA_WALK_LOG names a file that receives every action as it happens.
#include "ControlLookup.h"
#include "RecordingSideEffects.h"
#include "WalkLog.h"
#include "data/FormulaStore.h"
#include "data/TextRules.h"
#include "ui/donate/DonateDialog.h"
#include "ui/donate/DonateLink.h"
#include "ui/main/MainWindow.h"
#include "ui/platform/UnhandledFailure.h"
#include "ui/theme/CardPanel.h"
#include "ui/theme/FlatButton.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

using namespace lumora;
using namespace lumora::test;

namespace {

const QString NoFormula = QStringLiteral("请选择左侧方剂");
const QString NotFavourite = QStringLiteral("☆ 收藏");
const QString Favourite = QStringLiteral("★ 已收藏");
const QString RandomCaption = QStringLiteral("已随机选取一方：");

quint64 EnvNumber(const char* name, quint64 fallback) {
    bool ok = false;
    const quint64 value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

qint64 ResidentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

double Megabytes(qint64 bytes) {
    return double(bytes) / (1024.0 * 1024.0);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool UnderAddressSanitizer = true;
#else
constexpr bool UnderAddressSanitizer = false;
#endif
#else
constexpr bool UnderAddressSanitizer = false;
#endif

// Text as the log shows it: readable, one line, every odd character visible.
QString Shown(const QString& text) {
    QString shown;
    for (const char32_t code : text.toUcs4()) {
        if (code < 0x20 || code == 0x7F || (code >= 0x200B && code <= 0x202E) || code == 0xFEFF ||
            (code >= 0xD800 && code <= 0xDFFF) || code > 0xFFFF)
            shown += QStringLiteral("\\u{%1}").arg(uint(code), 0, 16);
        else
            shown += QChar(char16_t(code));
    }
    return u'"' + shown + u'"';
}

QRandomGenerator SeededGenerator(quint64 seed) {
    const quint32 halves[2] = {quint32(seed), quint32(seed >> 32)};
    return QRandomGenerator(halves, 2);
}

// Reads a column of the database copy before the walk, for text worth typing.
QStringList ReadColumn(sqlite3* db, const char* sql) {
    QStringList values;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return values;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        if (text != nullptr && *text != 0)
            values << QString::fromUtf8(text);
    }
    sqlite3_finalize(statement);
    return values;
}

// Records of a CSV text: line ends outside quoted fields.
int CsvRecords(const QByteArray& bytes) {
    int records = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '"')
            quoted = !quoted;
        else if (!quoted && bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++records;
    }
    return records;
}

// Odd things a user may type or paste: SQL and LIKE metacharacters, quotes, blanks of
// several kinds, marks that change direction or combine, characters outside the BMP.
const QStringList& OddTexts() {
    static const QStringList texts = {
        QStringLiteral(" "),      QStringLiteral("  "),     QStringLiteral("\u3000"),
        QStringLiteral("%"),      QStringLiteral("_"),      QStringLiteral("'"),
        QStringLiteral("\""),     QStringLiteral("\\"),     QStringLiteral("*"),
        QStringLiteral("?"),      QStringLiteral("["),      QStringLiteral("]"),
        QStringLiteral("--"),     QStringLiteral(";"),      QStringLiteral("/*"),
        QStringLiteral("|"),      QStringLiteral("，"),     QStringLiteral("、"),
        QStringLiteral("·"),      QStringLiteral("「"),     QStringLiteral("\u200F"),
        QStringLiteral("\u202E"), QStringLiteral("\u0301"), QStringLiteral("😀"),
        QStringLiteral("𠀀"),     QStringLiteral("\uFEFF"), QStringLiteral("\u00A0"),
        QStringLiteral("é"),      QStringLiteral("Ω"),      QStringLiteral("' or 1=1 --"),
        QStringLiteral("%_%"),    QStringLiteral(":kw"),    QStringLiteral("?1"),
    };
    return texts;
}

// What an input method may commit besides that: control characters, a line break, a
// lone surrogate, a NUL.
const QStringList& OddCommits() {
    static const QStringList texts = {
        QStringLiteral("\t"),   QStringLiteral("\n"),           QString(QChar(0)),
        QString(QChar(0xD83D)), QStringLiteral("\u0001\u007F"), QString(300, QChar(u'桂')),
    };
    return texts;
}

// One run of the walk over the window; Problem() holds the first broken invariant.
class Walker {
public:
    Walker(MainWindow& form, FormulaStore& store, RecordingSideEffects& effects, test::WalkLog& log,
           const QString& exportDir, QStringList words, QStringList initials)
        : m_form(form), m_store(store), m_effects(effects), m_log(log),
          m_rng(SeededGenerator(log.Seed())), m_exportDir(exportDir), m_words(std::move(words)),
          m_initials(std::move(initials)) {}

    // Runs one random action and checks the window afterwards; false once a check failed.
    bool Step();
    const QString& Problem() const { return m_problem; }

private:
    struct Action {
        int Weight;
        void (Walker::*Run)();
    };
    // What an action lets the window show or do; everything else is a fault.
    struct Expectation {
        std::function<bool(const RecordingSideEffects::Box&)> Box;
        std::optional<bool> TimerActive;
        int ClipboardWrites = 0;
    };

    int Pick(int bound) { return int(m_rng.bounded(bound)); }
    bool Chance(int percent) { return Pick(100) < percent; }
    QString RandomWord();
    QString RandomText();

    QWidget* Focused();
    static QWidget* UnhurriedForLists(QWidget* target);
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString& text = QString());
    void TypeKeys(const QString& text);
    void Click(QWidget* widget, const QString& name,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier, QPoint pos = QPoint());
    void FirePendingSearch();
    void Settle();
    void Fail(const QString& problem) {
        if (m_problem.isEmpty())
            m_problem = problem;
    }
    void Check();
    void CheckDetail();
    void CheckHistory();
    void CheckExport();

    void TypeText();
    void TypeWithInputMethod();
    void Backspace();
    void Enter();
    void Escape();
    void CtrlF();
    void Tab();
    void Pause();
    void Scope();
    void History();
    void SearchButton();
    void ResultClick();
    void ResultDoubleClick();
    void ResultKeys();
    void Hover();
    void Scroll();
    void FavouriteToggle();
    void RandomPick();
    void Reset();
    void Copy();
    void Export();
    void Donate();
    void WebLink();
    void Paint();

    MainWindow& m_form;
    // The window's own store: the checks read what the window would read.
    FormulaStore& m_store;
    RecordingSideEffects& m_effects;
    test::WalkLog& m_log;
    QRandomGenerator m_rng;
    QString m_exportDir;
    QStringList m_words;
    QStringList m_initials;
    QString m_problem;
    Expectation m_expect;
    QString m_exportPath; // the file a successful export must have written
    int m_exports = 0;
    bool m_donateShown = false;
    bool m_zoomShown = false;
};

QString Walker::RandomWord() {
    if (m_words.isEmpty())
        return QStringLiteral("桂枝");
    const QString& word = m_words[Pick(int(m_words.size()))];
    const int start = Pick(int(word.size()));
    return word.mid(start, 1 + Pick(qMin(4, int(word.size()) - start)));
}

QString Walker::RandomText() {
    const int kind = Pick(100);
    if (kind < 40)
        return RandomWord();
    if (kind < 60 && !m_initials.isEmpty()) {
        const QString& initials = m_initials[Pick(int(m_initials.size()))];
        const QString prefix = initials.left(1 + Pick(int(initials.size())));
        return Chance(30) ? prefix.toLower() : prefix;
    }
    if (kind < 72) {
        static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefgz0129");
        QString text;
        for (int i = 0, n = 1 + Pick(3); i < n; ++i)
            text += letters[Pick(int(letters.size()))];
        return text;
    }
    const QString odd = OddTexts()[Pick(int(OddTexts().size()))];
    return kind < 90 ? odd : RandomWord() + odd;
}

QWidget* Walker::Focused() {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || focus->window() != &m_form) {
        // The user clicks back into the window before typing on.
        m_form.activateWindow();
        Child<QLineEdit>(m_form, u"SearchEdit")->setFocus(Qt::MouseFocusReason);
        focus = QApplication::focusWidget();
    }
    return focus != nullptr ? focus : &m_form;
}

QWidget* Walker::UnhurriedForLists(QWidget* target) {
    if (qobject_cast<QAbstractItemView*>(target) != nullptr)
        QTest::qSleep(2);
    return target;
}

void Walker::Key(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QTest::sendKeyEvent(QTest::Click, UnhurriedForLists(Focused()), key, text, modifiers);
}

// One key press per character; a surrogate pair travels as one key, as a keyboard sends it.
void Walker::TypeKeys(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString unit(text[i]);
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            unit += text[++i];
        const char16_t c = unit[0].unicode();
        Qt::Key key = Qt::Key_unknown;
        if (c >= u'a' && c <= u'z')
            key = Qt::Key(Qt::Key_A + (c - u'a'));
        else if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u' ')
            key = Qt::Key(c);
        Key(key, Qt::NoModifier, unit);
    }
}

void Walker::Click(QWidget* widget, const QString& name, Qt::KeyboardModifiers modifiers,
                   QPoint pos) {
    if (!widget->isVisible() || !widget->isEnabled()) {
        // A click on a disabled or hidden control reaches nothing.
        m_log.Note(name + QStringLiteral(" cannot be clicked"));
        return;
    }
    QTest::mouseClick(widget, Qt::LeftButton, modifiers, pos);
}

// The user pauses: a pending debounced search runs now, as its timer would have fired.
void Walker::FirePendingSearch() {
    if (Child<QTimer>(m_form, u"SearchTimer")->isActive()) {
        QMetaObject::invokeMethod(Child<QTimer>(m_form, u"SearchTimer"), "timeout",
                                  Qt::DirectConnection);
        m_log.Note(QStringLiteral("debounced search ran"));
    }
}

// Lets the window process what the action posted (painting, deferred deletes). While a
// debounced search is pending, timers are left out: whether 320 ms passed during a slow
// action must not decide what the walk does next, or a seed would not replay exactly.
void Walker::Settle() {
    if (Child<QTimer>(m_form, u"SearchTimer")->isActive())
        QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
    else
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- Actions ----

void Walker::TypeText() {
    const QString text = RandomText();
    m_log.Add(QStringLiteral("type ") + Shown(text));
    TypeKeys(text);
    m_expect.TimerActive = std::nullopt; // a key may land in a list instead of the box
}

// Chinese is typed through an input method: a few pinyin letters being composed, then
// the chosen characters committed at once.
void Walker::TypeWithInputMethod() {
    QString commit = Chance(85) ? RandomWord() : OddCommits()[Pick(int(OddCommits().size()))];
    m_log.Add(QStringLiteral("input method commits ") + Shown(commit));
    QWidget* target = UnhurriedForLists(Focused());
    QString preedit;
    for (int i = 0, n = Pick(4); i < n; ++i) {
        preedit += QChar(u'a' + Pick(26));
        QInputMethodEvent composing(preedit, {});
        QApplication::sendEvent(target, &composing);
    }
    QInputMethodEvent committed;
    committed.setCommitString(commit);
    QApplication::sendEvent(target, &committed);
}

void Walker::Backspace() {
    const int n = 1 + Pick(3);
    m_log.Add(QStringLiteral("backspace x%1").arg(n));
    for (int i = 0; i < n; ++i)
        Key(Qt::Key_Backspace);
}

void Walker::Enter() {
    static const Qt::KeyboardModifiers modifiers[] = {
        Qt::NoModifier,    Qt::NoModifier,      Qt::NoModifier, Qt::NoModifier,
        Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier};
    const Qt::Key key = Chance(80) ? Qt::Key_Return : Qt::Key_Enter;
    const Qt::KeyboardModifiers held = modifiers[Pick(7)];
    QWidget* target = Focused();
    m_log.Add(
        QStringLiteral("Enter (modifiers %1) in %2").arg(int(held)).arg(target->objectName()));
    const bool inBox = target == Child<QLineEdit>(m_form, u"SearchEdit");
    Key(key, held | (key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier),
        QStringLiteral("\r"));
    if (inBox)
        m_expect.TimerActive = false;
}

void Walker::Escape() {
    m_log.Add(QStringLiteral("Esc in ") + Focused()->objectName());
    Key(Qt::Key_Escape, Chance(80) ? Qt::NoModifier : Qt::ShiftModifier);
    m_expect.TimerActive = true;
}

void Walker::CtrlF() {
    if (Chance(40)) {
        // Start from somewhere else in the window, as a user reading a memo would.
        QWidget* places[] = {Child<QPlainTextEdit>(m_form, u"EffectMemo"),
                             Child<QPlainTextEdit>(m_form, u"IngredientsMemo"),
                             Child<ListBox>(m_form, u"ResultList"),
                             Child<ListBox>(m_form, u"HerbList")};
        places[Pick(4)]->setFocus(Qt::MouseFocusReason);
    }
    const bool withShift = Chance(15);
    m_log.Add(QStringLiteral("Ctrl%1+F in %2")
                  .arg(withShift ? QStringLiteral("+Shift") : QString())
                  .arg(Focused()->objectName()));
    Key(Qt::Key_F, Qt::ControlModifier | (withShift ? Qt::ShiftModifier : Qt::NoModifier));
    if (!withShift && QApplication::focusWidget() != Child<QLineEdit>(m_form, u"SearchEdit"))
        Fail(QStringLiteral("Ctrl+F did not move the focus to the search box"));
}

void Walker::Tab() {
    m_log.Add(QStringLiteral("Tab from ") + Focused()->objectName());
    Key(Qt::Key_Tab, Chance(30) ? Qt::ShiftModifier : Qt::NoModifier);
}

void Walker::Pause() {
    m_log.Add(QStringLiteral("pause"));
    if (Chance(2) && Child<QTimer>(m_form, u"SearchTimer")->isActive()) {
        // Now and then the real timer, through the event loop.
        if (!QTest::qWaitFor([this] { return !Child<QTimer>(m_form, u"SearchTimer")->isActive(); },
                             5000))
            Fail(QStringLiteral("the debounce timer never fired"));
        m_log.Note(QStringLiteral("waited for the timer"));
    } else {
        FirePendingSearch();
    }
    m_expect.TimerActive = false;
}

void Walker::Scope() {
    const int index = Pick(6);
    m_log.Add(QStringLiteral("scope %1").arg(index));
    Click(ScopeButtons(m_form)[std::size_t(index)], QStringLiteral("scope"));
}

void Walker::History() {
    std::vector<FlatButton*> visible;
    for (FlatButton* button : HistoryButtons(m_form)) {
        if (!button->isHidden())
            visible.push_back(button);
    }
    if (visible.empty()) {
        m_log.Add(QStringLiteral("history: none to click"));
        return;
    }
    FlatButton* button = visible[std::size_t(Pick(int(visible.size())))];
    m_log.Add(QStringLiteral("history ") + Shown(button->Caption()));
    Click(button, QStringLiteral("history"));
    m_expect.TimerActive = false;
}

void Walker::SearchButton() {
    m_log.Add(QStringLiteral("search button"));
    Click(Child<FlatButton>(m_form, u"SearchButton"), QStringLiteral("search button"));
    m_expect.TimerActive = false;
}

void Walker::ResultClick() {
    ListBox* list = Child<ListBox>(m_form, u"ResultList");
    const int count = list->Count();
    const Qt::KeyboardModifiers held = Chance(5) ? Qt::ControlModifier : Qt::NoModifier;
    if (count == 0) {
        m_log.Add(QStringLiteral("click the empty result list"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, held);
        return;
    }
    const int index = Pick(count);
    list->scrollTo(list->model()->index(index, 0));
    const QRect rect = list->ItemRect(index);
    const QPoint pos(rect.left() + Pick(qMax(1, rect.width())),
                     rect.top() + Pick(qMax(1, rect.height())));
    m_log.Add(QStringLiteral("click result %1 of %2 (modifiers %3)")
                  .arg(index)
                  .arg(count)
                  .arg(int(held)));
    if (!list->viewport()->rect().contains(pos)) {
        m_log.Note(QStringLiteral("not in view"));
        return;
    }
    QTest::mouseClick(list->viewport(), Qt::LeftButton, held, pos);
}

void Walker::ResultDoubleClick() {
    ListBox* list = Child<ListBox>(m_form, u"ResultList");
    if (list->Count() == 0) {
        m_log.Add(QStringLiteral("double click: no results"));
        return;
    }
    const int index = Pick(list->Count());
    list->scrollTo(list->model()->index(index, 0));
    const QPoint pos = list->ItemRect(index).center();
    m_log.Add(QStringLiteral("double click result %1").arg(index));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, pos);
}

void Walker::ResultKeys() {
    static const Qt::Key keys[] = {Qt::Key_Down,     Qt::Key_Down,   Qt::Key_Up,
                                   Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Home,
                                   Qt::Key_End,      Qt::Key_Space,  Qt::Key_Backspace};
    const Qt::Key key = keys[Pick(9)];
    QWidget* list = Chance(50) ? static_cast<QWidget*>(Child<ListBox>(m_form, u"ResultList"))
                               : Child<ListBox>(m_form, u"HerbList");
    list->setFocus(Qt::TabFocusReason);
    m_log.Add(QStringLiteral("key %1 in %2").arg(int(key), 0, 16).arg(list->objectName()));
    Key(key);
}

void Walker::Hover() {
    QWidget* viewport = Child<ListBox>(m_form, u"ResultList")->viewport();
    const QPoint pos(Pick(viewport->width() + 20) - 10, Pick(viewport->height() + 20) - 10);
    m_log.Add(QStringLiteral("mouse over the result list at %1,%2").arg(pos.x()).arg(pos.y()));
    QMouseEvent move(QEvent::MouseMove, pos, viewport->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

void Walker::Scroll() {
    QScrollBar* bars[] = {Child<QScrollArea>(m_form, u"DetailScroll")->verticalScrollBar(),
                          Child<ListBox>(m_form, u"ResultList")->verticalScrollBar(),
                          Child<ListBox>(m_form, u"HerbList")->verticalScrollBar()};
    QScrollBar* bar = bars[Pick(3)];
    const int value = bar->minimum() + Pick(bar->maximum() - bar->minimum() + 1);
    m_log.Add(QStringLiteral("scroll %1 to %2").arg(bar->parentWidget()->objectName()).arg(value));
    bar->setValue(value);
}

void Walker::FavouriteToggle() {
    m_log.Add(QStringLiteral("favourite toggle on %1").arg(m_form.CurrentId()));
    Click(Child<FlatButton>(m_form, u"FavoriteButton"), QStringLiteral("favourite"));
    m_log.Note(Child<FlatButton>(m_form, u"FavoriteButton")->Caption());
}

void Walker::RandomPick() {
    m_log.Add(QStringLiteral("random"));
    Click(Child<FlatButton>(m_form, u"RandomButton"), QStringLiteral("random"));
    m_log.Note(QStringLiteral("formula %1").arg(m_form.CurrentId()));
    m_expect.TimerActive = false;
}

void Walker::Reset() {
    m_log.Add(QStringLiteral("reset"));
    Click(Child<FlatButton>(m_form, u"ClearButton"), QStringLiteral("reset"));
    m_expect.TimerActive = false;
}

void Walker::Copy() {
    m_log.Add(QStringLiteral("copy formula %1").arg(m_form.CurrentId()));
    const bool enabled = Child<FlatButton>(m_form, u"CopyButton")->isEnabled();
    Click(Child<FlatButton>(m_form, u"CopyButton"), QStringLiteral("copy"));
    m_expect.ClipboardWrites = enabled ? 1 : 0;
    if (enabled && m_effects.ClipboardWrites.size() == 1) {
        const QString first = m_effects.ClipboardWrites[0].section(QStringLiteral("\r\n"), 0, 0);
        if (first != Child<QLabel>(m_form, u"DetailNameLabel")->text())
            Fail(QStringLiteral("the copied text starts with %1, the pane shows %2")
                     .arg(Shown(first), Shown(Child<QLabel>(m_form, u"DetailNameLabel")->text())));
    }
}

void Walker::Export() {
    const int kind = Pick(100);
    const bool empty = m_form.Results().empty();
    if (kind < 75) {
        // A few names over and over, so that exports also replace existing files.
        m_effects.SaveAnswer =
            QDir(m_exportDir).filePath(QStringLiteral("杏林拾珍_%1.csv").arg(m_exports++ % 3));
    } else if (kind < 88) {
        m_effects.SaveAnswer.clear(); // cancelled
    } else {
        m_effects.SaveAnswer = QDir(m_exportDir).filePath(QStringLiteral("missing/walk.csv"));
    }
    m_log.Add(QStringLiteral("export %1 hits to %2")
                  .arg(m_form.Results().size())
                  .arg(m_effects.SaveAnswer.isEmpty()
                           ? QStringLiteral("(cancel)")
                           : Shown(QDir(m_exportDir).relativeFilePath(m_effects.SaveAnswer))));
    const QString hits = QString::number(m_form.Results().size());
    if (empty) {
        m_expect.Box = [](const RecordingSideEffects::Box& box) {
            return box.Kind == RecordingSideEffects::Box::Information &&
                   box.Text == QStringLiteral("当前没有可导出的结果。");
        };
    } else if (kind < 75) {
        m_exportPath = m_effects.SaveAnswer;
        m_expect.Box = [hits](const RecordingSideEffects::Box& box) {
            return box.Kind == RecordingSideEffects::Box::Information &&
                   box.Text == QStringLiteral("已导出 %1 条记录。").arg(hits);
        };
    } else if (kind >= 88) {
        m_expect.Box = [](const RecordingSideEffects::Box& box) {
            return box.Kind == RecordingSideEffects::Box::Error &&
                   box.Caption == ApplicationTitle();
        };
    }
    Click(Child<FlatButton>(m_form, u"ExportButton"), QStringLiteral("export"));
    if (!empty && kind < 75)
        CheckExport();
    m_exportPath.clear();
}

void Walker::CheckExport() {
    bool reported = false;
    for (const RecordingSideEffects::Box& box : m_effects.Boxes)
        reported = reported || box.Kind == RecordingSideEffects::Box::Information;
    if (!reported)
        return; // the missing message is reported with the boxes
    QFile file(m_exportPath);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(QStringLiteral("the export reported success but wrote no file"));
        return;
    }
    const QByteArray bytes = file.readAll();
    const QByteArray head =
        QByteArrayLiteral("\xEF\xBB\xBF") +
        QStringLiteral("ID,方剂名称,出处,功效,药物组成,炮制,用法,注意,用药条数\r\n").toUtf8();
    const int records = CsvRecords(bytes);
    if (!bytes.startsWith(head) || !bytes.endsWith("\r\n") ||
        records != int(m_form.Results().size()) + 1)
        Fail(QStringLiteral("the export file holds %1 records in %2 bytes for %3 hits")
                 .arg(records)
                 .arg(bytes.size())
                 .arg(m_form.Results().size()));
    m_log.Note(QStringLiteral("%1 bytes").arg(bytes.size()));
}

void Walker::Donate() {
    // The user reaches for the link after a pause; the dialog's own event loop must not
    // decide whether a debounced search runs behind it.
    FirePendingSearch();
    auto* link = Child<CardPanel>(m_form, u"StatusBar")->findChild<DonateLink*>();
    if (link == nullptr) {
        Fail(QStringLiteral("the donate link is missing"));
        return;
    }
    const int zoom = Pick(3);      // 0: no zoom, 1: Alipay, 2: WeChat
    const int closeWith = Pick(4); // Esc, Enter, the close button, the title bar's close box
    const int moves = Pick(4);
    QList<QPoint> points;
    for (int i = 0; i < moves; ++i)
        points << QPoint(Pick(720), Pick(596));
    m_log.Add(QStringLiteral("donate dialog: zoom %1, %2 moves, close with %3")
                  .arg(zoom)
                  .arg(moves)
                  .arg(closeWith));

    // The handlers below run inside the dialogs' own event loops; what they share with
    // this function lives in members, so that a handler that runs late finds it alive.
    m_donateShown = false;
    QTimer::singleShot(0, &m_form, [this, points, zoom, closeWith] {
        auto* dialog = qobject_cast<DonateDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        m_donateShown = true;
        for (const QPoint& point : points) {
            QMouseEvent move(QEvent::MouseMove, point, dialog->mapToGlobal(point), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(dialog, &move);
        }
        const QList<QrPicture*> images = dialog->findChildren<QrPicture*>();
        if (zoom > 0 && images.size() >= zoom) {
            m_zoomShown = false;
            QTimer::singleShot(0, dialog, [this, dialog] {
                QWidget* window = QApplication::activeModalWidget();
                if (window == nullptr || window == dialog)
                    return;
                m_zoomShown = true;
                // A click anywhere closes it.
                QTest::mouseClick(window->findChild<QrPicture*>(), Qt::LeftButton);
                if (window->isVisible()) {
                    Fail(QStringLiteral("a click did not close the enlarged QR code"));
                    window->close();
                }
            });
            QTest::mouseClick(images[zoom - 1], Qt::LeftButton);
            if (!m_zoomShown)
                Fail(QStringLiteral("a click on a QR code showed no enlarged window"));
        }
        switch (closeWith) {
        case 0:
            QTest::keyClick(dialog, Qt::Key_Escape);
            break;
        case 1:
            QTest::keyClick(dialog, Qt::Key_Return);
            break;
        case 2:
            if (auto* button = dialog->findChild<DonateButton*>())
                QTest::mouseClick(button, Qt::LeftButton);
            break;
        default:
            dialog->close();
            break;
        }
        if (dialog->isVisible()) {
            Fail(QStringLiteral("the donation dialog stayed open"));
            dialog->close();
        }
    });
    QWidget* focusBefore = QApplication::focusWidget();
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, 3));
    if (!m_donateShown)
        Fail(QStringLiteral("the donate link showed no dialog"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A window manager gives the activation back to the owner of a closed dialog; the
    // offscreen platform has none, so the walk does it.
    m_form.activateWindow();
    if (!QTest::qWaitForWindowActive(&m_form))
        Fail(QStringLiteral("the main window did not become active again"));
    // and the focus goes back to the control that had it, also when the activation came
    // late (how late depends on the machine, and must not change the walk).
    if (focusBefore != nullptr && QApplication::focusWidget() != focusBefore)
        focusBefore->setFocus(Qt::ActiveWindowFocusReason);
    m_log.Note(QStringLiteral("focus in ") + Focused()->objectName());
    if (!m_form.findChildren<DonateDialog*>().isEmpty())
        Fail(QStringLiteral("the closed donation dialog was not freed"));
    m_expect.TimerActive = false;
}

void Walker::WebLink() {
    m_log.Add(QStringLiteral("web link"));
    QTest::mouseClick(Child<QLabel>(m_form, u"LinkLabel"), Qt::LeftButton);
    if (m_effects.OpenedUrls.size() != 1 || m_effects.OpenedUrls[0] != QUrl(AuthorPageUrl()))
        Fail(QStringLiteral("the web link opened %1 pages").arg(m_effects.OpenedUrls.size()));
}

// Everything visible drawn at once: the owner-drawn items, the cards, the buttons.
void Walker::Paint() {
    m_log.Add(QStringLiteral("paint the window"));
    const QImage image = m_form.grab().toImage();
    if (image.isNull())
        Fail(QStringLiteral("the window could not be drawn"));
}

// ---- Checks ----

void Walker::CheckDetail() {
    const qint32 id = m_form.CurrentId();
    const bool shown = id > 0;
    if (Child<FlatButton>(m_form, u"CopyButton")->isEnabled() != shown ||
        Child<FlatButton>(m_form, u"FavoriteButton")->isEnabled() != shown)
        Fail(QStringLiteral("copy and favourite buttons disagree with formula %1").arg(id));
    if (!shown) {
        if (id != 0 || Child<QLabel>(m_form, u"DetailNameLabel")->text() != NoFormula ||
            Child<ListBox>(m_form, u"HerbList")->Count() != 0 ||
            !Child<CardPanel>(m_form, u"CautionCard")->isHidden() ||
            Child<QLabel>(m_form, u"HerbTitleLabel")->text() != QStringLiteral("用药明细") ||
            Child<FlatButton>(m_form, u"FavoriteButton")->Caption() != NotFavourite)
            Fail(QStringLiteral("the empty detail pane is not empty"));
        return;
    }
    const std::optional<Formula> recipe = m_store.Recipe(id);
    if (!recipe || recipe->Name != Child<QLabel>(m_form, u"DetailNameLabel")->text())
        Fail(QStringLiteral("the pane shows %1 for formula %2")
                 .arg(Shown(Child<QLabel>(m_form, u"DetailNameLabel")->text()))
                 .arg(id));
    const int herbs = int(m_store.Herbs(id).size());
    if (Child<ListBox>(m_form, u"HerbList")->Count() != herbs ||
        Child<QLabel>(m_form, u"HerbTitleLabel")->text() !=
            QStringLiteral("用药明细（%1 味）").arg(herbs))
        Fail(QStringLiteral("formula %1 has %2 herb rows, the pane lists %3 under %4")
                 .arg(id)
                 .arg(herbs)
                 .arg(Child<ListBox>(m_form, u"HerbList")->Count())
                 .arg(Child<QLabel>(m_form, u"HerbTitleLabel")->text()));
    const QString caption = m_store.IsFavorite(id) ? Favourite : NotFavourite;
    if (Child<FlatButton>(m_form, u"FavoriteButton")->Caption() != caption)
        Fail(QStringLiteral("the favourite button reads %1 for formula %2, the table says %3")
                 .arg(Child<FlatButton>(m_form, u"FavoriteButton")->Caption())
                 .arg(id)
                 .arg(caption));
}

void Walker::CheckHistory() {
    int visible = 0;
    bool gap = false;
    for (FlatButton* button : HistoryButtons(m_form)) {
        if (button->isHidden()) {
            gap = true;
        } else {
            if (gap)
                Fail(QStringLiteral("a hidden history button stands before a shown one"));
            ++visible;
        }
    }
    if (Child<QLabel>(m_form, u"HistoryEmptyLabel")->isHidden() == (visible == 0))
        Fail(QStringLiteral("the empty-history label disagrees with %1 buttons").arg(visible));
    const QStringList keywords = m_store.RecentKeywords(6);
    if (keywords.size() != visible) {
        Fail(QStringLiteral("%1 history buttons for %2 rows").arg(visible).arg(keywords.size()));
        return;
    }
    qsizetype row = 0;
    for (FlatButton* button : HistoryButtons(m_form)) {
        if (row == keywords.size())
            break;
        if (button->Caption() != keywords.at(row))
            Fail(QStringLiteral("history button %1 reads %2, the table %3")
                     .arg(button->objectName(), Shown(button->Caption()), Shown(keywords.at(row))));
        ++row;
    }
}

void Walker::Check() {
    for (const RecordingSideEffects::Box& box : m_effects.Boxes) {
        if (!m_expect.Box || !m_expect.Box(box))
            Fail(QStringLiteral("unexpected box %1: %2").arg(box.Caption, Shown(box.Text)));
    }
    if (m_expect.Box && m_effects.Boxes.size() != 1)
        Fail(QStringLiteral("%1 boxes where one was due").arg(m_effects.Boxes.size()));
    if (m_effects.WaitDepth != 0)
        Fail(QStringLiteral("the wait cursor is left at depth %1").arg(m_effects.WaitDepth));
    if (m_effects.ClipboardWrites.size() != m_expect.ClipboardWrites)
        Fail(QStringLiteral("%1 clipboard writes").arg(m_effects.ClipboardWrites.size()));
    if (m_expect.TimerActive &&
        Child<QTimer>(m_form, u"SearchTimer")->isActive() != *m_expect.TimerActive)
        Fail(QStringLiteral("the debounce timer is %1")
                 .arg(Child<QTimer>(m_form, u"SearchTimer")->isActive()
                          ? QStringLiteral("running")
                          : QStringLiteral("stopped")));

    const std::vector<SearchHit>& results = m_form.Results();
    const int count = int(results.size());
    if (count > 200 || Child<ListBox>(m_form, u"ResultList")->Count() != count)
        Fail(QStringLiteral("%1 hits, %2 list items")
                 .arg(count)
                 .arg(Child<ListBox>(m_form, u"ResultList")->Count()));
    else if (count > 0) {
        const int probe = int(m_log.Count() % std::size_t(count));
        if (Child<ListBox>(m_form, u"ResultList")->Items().value(probe) !=
            results[std::size_t(probe)].Name)
            Fail(QStringLiteral("list item %1 is not the name of its hit").arg(probe));
    }

    int selected = 0;
    for (std::size_t i = 0; i < ScopeButtons(m_form).size(); ++i) {
        if (ScopeButtons(m_form)[i]->Selected()) {
            ++selected;
            if (int(i) != int(m_form.CurrentScope()))
                Fail(QStringLiteral("scope button %1 is selected in scope %2")
                         .arg(i)
                         .arg(int(m_form.CurrentScope())));
        }
    }
    if (selected != 1)
        Fail(QStringLiteral("%1 scope buttons are selected").arg(selected));

    // The caption counts the hits; after a random pick it names the pane's formula. (Read
    // by hand: a keyword may hold a lone surrogate, which no regular expression accepts.)
    static const QRegularExpression all(QStringLiteral("^共 (\\d+) 条方剂（显示前 (\\d+) 条）$"));
    const QString caption = Child<QLabel>(m_form, u"ResultLabel")->text();
    const bool random = caption.startsWith(RandomCaption);
    const QRegularExpressionMatch allMatch = all.match(caption);
    const QString foundHead = QStringLiteral("找到 ");
    const qsizetype foundEnd = caption.indexOf(QStringLiteral(" 条匹配结果：「"));
    const bool foundMatch = caption.startsWith(foundHead) && foundEnd > 0 &&
                            caption.endsWith(QStringLiteral("」")) &&
                            caption.mid(3, foundEnd - 3) == QString::number(count);
    if (!random && !(allMatch.hasMatch() && allMatch.captured(2).toInt() == count) && !foundMatch)
        Fail(
            QStringLiteral("the caption %1 does not count %2 hits").arg(Shown(caption)).arg(count));

    // The pane follows the selected hit, unless a random pick put its own formula there.
    const int index = Child<ListBox>(m_form, u"ResultList")->ItemIndex();
    if (!random && index >= count)
        Fail(QStringLiteral("item %1 of %2 is selected").arg(index).arg(count));
    else if (!random && index >= 0 && m_form.CurrentId() != results[std::size_t(index)].Id)
        Fail(QStringLiteral("the pane shows formula %1, the selected hit is %2")
                 .arg(m_form.CurrentId())
                 .arg(results[std::size_t(index)].Id));
    else if (!random && count == 0 && m_form.CurrentId() != 0)
        Fail(QStringLiteral("formula %1 shown without hits").arg(m_form.CurrentId()));
    CheckDetail();

    const QString text = Child<QLineEdit>(m_form, u"SearchEdit")->text();
    if (text.isEmpty() && Child<QLabel>(m_form, u"SearchHint")->isHidden())
        Fail(QStringLiteral("the hint is hidden over an empty box"));
    if (!TrimText(text).isEmpty() && !Child<QLabel>(m_form, u"SearchHint")->isHidden())
        Fail(QStringLiteral("the hint covers the text %1").arg(Shown(text)));
    CheckHistory();
}

bool Walker::Step() {
    static const Action actions[] = {
        {22, &Walker::TypeText},
        {6, &Walker::TypeWithInputMethod},
        {5, &Walker::Backspace},
        {6, &Walker::Enter},
        {4, &Walker::Escape},
        {3, &Walker::CtrlF},
        {1, &Walker::Tab},
        {12, &Walker::Pause},
        {6, &Walker::Scope},
        {5, &Walker::History},
        {3, &Walker::SearchButton},
        {8, &Walker::ResultClick},
        {2, &Walker::ResultDoubleClick},
        {4, &Walker::ResultKeys},
        {3, &Walker::Hover},
        {2, &Walker::Scroll},
        {5, &Walker::FavouriteToggle},
        {4, &Walker::RandomPick},
        {3, &Walker::Reset},
        {4, &Walker::Copy},
        {3, &Walker::Export},
        {1, &Walker::Donate},
        {1, &Walker::WebLink},
        {1, &Walker::Paint},
    };
    static const int total = [] {
        int sum = 0;
        for (const Action& action : actions)
            sum += action.Weight;
        return sum;
    }();

    m_expect = Expectation();
    int roll = Pick(total);
    for (const Action& action : actions) {
        if (roll < action.Weight) {
            (this->*action.Run)();
            break;
        }
        roll -= action.Weight;
    }
    Settle();
    Check();
    // The fake keeps what it recorded; only this action's share was of interest.
    m_effects.Boxes.clear();
    m_effects.ClipboardWrites.clear();
    m_effects.SaveRequests.clear();
    m_effects.OpenedUrls.clear();
    return m_problem.isEmpty();
}

} // namespace

class RandomWalkTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void walkThroughTheWindow();

private:
    QTemporaryDir m_dir;
    QStringList m_words;
    QStringList m_initials;
};

void RandomWalkTest::initTestCase() {
    const QString bundled = QStringLiteral(LUMORA_WALK_DATABASE);
    if (!QFile::exists(bundled))
        QSKIP("the bundled tcm.sqlite has not been built");
    QVERIFY(m_dir.isValid());
    // The walk writes favourites and history: it works on a copy.
    const QString copy = QDir(m_dir.path()).filePath(QStringLiteral("tcm.sqlite"));
    QVERIFY(QFile::copy(bundled, copy));
    QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("exports")));

    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open_v2(copy.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
             SQLITE_OK);
    m_words = ReadColumn(db, "select name from recipe order by id");
    m_words += ReadColumn(db, "select herb from recipe_detail order by id");
    m_words += ReadColumn(db, "select effect from recipe order by id");
    m_words += ReadColumn(db, "select source from recipe order by id");
    m_initials = ReadColumn(db, "select initials from recipe order by id");
    sqlite3_close(db);
    QVERIFY(!m_words.isEmpty());
}

void RandomWalkTest::walkThroughTheWindow() {
    const quint64 seed =
        EnvNumber("LUMORA_WALK_SEED",
                  quint64(QDateTime::currentMSecsSinceEpoch()) ^ (quint64(::getpid()) << 40));
    const int steps = int(EnvNumber("LUMORA_WALK_STEPS", 10000));
    qInfo("random walk: seed %llu, %d actions (replay with LUMORA_WALK_SEED=%llu)",
          static_cast<unsigned long long>(seed), steps, static_cast<unsigned long long>(seed));
    if (qEnvironmentVariableIsSet("ASAN_OPTIONS"))
        qInfo("ASAN_OPTIONS=%s", qPrintable(qEnvironmentVariable("ASAN_OPTIONS")));
    test::WalkLog log(seed);
    log.PrintOnDeath();

    // The random pick draws from SQLite's generator: seeded too, so that a seed replays.
    sqlite3_test_control(SQLITE_TESTCTRL_PRNG_SEED, int(seed & 0x7FFFFFFF) | 1, nullptr);
    // A list jumps to the item whose name starts with the text typed within this interval
    // (in whole milliseconds). With 0 and a pause of 2 ms before each key a list receives
    // (UnhurriedForLists), each key is a search of its own, whatever the machine's speed.
    QGuiApplication::styleHints()->setKeyboardInputInterval(0);

    RecordingSideEffects effects;
    FormulaStore data(m_dir.path());
    data.Connect();
    {
        MainWindow form(data);
        form.resize(1264, 792);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));

        Walker walker(form, data, effects, log,
                      QDir(m_dir.path()).filePath(QStringLiteral("exports")), m_words, m_initials);
        // Caches, fonts and the allocator's pools fill during the first actions; memory
        // is measured from there on, at the warm-up, half-way through the rest and at the end.
        const int warmUp = qMin(steps / 5, 1000);
        const int halfWay = warmUp + (steps - warmUp) / 2;
        qint64 afterWarmUp = ResidentBytes();
        qint64 atHalfWay = afterWarmUp;
        // Samples at every tenth of the walk after the warm-up show whether memory levels off.
        const int every = qMax(1, (steps - warmUp) / 10);
        QStringList samples;
        QElapsedTimer clock;
        clock.start();
        for (int step = 0; step < steps; ++step) {
            if (step == warmUp)
                afterWarmUp = ResidentBytes();
            if (step == halfWay)
                atHalfWay = ResidentBytes();
            if (step >= warmUp && (step - warmUp) % every == 0)
                samples << QString::number(Megabytes(ResidentBytes()), 'f', 1);
            if (!walker.Step()) {
                const std::string dump = log.Dump();
                std::fputs(dump.c_str(), stderr);
                QFAIL(qPrintable(walker.Problem()));
            }
        }
        const qint64 atEnd = ResidentBytes();
        qInfo("random walk: %d actions in %.1f s; resident memory %.1f MB after %d actions, "
              "%.1f MB at the end; digest %016llx",
              steps, double(clock.elapsed()) / 1000.0, Megabytes(afterWarmUp), warmUp,
              Megabytes(atEnd), static_cast<unsigned long long>(log.Digest()));
        qInfo("random walk: resident memory in MB along the walk: %s",
              qPrintable(samples.join(u' ')));

        // Memory that grows with every action grows in the second half of the walk as much
        // as in the first; what a freed and reused heap wanders by levels off. The bounds
        // hold for every 4,500 actions of that second half (a walk of 10,000).
        //
        // Under AddressSanitizer freed blocks wait in a quarantine before they are reused;
        // with the default 256 MB, resident memory would climb for most of the walk on its
        // own. The test's environment keeps the quarantine at 16 MB (ASAN_OPTIONS
        // quarantine_size_mb), which fills during the warm-up. What still grows there is
        // the sanitizer's own record of every distinct allocation stack, which keeps finding
        // new ones as the walk reaches new paths and levels off slowly: 12 to 15 MB in the
        // second half of 10,000 actions on this machine, against under 2 MB without it.
        if (steps - halfWay >= 500) {
            const double perHalf = double(steps - halfWay) / 4500.0;
            const qint64 allowed =
                qint64(double(UnderAddressSanitizer ? 32 : 12) * 1024 * 1024 * qMax(1.0, perHalf));
            const qint64 grown = atEnd - atHalfWay;
            if (grown > allowed) {
                const std::string dump = log.Dump();
                std::fputs(dump.c_str(), stderr);
                QFAIL(qPrintable(
                    QStringLiteral("resident memory still grew by %1 MB in the last %2 actions")
                        .arg(Megabytes(grown), 0, 'f', 1)
                        .arg(steps - halfWay)));
            }
        }
    }
}

QTEST_MAIN(RandomWalkTest)
#include "tst_RandomWalk.moc"
