// Every panel variant and button state in one window, for checking the look by eye:
//   theme_gallery [--save picture.png]
// With --save it writes the window's pixels and exits; otherwise it stays open.

#include "ui/theme/CardPanel.h"
#include "ui/theme/ControlRegistry.h"
#include "ui/theme/FlatButton.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStyleFactory>
#include <QTimer>

using namespace lumora;

namespace {

QFont LayoutFont(int pixels, bool bold = false) {
    QFont font(QStringLiteral("Microsoft YaHei UI"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void Caption(QWidget* parent, const QString& text, int x, int y, const QColor& color) {
    auto* label = new QLabel(text, parent);
    label->setFont(LayoutFont(11));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setGeometry(x, y, 160, 16);
}

void Hover(QWidget* w) {
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(w, &event);
}

void HoldPressed(QWidget* w) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

CardPanel* Panel(QWidget* parent, const QRect& geometry, QColor fill, QColor border, int radius,
                 bool bottomLine) {
    auto* panel = static_cast<CardPanel*>(CreateControl(QStringLiteral("CardPanel"), parent));
    panel->setGeometry(geometry);
    panel->SetFillColor(fill);
    panel->SetBorderColor(border);
    panel->SetRadius(radius);
    panel->SetBottomLine(bottomLine);
    return panel;
}

FlatButton* Button(QWidget* parent, const QRect& geometry, const QString& caption, int pixels) {
    auto* button = static_cast<FlatButton*>(CreateControl(QStringLiteral("FlatButton"), parent));
    button->setGeometry(geometry);
    button->SetCaption(caption);
    button->setFont(LayoutFont(pixels));
    return button;
}

void ScopeButton(QWidget* nav, int top, const QString& caption, int state) {
    FlatButton* b = Button(nav, QRect(14, top, 196, 44), caption, 15);
    b->SetNormalColor(QColor(0x21, 0x3A, 0x55));
    b->SetHoverColor(QColor(0x28, 0x46, 0x65));
    b->SetPressedColor(QColor(0x28, 0x46, 0x65));
    b->SetTextColor(QColor(0xE6, 0xEE, 0xF6));
    b->SetRadius(9);
    b->SetTextAlign(Qt::AlignLeft);
    if (state == 1) {
        b->SetSelected(true);
    } else if (state == 2) {
        Hover(b);
    } else if (state == 3) {
        HoldPressed(b);
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    RegisterThemeControls();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Lumora theme gallery"));
    window.setFixedSize(1000, 640);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0xFA, 0xF7, 0xF4));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    const QColor note(0x8A, 0x95, 0xA0);

    // Card panels.
    const QColor line = QColor(0xE8, 0xE2, 0xDC);
    Panel(&window, QRect(20, 20, 130, 70), QColor(255, 255, 255), QColor(229, 234, 241), 12, false);
    Caption(&window, QStringLiteral("defaults (Radius 12)"), 20, 92, note);
    Panel(&window, QRect(170, 20, 130, 70), QColor(255, 255, 255), line, 0, true);
    Caption(&window, QStringLiteral("Radius 0, bottom line"), 170, 92, note);
    Panel(&window, QRect(320, 20, 130, 70), QColor(255, 255, 255), line, -4, false);
    Caption(&window, QStringLiteral("Radius -4"), 320, 92, note);
    Panel(&window, QRect(470, 20, 130, 70), QColor(0xFA, 0xFB, 0xFC), QColor(), 10, false);
    Caption(&window, QStringLiteral("border none"), 470, 92, note);
    CardPanel* logo =
        Panel(&window, QRect(620, 22, 48, 48), QColor(23, 166, 147), QColor(0, 0, 0), 24, false);
    auto* logoText = new QLabel(QStringLiteral("岐"), logo);
    logoText->setGeometry(0, 0, 48, 48);
    logoText->setAlignment(Qt::AlignCenter);
    logoText->setFont(LayoutFont(29, true));
    logoText->setStyleSheet(QStringLiteral("color: #FFFFFF"));
    Caption(&window, QStringLiteral("logo 48x48 Radius 24"), 620, 92, note);
    CardPanel* outer = Panel(&window, QRect(790, 20, 190, 70), QColor(0x12, 0x34, 0x56),
                             QColor(0, 0, 0), 16, false);
    Panel(outer, QRect(20, 12, 150, 46), QColor(255, 255, 255), line, 24, true);
    Caption(&window, QStringLiteral("card in a card"), 790, 92, note);

    // Button states on the window's background.
    struct State {
        const char* caption;
        const char* note;
        int kind;
    };
    const State states[] = {{"查询", "normal", 0},   {"查询", "hovered", 1},
                            {"查询", "pressed", 2},  {"查询", "selected", 3},
                            {"查询", "disabled", 4}, {"导出 &CSV", "ampersand", 0}};
    int x = 20;
    for (const State& s : states) {
        FlatButton* b = Button(&window, QRect(x, 130, 88, 32), QString::fromUtf8(s.caption), 15);
        if (s.kind == 1) {
            Hover(b);
        } else if (s.kind == 2) {
            HoldPressed(b);
        } else if (s.kind == 3) {
            b->SetSelected(true);
        } else if (s.kind == 4) {
            b->setEnabled(false);
        }
        Caption(&window, QString::fromUtf8(s.note), x, 166, note);
        x += 110;
    }
    FlatButton* pill32 = Button(&window, QRect(680, 130, 120, 32), QStringLiteral("pill 32"), 13);
    pill32->SetShape(ButtonShape::Pill);
    FlatButton* pill31 = Button(&window, QRect(820, 131, 120, 31), QStringLiteral("pill 31"), 13);
    pill31->SetShape(ButtonShape::Pill);

    FlatButton* left = Button(&window, QRect(20, 200, 196, 44), QStringLiteral("左对齐 left"), 15);
    left->SetTextAlign(Qt::AlignLeft);
    FlatButton* right =
        Button(&window, QRect(240, 200, 196, 44), QStringLiteral("右对齐 right"), 15);
    right->SetTextAlign(Qt::AlignRight);
    Button(&window, QRect(460, 200, 120, 32),
           QStringLiteral("一个太长而放不下的标题 a caption too long"), 13);
    Caption(&window, QStringLiteral("insets 14 / 12, ellipsis"), 20, 248, note);

    // The toolbar row and the detail pane's buttons on white.
    CardPanel* toolbar =
        Panel(&window, QRect(600, 190, 380, 56), QColor(255, 255, 255), line, 0, true);
    struct Tool {
        const char* caption;
        int width;
        QColor normal;
        QColor text;
    };
    const Tool tools[] = {{"重置", 72, QColor(0xF1, 0xF4, 0xF8), QColor(0x2B, 0x38, 0x4B)},
                          {"导出 CSV", 88, QColor(0xF1, 0xF4, 0xF8), QColor(0x2B, 0x38, 0x4B)},
                          {"随机一方", 96, QColor(0x17, 0xA6, 0x93), QColor(255, 255, 255)}};
    x = 380 - 16 - (72 + 88 + 96 + 16);
    for (const Tool& t : tools) {
        FlatButton* b =
            Button(toolbar, QRect(x, 12, t.width, 32), QString::fromUtf8(t.caption), 13);
        b->SetNormalColor(t.normal);
        b->SetTextColor(t.text);
        b->SetHoverColor(QColor(0xE0, 0xF3, 0xEF));
        x += t.width + 8;
    }

    // The navigation column: dark card, scope buttons in each state, history rows.
    CardPanel* nav = Panel(&window, QRect(20, 290, 224, 330), QColor(0x18, 0x2A, 0x3F),
                           QColor(0, 0, 0), 0, false);
    ScopeButton(nav, 14, QStringLiteral("全部方剂"), 1);
    ScopeButton(nav, 66, QStringLiteral("方名检索"), 0);
    ScopeButton(nav, 118, QStringLiteral("药物检索 (hover)"), 2);
    ScopeButton(nav, 170, QStringLiteral("功效主治 (pressed)"), 3);
    auto* history = new QWidget(nav);
    history->setGeometry(14, 226, 196, 96);
    QPalette dark = history->palette();
    dark.setColor(QPalette::Window, QColor(0x18, 0x2A, 0x3F));
    history->setPalette(dark);
    history->setAutoFillBackground(true);
    for (int i = 0; i < 3; ++i) {
        FlatButton* row = Button(history, QRect(6, 4 + 34 * i, 184, 28),
                                 QStringLiteral("桂枝汤 · 方名检索 %1").arg(i + 1), 12);
        row->SetNormalColor(QColor(0x21, 0x3A, 0x55));
        row->SetHoverColor(QColor(0x28, 0x46, 0x65));
        row->SetTextColor(QColor(0xD1, 0xE0, 0xEE));
        row->SetRadius(6);
        row->SetTextAlign(Qt::AlignLeft);
        if (i == 1) {
            Hover(row);
        }
    }

    // The detail pane's buttons on a white container.
    CardPanel* detail =
        Panel(&window, QRect(270, 290, 420, 330), QColor(255, 255, 255), line, 0, false);
    auto* actions = new QWidget(detail);
    actions->setGeometry(200, 1, 200, 62);
    QPalette white = actions->palette();
    white.setColor(QPalette::Window, Qt::white);
    actions->setPalette(white);
    actions->setAutoFillBackground(true);
    FlatButton* copy = Button(actions, QRect(6, 16, 88, 32), QStringLiteral("复制全文"), 13);
    copy->SetNormalColor(QColor(0xF1, 0xF4, 0xF8));
    FlatButton* favorite = Button(actions, QRect(100, 16, 92, 32), QStringLiteral("☆ 收藏"), 13);
    favorite->SetNormalColor(QColor(0xFA, 0xF5, 0xE6));
    favorite->SetTextColor(QColor(0x9E, 0x78, 0x1E));
    // A plain container, as the scroll box is: its own colour shows at the cards' corners.
    auto* scroll = new QWidget(detail);
    scroll->setGeometry(1, 64, 418, 265);
    QPalette pale = scroll->palette();
    pale.setColor(QPalette::Window, QColor(0xFA, 0xFB, 0xFC));
    scroll->setPalette(pale);
    scroll->setAutoFillBackground(true);
    Panel(scroll, QRect(14, 12, 390, 76), QColor(255, 255, 255), line, 10, false);
    Panel(scroll, QRect(14, 100, 390, 88), QColor(255, 255, 255), line, 10, false);
    Caption(&window, QStringLiteral("detail pane: cards Radius 10 on #FAFBFC"), 270, 622, note);

    window.show();
    const QStringList args = QApplication::arguments();
    const qsizetype save = args.indexOf(QStringLiteral("--save"));
    if (save >= 0 && save + 1 < args.size()) {
        QTimer::singleShot(200, &window, [&window, path = args.at(save + 1)] {
            window.grab().save(path);
            QApplication::quit();
        });
    }
    return QApplication::exec();
}
