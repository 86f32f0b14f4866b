#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace lumora {

// The local time now; tests put a clock of their own in its place.
using Clock = std::function<QDateTime()>;

// How a day's log file is read and written back, decided by its first bytes.
enum class LogEncoding { System, Utf8, Utf16LE, Utf16BE };

struct LogContent {
    LogEncoding Encoding = LogEncoding::System;
    QStringList Lines;
    bool Decoded = true; // false: the bytes are not valid in the chosen encoding
    bool EndsWithBreak = false;
};

// True when the system codec (the ANSI code page on Windows) is UTF-8.
bool SystemCodecIsUtf8();
// Chooses the encoding by the byte-order mark and splits the text at CR LF, CR and LF.
LogContent DecodeLog(const QByteArray& bytes);
// The byte-order mark the encoding calls for, then every line followed by CR LF.
QByteArray EncodeLog(LogEncoding encoding, const QStringList& lines);

// Adds one line "hh:nn:ss  message" to logsDir/log_yyyymmdd.txt, creating the folder and the
// file as needed. Never throws; a failure leaves the file as it was.
void AppendFailureLog(const QString& logsDir, const QString& message, const Clock& clock) noexcept;

} // namespace lumora
