#include "ui/theme/DialogZoom.h"

#include "ui/theme/Zoom.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QTableView>

namespace lumora {

namespace {

constexpr char kDesignedUnits[] = "lumoraDrawnInDesignedUnits";

// The page a scrolled dialog's controls lie on; it paints the dialog's surface.
class DialogPage final : public QWidget {
public:
    DialogPage(QWidget* parent, SurfacePainter surface)
        : QWidget(parent), m_surface(std::move(surface)) {}

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        if (!m_surface)
            return;
        QPainter painter(this);
        m_surface(painter);
    }

private:
    SurfacePainter m_surface;
};

void ZoomFont(QWidget& widget) {
    if (!widget.testAttribute(Qt::WA_SetFont) || DrawnInDesignedUnits(widget))
        return;
    QFont font = widget.font();
    if (font.pixelSize() > 0)
        font.setPixelSize(Zoomed(font.pixelSize()));
    else
        font.setPointSizeF(font.pointSizeF() * ZoomPercent() / kZoomDesigned);
    widget.setFont(font);
}

void ZoomTable(QTableView& table) {
    // A new default size resizes the sections that had the old one: read them first.
    QHeaderView* columns = table.horizontalHeader();
    QList<int> widths;
    for (int column = 0; column < columns->count(); ++column)
        widths << columns->sectionSize(column);
    for (QHeaderView* header : {columns, table.verticalHeader()}) {
        header->setMinimumSectionSize(Zoomed(header->minimumSectionSize()));
        header->setDefaultSectionSize(Zoomed(header->defaultSectionSize()));
    }
    for (int column = 0; column < widths.size(); ++column)
        columns->resizeSection(column, Zoomed(widths[column]));
}

// Controls whose children are their own parts, placed by the control itself.
bool PlacesItsOwnChildren(const QWidget& widget) {
    return widget.layout() || qobject_cast<const QAbstractScrollArea*>(&widget) ||
           qobject_cast<const QAbstractSpinBox*>(&widget) ||
           qobject_cast<const QComboBox*>(&widget) || qobject_cast<const QLineEdit*>(&widget);
}

// Places and fonts of the controls the dialog placed by hand, and of what lies on them.
void ZoomPlacedChildren(QWidget& parent) {
    for (QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            continue;
        child->setGeometry(Zoomed(child->geometry()));
        if (auto* table = qobject_cast<QTableView*>(child))
            ZoomTable(*table);
        if (QLayout* layout = child->layout()) {
            const QMargins m = layout->contentsMargins();
            layout->setContentsMargins(Zoomed(m.left()), Zoomed(m.top()), Zoomed(m.right()),
                                       Zoomed(m.bottom()));
            if (layout->spacing() > 0)
                layout->setSpacing(Zoomed(layout->spacing()));
        }
        if (!PlacesItsOwnChildren(*child))
            ZoomPlacedChildren(*child);
    }
}

QSize AvailableClientSize(const QDialog& dialog) {
    const QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    const QScreen* screen = owner ? owner->screen() : dialog.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // The dialog wears no frame yet; assume the one its owner wears.
    const QSize frame = owner ? owner->frameGeometry().size() - owner->size() : QSize(0, 0);
    return screen->availableGeometry().size() - frame;
}

QWidget* ScrollContent(QDialog& dialog, QSize content, QSize shown, const SurfacePainter& surface) {
    auto* page = new DialogPage(nullptr, surface);
    page->setObjectName(QStringLiteral("DialogPage"));
    page->setPalette(dialog.palette());
    page->setAutoFillBackground(true);
    for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            continue;
        const QRect place = child->geometry();
        const bool visible = !child->isHidden();
        child->setParent(page);
        child->setGeometry(place);
        child->setVisible(visible);
    }
    page->resize(content);

    auto* area = new QScrollArea(&dialog);
    area->setObjectName(QStringLiteral("DialogScroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setPalette(dialog.palette());
    area->setWidget(page);
    area->setGeometry(QRect(QPoint(0, 0), shown));
    dialog.setFixedSize(shown);
    return page;
}

} // namespace

void MarkDrawnInDesignedUnits(QWidget& control) {
    control.setProperty(kDesignedUnits, true);
}

bool DrawnInDesignedUnits(const QWidget& control) {
    return control.property(kDesignedUnits).toBool();
}

QWidget* ZoomDialog(QDialog& dialog, const SurfacePainter& surface) {
    if (ZoomPercent() == kZoomDesigned)
        return nullptr;
    const QSize content = Zoomed(dialog.size());
    ZoomFont(dialog);
    for (QWidget* child : dialog.findChildren<QWidget*>()) {
        if (!child->isWindow())
            ZoomFont(*child);
    }
    ZoomPlacedChildren(dialog);
    dialog.setFixedSize(content);
    if (ZoomPercent() < kZoomDesigned)
        return nullptr;
    const QSize available = AvailableClientSize(dialog);
    if (!available.isValid() ||
        (content.width() <= available.width() && content.height() <= available.height()))
        return nullptr;
    return ScrollContent(dialog, content, content.boundedTo(available), surface);
}

} // namespace lumora
