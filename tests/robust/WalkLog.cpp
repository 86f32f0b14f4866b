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

const TWalkLog* DyingLog = nullptr;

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

TWalkLog::TWalkLog(quint64 ASeed) : FSeed(ASeed) {
    const QByteArray path = qgetenv("LUMORA_WALK_LOG");
    if (!path.isEmpty())
        FFile = std::fopen(path.constData(), "w");
    if (FFile != nullptr)
        std::fprintf(FFile, "seed %llu\n", static_cast<unsigned long long>(FSeed));
}

TWalkLog::~TWalkLog() {
    if (DyingLog == this)
        DyingLog = nullptr;
    if (FFile != nullptr)
        std::fclose(FFile);
}

void TWalkLog::Mix(const std::string& text) {
    for (const unsigned char c : text) {
        FDigest ^= c;
        FDigest *= 1099511628211ull;
    }
}

void TWalkLog::Add(const QString& AAction) {
    ++FCount;
    std::string line = '#' + std::to_string(FCount) + ' ' + AAction.toStdString();
    Mix(line);
    if (FFile != nullptr) {
        std::fprintf(FFile, "%s\n", line.c_str());
        std::fflush(FFile);
    }
    FLast.push_back(std::move(line));
    if (FLast.size() > Kept)
        FLast.pop_front();
}

void TWalkLog::Note(const QString& AOutcome) {
    if (FLast.empty())
        return;
    const std::string text = " -> " + AOutcome.toStdString();
    Mix(text);
    if (FFile != nullptr) {
        std::fprintf(FFile, "   %s\n", text.c_str());
        std::fflush(FFile);
    }
    FLast.back() += text;
}

std::string TWalkLog::Dump() const {
    std::string text = "---- random walk: seed " + std::to_string(FSeed) + ", " +
                       std::to_string(FCount) +
                       " actions; replay with LUMORA_WALK_SEED=" + std::to_string(FSeed) +
                       " LUMORA_WALK_STEPS=" + std::to_string(FCount) + "; the last " +
                       std::to_string(FLast.size()) + ":\n";
    for (const std::string& line : FLast)
        text += line + '\n';
    text += "---- end of the walk's log\n";
    return text;
}

void TWalkLog::PrintOnDeath() {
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
