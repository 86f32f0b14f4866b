#include "ui/combination/FinderStyle.h"

#include "ui/donate/DonateDialog.h"
#include "ui/theme/FlatButton.h"
#include "ui/theme/Theme.h"

#include <QLabel>

namespace lumora {

namespace {

QFont PixelFont(int pixelSize, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("Microsoft YaHei UI")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

FlatButton* CreateFinderButton(QWidget* parent, const QString& name, const QString& caption,
                               bool primary) {
    auto* button = new FlatButton(parent);
    button->setObjectName(name);
    button->SetCaption(caption);
    button->setAccessibleName(caption);
    const QColor text = primary ? QColor(0xFF, 0xFF, 0xFF) : QColor(0x2B, 0x38, 0x4B);
    button->SetNormalColor(primary ? QColor(0x17, 0xA6, 0x93) : QColor(0xF1, 0xF4, 0xF8));
    button->SetHoverColor(QColor(0xE0, 0xF3, 0xEF));
    button->SetPressedColor(QColor(0xC7, 0xE5, 0xDE));
    button->SetTextColor(text);
    button->SetShape(ButtonShape::Rounded);
    button->SetRadius(8);
    button->SetTextAlign(Qt::AlignHCenter);
    button->setFont(PixelFont(13, false));
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, OrTransparent(text));
    button->setPalette(palette);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel* CreateFinderLabel(QWidget* parent, const QString& name, const QString& text, int pixelSize,
                          bool bold, bool muted) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(PixelFont(pixelSize, bold));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText,
                     muted ? QColor(0x8A, 0x95, 0xA0) : QColor(0x2B, 0x38, 0x4B));
    label->setPalette(palette);
    return label;
}

void SetupFinderDialog(QWidget* dialog, const QString& caption, int width, int height) {
    SetupDialogForm(dialog, caption, width, height);
    dialog->setAccessibleName(caption);
}

} // namespace lumora
