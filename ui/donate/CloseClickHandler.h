#pragma once

#include <QObject>

namespace lumora {

// Owned by a window; any click handed to it closes that window (ending its modal display).
// One handler serves several elements of the same window.
class TCloseClickHandler : public QObject {
    Q_OBJECT
public:
    explicit TCloseClickHandler(QObject* AOwner);

public slots:
    // Closes the owner when it is a window; does nothing otherwise. The sender is not used.
    void HandleClick(QObject* ASender);
};

} // namespace lumora
