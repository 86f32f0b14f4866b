#pragma once

#include <QString>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>

namespace lumora::test {

// The record of a random walk: the seed, the last actions (enough to see how a failure
// came about) and a digest of every action, so that two runs of one seed can be compared.
// With LUMORA_WALK_LOG set, every action also goes to that file as it happens, which
// survives a crash that kills the process before anything else is printed.
class WalkLog {
public:
    static constexpr std::size_t Kept = 200;

    explicit WalkLog(quint64 seed);
    ~WalkLog();
    WalkLog(const WalkLog&) = delete;
    WalkLog& operator=(const WalkLog&) = delete;

    void Add(const QString& action);
    // Appends to the latest action what came of it (a picked id, a file's size...).
    void Note(const QString& outcome);

    quint64 Seed() const { return m_seed; }
    std::size_t Count() const { return m_count; }
    quint64 Digest() const { return m_digest; }
    // The seed and the kept actions, oldest first, as printed on a failure.
    std::string Dump() const;

    // Prints Dump() to stderr when the process dies of a signal or a sanitizer report,
    // so that even a crash names its seed and its last actions.
    void PrintOnDeath();

private:
    void Mix(const std::string& text);

    quint64 m_seed;
    std::size_t m_count = 0;
    quint64 m_digest = 1469598103934665603ull; // FNV-1a offset basis
    std::deque<std::string> m_last;
    std::FILE* m_file = nullptr;
};

} // namespace lumora::test
