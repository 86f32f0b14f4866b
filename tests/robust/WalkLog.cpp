#include "WalkLog.h"

#include <QByteArray>
#include <QtGlobal>
#include <csignal>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMORA_WALK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define LUMORA_WALK_ASAN 1
#endif
#ifdef LUMORA_WALK_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace lumora::test {

namespace {

const WalkLog* DyingLog = nullptr;

// Best effort while dying: the log is not touched by anyone else once the walk stopped.
void WriteDump() {
    if (DyingLog == nullptr)
        return;
    const std::string text = DyingLog->Dump();
    const ssize_t ignored = ::write(2, text.data(), text.size());
    (void)ignored;
    DyingLog = nullptr;
}

struct sigaction PreviousHandlers[32];
constexpr int DeadlySignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

void OnDeadlySignal(int signal) {
    WriteDump();
    // Hand over to whoever handled the signal before (the test library's own report).
    sigaction(signal, &PreviousHandlers[signal], nullptr);
    std::raise(signal);
}

} // namespace

WalkLog::WalkLog(quint64 seed) : m_seed(seed) {
    const QByteArray path = qgetenv("LUMORA_WALK_LOG");
    if (!path.isEmpty())
        m_file = std::fopen(path.constData(), "w");
    if (m_file != nullptr)
        std::fprintf(m_file, "seed %llu\n", static_cast<unsigned long long>(m_seed));
}

WalkLog::~WalkLog() {
    if (DyingLog == this)
        DyingLog = nullptr;
    if (m_file != nullptr)
        std::fclose(m_file);
}

void WalkLog::Mix(const std::string& text) {
    for (const unsigned char c : text) {
        m_digest ^= c;
        m_digest *= 1099511628211ull;
    }
}

void WalkLog::Add(const QString& action) {
    ++m_count;
    std::string line = '#' + std::to_string(m_count) + ' ' + action.toStdString();
    Mix(line);
    if (m_file != nullptr) {
        std::fprintf(m_file, "%s\n", line.c_str());
        std::fflush(m_file);
    }
    m_last.push_back(std::move(line));
    if (m_last.size() > Kept)
        m_last.pop_front();
}

void WalkLog::Note(const QString& outcome) {
    if (m_last.empty())
        return;
    const std::string text = " -> " + outcome.toStdString();
    Mix(text);
    if (m_file != nullptr) {
        std::fprintf(m_file, "   %s\n", text.c_str());
        std::fflush(m_file);
    }
    m_last.back() += text;
}

std::string WalkLog::Dump() const {
    std::string text = "---- random walk: seed " + std::to_string(m_seed) + ", " +
                       std::to_string(m_count) +
                       " actions; replay with LUMORA_WALK_SEED=" + std::to_string(m_seed) +
                       " LUMORA_WALK_STEPS=" + std::to_string(m_count) + "; the last " +
                       std::to_string(m_last.size()) + ":\n";
    for (const std::string& line : m_last)
        text += line + '\n';
    text += "---- end of the walk's log\n";
    return text;
}

void WalkLog::PrintOnDeath() {
    DyingLog = this;
    for (const int signal : DeadlySignals) {
        struct sigaction action = {};
        action.sa_handler = OnDeadlySignal;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, &PreviousHandlers[signal]);
    }
#ifdef LUMORA_WALK_ASAN
    // A sanitizer report ends the process without a signal; it calls this instead.
    __sanitizer_set_death_callback(WriteDump);
#endif
}

} // namespace lumora::test
