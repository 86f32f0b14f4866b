#include "ui/combination/HerbListEdit.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QStringListModel>

namespace lumora {

namespace {

bool IsSeparator(QChar c) {
    return c.isSpace() || QStringLiteral("、，,；;").contains(c);
}

} // namespace

HerbListEdit::HerbListEdit(Completer complete, QWidget* parent)
    : QLineEdit(parent), FComplete(std::move(complete)) {
    FModel = new QStringListModel(this);
    FCompleter = new QCompleter(FModel, this);
    FCompleter->setWidget(this);
    // The answers already match by name, alias or initials: the completer shows them all.
    FCompleter->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    FCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    FCompleter->popup()->setAccessibleName(QStringLiteral("药名补全"));
    connect(FCompleter, qOverload<const QString&>(&QCompleter::activated), this,
            &HerbListEdit::InsertCompletion);
    connect(this, &QLineEdit::textEdited, this, &HerbListEdit::UpdateCompletions);
}

int HerbListEdit::CurrentHerbStart() const {
    const QString typed = text();
    int start = cursorPosition();
    while (start > 0 && !IsSeparator(typed.at(start - 1)))
        --start;
    return start;
}

QString HerbListEdit::CurrentHerb() const {
    const int start = CurrentHerbStart();
    return text().mid(start, cursorPosition() - start);
}

void HerbListEdit::InsertCompletion(const QString& herb) {
    const int start = CurrentHerbStart();
    const int end = cursorPosition();
    QString typed = text();
    typed.replace(start, end - start, herb + QStringLiteral("、"));
    setText(typed);
    setCursorPosition(start + int(herb.size()) + 1);
    FCompleter->popup()->hide();
}

void HerbListEdit::UpdateCompletions() {
    const QString herb = CurrentHerb();
    const QStringList answers = herb.isEmpty() || !FComplete ? QStringList() : FComplete(herb);
    FModel->setStringList(answers);
    if (answers.isEmpty()) {
        FCompleter->popup()->hide();
        return;
    }
    FCompleter->complete();
    // Nothing is chosen until the user moves into the list: Enter confirms the dialog.
    FCompleter->popup()->setCurrentIndex(QModelIndex());
}

void HerbListEdit::keyPressEvent(QKeyEvent* event) {
    // Enter and Tab choose the completion under the cursor while the list is open.
    if (FCompleter->popup()->isVisible()) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
            if (const QModelIndex current = FCompleter->popup()->currentIndex();
                current.isValid()) {
                InsertCompletion(current.data().toString());
                event->accept();
                return;
            }
            FCompleter->popup()->hide();
            break;
        default:
            break;
        }
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace lumora
