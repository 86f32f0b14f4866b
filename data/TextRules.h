#pragma once

#include <QDateTime>
#include <QString>

namespace lumora {

// Removes leading and trailing UTF-16 code units <= 32 and nothing else (U+3000 stays).
QString TrimText(const QString& text);
// Upper-cases a to z only; every other code unit is left as it is.
QString AsciiUpper(const QString& text);
// "yyyy-mm-dd hh:nn:ss" of the given local time, with the locale's time separator.
QString DatabaseTimeStamp(const QDateTime& time);
// "hh:nn:ss" of the given local time, with the locale's time separator.
QString ClockTime(const QDateTime& time);
// The user's time separator (":" in the usual locales).
QString TimeSeparator();

} // namespace lumora
