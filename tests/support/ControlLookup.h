#pragma once

#include "ui/main/ListBox.h"
#include "ui/theme/FlatButton.h"

#include <QList>
#include <QObject>
#include <QStringView>
#include <QTest>
#include <QTimer>
#include <QtGlobal>
#include <array>

namespace lumora::test {

// The one control of the given type and object name under root. A test that asks for a
// control the window does not have, or has twice, stops with the name: every later step
// would only repeat the fault.
template <typename T> T* Child(const QObject& root, QStringView name) {
    const QString wanted = name.toString();
    const QList<T*> found = root.findChildren<T*>(wanted);
    if (found.size() != 1) {
        const bool named = root.findChild<QObject*>(wanted) != nullptr;
        qFatal("%s: %lld controls of the asked type%s", qPrintable(wanted),
               static_cast<long long>(found.size()),
               named ? " (the name is taken by another type)" : "");
    }
    return found.front();
}

// What the timer runs when its time is up, at once and without waiting for it.
inline void FireTimer(QTimer& timer) {
    QMetaObject::invokeMethod(&timer, "timeout");
}

// A plain left click on the row, as the user makes it.
inline void ClickRow(ListBox& list, int row) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.ItemRect(row).center());
}

// The scope buttons in the order of SearchScope.
inline std::array<FlatButton*, 6> ScopeButtons(const QObject& window) {
    return {Child<FlatButton>(window, u"NavAllButton"),
            Child<FlatButton>(window, u"NavNameButton"),
            Child<FlatButton>(window, u"NavHerbButton"),
            Child<FlatButton>(window, u"NavEffectButton"),
            Child<FlatButton>(window, u"NavSourceButton"),
            Child<FlatButton>(window, u"NavFavoriteButton")};
}

// The recent-search buttons, newest first.
inline std::array<FlatButton*, 6> HistoryButtons(const QObject& window) {
    return {
        Child<FlatButton>(window, u"HistoryButton1"), Child<FlatButton>(window, u"HistoryButton2"),
        Child<FlatButton>(window, u"HistoryButton3"), Child<FlatButton>(window, u"HistoryButton4"),
        Child<FlatButton>(window, u"HistoryButton5"), Child<FlatButton>(window, u"HistoryButton6")};
}

} // namespace lumora::test
