#include "data/TextRules.h"

#include <QLocale>

namespace lumora {

namespace {

bool IsTrimmed(QChar c) {
    return c.unicode() <= 32;
}

// A format literal for QDateTime::toString: quoted, so that a letter can never be read as
// a field code, with quotes doubled.
QString Literal(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString TimeFormat() {
    const QString sep = Literal(TimeSeparator());
    return QLatin1String("HH") + sep + QLatin1String("mm") + sep + QLatin1String("ss");
}

} // namespace

QString TrimText(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsTrimmed(text.at(begin)))
        ++begin;
    while (end > begin && IsTrimmed(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString AsciiUpper(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    }
    return result;
}

QString TimeSeparator() {
    // The locale publishes no separator of its own; take the first character that follows
    // the hour field of its short time format.
    const QString format = QLocale::system().timeFormat(QLocale::ShortFormat);
    qsizetype i = 0;
    while (i < format.size() && format.at(i) != QLatin1Char('h') &&
           format.at(i) != QLatin1Char('H'))
        ++i;
    while (i < format.size() &&
           (format.at(i) == QLatin1Char('h') || format.at(i) == QLatin1Char('H')))
        ++i;
    if (i < format.size() && format.at(i) != QLatin1Char('\'') &&
        !format.at(i).isLetterOrNumber() && !format.at(i).isSpace())
        return QString(format.at(i));
    return QStringLiteral(":");
}

QString DatabaseTimeStamp(const QDateTime& time) {
    return QLocale::c().toString(time, QLatin1String("yyyy-MM-dd ") + TimeFormat());
}

QString ClockTime(const QDateTime& time) {
    return QLocale::c().toString(time, TimeFormat());
}

} // namespace lumora
