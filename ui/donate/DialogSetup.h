#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace lumora {

// The settings the donation dialog and the enlarged-QR window share: caption, fixed frame with
// only a close box, background #F6F7F9, font "Microsoft YaHei UI" 9 pt, the given client size in
// device pixels, and placement over the application's main window each time it is shown.
void SetupDialogForm(QWidget* AForm, const QString& ACaption, int AClientWidth, int AClientHeight);

// Top-left corner of a window of outer size formSize centred over the outer rectangle
// `over`, but never left of or above the work area's top-left corner.
QPoint CentredPlacement(const QRect& over, QSize formSize, const QRect& workArea);

// The window the dialog is centred over: the outermost window its owner chain leads to;
// nullptr when the form has no owner.
QWidget* PlacementAnchor(QWidget* form);

} // namespace lumora
