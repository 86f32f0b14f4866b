#include "data/herbs/HerbQueryText.h"

#include <QRegularExpression>

namespace lumora {

namespace {

bool IsSeparator(QChar c) {
    return c.isSpace() || c == u',' || c == u'，' || c == u'、' || c == u';' || c == u'；';
}

} // namespace

QStringList SplitHerbList(const QString& text) {
    QStringList herbs;
    QString herb;
    const auto take = [&herbs, &herb] {
        if (!herb.isEmpty() && !herbs.contains(herb))
            herbs.append(herb);
        herb.clear();
    };
    for (const QChar c : text) {
        if (IsSeparator(c))
            take();
        else
            herb.append(c);
    }
    take();
    return herbs;
}

namespace {

constexpr int kMostHerbs = 999;

// A bound of the range: empty for an open end, else 1 to 999 in ASCII or full-width digits.
std::optional<int> Bound(const QString& text) {
    if (text.isEmpty())
        return 0;
    if (text.size() > 3)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        const int digit = c.digitValue();
        if (digit < 0 || (c.unicode() > 0x7F && (c.unicode() < 0xFF10 || c.unicode() > 0xFF19)))
            return std::nullopt;
        value = value * 10 + digit;
    }
    if (value < 1 || value > kMostHerbs)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<HerbCountRange> ParseHerbCountRange(const QString& text) {
    const QString range = text.trimmed();
    if (range.isEmpty())
        return std::nullopt;
    static const QRegularExpression dash(QStringLiteral("\\.\\.|[-~～－—–至到]"));
    const QRegularExpressionMatch match = dash.match(range);
    if (!match.hasMatch()) {
        const std::optional<int> exact = Bound(range);
        if (!exact || *exact == 0)
            return std::nullopt;
        return HerbCountRange{*exact, *exact};
    }
    const std::optional<int> low = Bound(range.left(match.capturedStart()).trimmed());
    const std::optional<int> high = Bound(range.mid(match.capturedEnd()).trimmed());
    if (!low || !high || (*low == 0 && *high == 0) || (*high != 0 && *low > *high))
        return std::nullopt;
    return HerbCountRange{*low, *high};
}

} // namespace lumora
