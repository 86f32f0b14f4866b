#include "ui/main/ClipboardText.h"

#include "data/TextRules.h"

namespace lumora {

QString FormulaClipboardText(const Formula& recipe, const std::vector<HerbRow>& herbs) {
    // CR LF even on Linux: the text is meant to be pasted into any editor, Windows ones included.
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    text += recipe.Name + crlf;
    text += QStringLiteral("出处：") + recipe.Source + crlf;
    text += QStringLiteral("组成：") + recipe.Ingredients + crlf;
    text += QStringLiteral("炮制：") + recipe.Preparation + crlf;
    text += QStringLiteral("功效：") + recipe.Effect + crlf;
    text += QStringLiteral("用法：") + recipe.Usage + crlf;
    text += QStringLiteral("注意：") + recipe.Caution + crlf;
    text += crlf;
    text += QStringLiteral("用药明细：") + crlf;
    for (const HerbRow& herb : herbs) {
        text += herb.Herb + QStringLiteral("  ") + herb.Dose;
        // A remark of blanks only would give an empty pair of brackets; the stored text is
        // kept as it is otherwise.
        if (!TrimText(herb.Remark).isEmpty())
            text += QStringLiteral("（") + herb.Remark + QStringLiteral("）");
        text += crlf;
    }
    return text;
}

} // namespace lumora
