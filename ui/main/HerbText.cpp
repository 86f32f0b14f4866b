#include "ui/main/HerbText.h"

#include <QStringList>

namespace lumora {

QString JoinHerbItem(const QString& AHerb, const QString& ADose, const QString& ARemark) {
    return AHerb + u'|' + ADose + u'|' + ARemark;
}

std::array<QString, 3> SplitHerbItem(const QString& AText) {
    QStringList fields;
    const qsizetype n = AText.size();
    qsizetype i = 0;
    while (true) {
        QString field;
        if (i < n && AText[i] == u'"') {
            // A quoted field: up to the closing quote, a doubled quote standing for one.
            ++i;
            bool closed = false;
            while (i < n) {
                if (AText[i] == u'"') {
                    if (i + 1 < n && AText[i + 1] == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                field += AText[i++];
            }
            fields.append(field);
            if (!closed || i >= n)
                break;
            if (AText[i] == u'|') {
                ++i;
                if (i >= n) {
                    fields.append(QString()); // a bar at the very end: an empty last field
                    break;
                }
                continue;
            }
            // Text between the closing quote and the next bar is a field of its own.
            continue;
        }
        const qsizetype bar = AText.indexOf(u'|', i);
        if (bar < 0) {
            fields.append(AText.mid(i));
            break;
        }
        fields.append(AText.mid(i, bar - i));
        i = bar + 1;
        if (i >= n) {
            fields.append(QString());
            break;
        }
    }
    std::array<QString, 3> result;
    for (int k = 0; k < 3 && k < fields.size(); ++k)
        result[k] = fields[k];
    return result;
}

} // namespace lumora
