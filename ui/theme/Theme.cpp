#include "ui/theme/Theme.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace lumora {

QColor OrTransparent(const QColor& color) {
    return color.isValid() ? color : QColor(Qt::transparent);
}

namespace {

bool LessNoCase(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// Read once: owner-drawn list items ask for the face on every paint, and a font
// installed while the program runs need not be seen.
const QStringList& InstalledFamilies() {
    static const QStringList families = [] {
        QStringList list = QFontDatabase::families();
        std::sort(list.begin(), list.end(), LessNoCase);
        return list;
    }();
    return families;
}

} // namespace

QString PickUIFontName(const QStringList& sortedFamilies) {
    static const char* const candidates[] = {"Microsoft YaHei UI", "Microsoft YaHei", "Segoe UI"};
    for (const char* candidate : candidates) {
        const QString name = QString::fromLatin1(candidate);
        const auto it =
            std::lower_bound(sortedFamilies.begin(), sortedFamilies.end(), name, LessNoCase);
        if (it != sortedFamilies.end() && QString::compare(*it, name, Qt::CaseInsensitive) == 0) {
            return name;
        }
    }
    return QStringLiteral("Tahoma");
}

QString UIFontName() {
    return PickUIFontName(InstalledFamilies());
}

int PointsToPixels(int points) {
    // Rounded like the platform's MulDiv(points, 96, 72): 11 pt is 15 px, 9 pt is 12 px.
    return int(std::lround(points * 4.0 / 3.0));
}

QFont UIFont(int points, bool bold) {
    QFont font(UIFontName());
    font.setPixelSize(std::max(1, PointsToPixels(points)));
    font.setBold(bold);
    return font;
}

} // namespace lumora
