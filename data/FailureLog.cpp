#include "data/FailureLog.h"

#include "data/TextRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace lumora {

namespace {

const QByteArray Utf8Bom("\xEF\xBB\xBF");
const QByteArray Utf16LEBom("\xFF\xFE");
const QByteArray Utf16BEBom("\xFE\xFF");

QStringConverter::Encoding ConverterFor(LogEncoding encoding) {
    switch (encoding) {
    case LogEncoding::Utf8:
        return QStringConverter::Utf8;
    case LogEncoding::Utf16LE:
        return QStringConverter::Utf16LE;
    case LogEncoding::Utf16BE:
        return QStringConverter::Utf16BE;
    case LogEncoding::System:
        break;
    }
    return QStringConverter::System;
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < text.size() &&
                text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

QByteArray Mark(LogEncoding encoding) {
    switch (encoding) {
    case LogEncoding::Utf8:
        return Utf8Bom;
    case LogEncoding::Utf16LE:
        return Utf16LEBom;
    case LogEncoding::Utf16BE:
        return Utf16BEBom;
    case LogEncoding::System:
        break;
    }
    return SystemCodecIsUtf8() ? Utf8Bom : QByteArray();
}

QByteArray Body(LogEncoding encoding, const QString& text) {
    QStringEncoder encoder(ConverterFor(encoding));
    return encoder.encode(text);
}

QString JoinLines(const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1String("\r\n");
    return text;
}

} // namespace

bool SystemCodecIsUtf8() {
    // Qt names no code page; a sample outside Latin-1 encodes alike only under UTF-8.
    const QString sample = QStringLiteral("\u00e9\u4e2d");
    QStringEncoder system(QStringConverter::System);
    const QByteArray encoded = system.encode(sample);
    return encoded == sample.toUtf8();
}

LogContent DecodeLog(const QByteArray& bytes) {
    LogContent content;
    qsizetype skip = 0;
    if (bytes.startsWith(Utf8Bom)) {
        content.Encoding = LogEncoding::Utf8;
        skip = Utf8Bom.size();
    } else if (bytes.startsWith(Utf16LEBom)) {
        content.Encoding = LogEncoding::Utf16LE;
        skip = Utf16LEBom.size();
    } else if (bytes.startsWith(Utf16BEBom)) {
        content.Encoding = LogEncoding::Utf16BE;
        skip = Utf16BEBom.size();
    }
    QStringDecoder decoder(ConverterFor(content.Encoding),
                           QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder.decode(bytes.mid(skip));
    content.Decoded = !decoder.hasError();
    content.EndsWithBreak = text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'));
    content.Lines = SplitLines(text);
    return content;
}

QByteArray EncodeLog(LogEncoding encoding, const QStringList& lines) {
    return Mark(encoding) + Body(encoding, JoinLines(lines));
}

void AppendFailureLog(const QString& logsDir, const QString& message, const Clock& clock) noexcept {
    try {
        QDir().mkpath(logsDir);
        const QDateTime day = clock();
        const QString path = QDir(logsDir).filePath(QStringLiteral("log_") +
                                                    day.toString(QStringLiteral("yyyyMMdd")) +
                                                    QStringLiteral(".txt"));
        const QFileInfo info(path);
        if (info.exists() && !info.isFile())
            return;

        QByteArray old;
        if (info.exists()) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return;
            old = file.readAll();
            if (file.error() != QFileDevice::NoError)
                return;
        }

        const QString line = ClockTime(clock()) + QLatin1String("  ") + message;
        LogContent content = DecodeLog(old);
        // What follows the old bytes when the line is only added at the end.
        QByteArray tail;
        if (!content.Lines.isEmpty() && !content.EndsWithBreak)
            tail += Body(content.Encoding, QStringLiteral("\r\n"));
        tail += Body(content.Encoding, JoinLines({line}));
        QByteArray out;
        if (content.Decoded) {
            content.Lines.append(line);
            out = EncodeLog(content.Encoding, content.Lines);
        } else {
            // Bytes that do not decode would come back altered; keep them exactly as they
            // are and only add the new line after them.
            out = old + tail;
        }

        // Written beside the old file and renamed over it, so that a crash or a full disk
        // never leaves half a log.
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            if (file.write(out) != out.size()) {
                file.cancelWriting();
                return;
            }
            file.commit();
            return;
        }
        // A folder that takes no new files may still hold a writable day file: the line is
        // then added at its end, leaving every old byte where it is.
        if (!info.exists())
            return;
        QFile direct(path);
        if (direct.open(QIODevice::WriteOnly | QIODevice::Append))
            direct.write(old.isEmpty() ? out : tail);
    } catch (...) {
        // The log must never disturb the caller, whose own error report follows.
    }
}

} // namespace lumora
