#pragma once

#include <QLineEdit>
#include <functional>

class QCompleter;
class QStringListModel;

namespace lumora {

// A one-line field of several herbs. The herb being typed (after the last separator before
// the caret) is completed from the vocabulary, by name or pinyin initials; choosing a
// completion replaces that herb and adds "、" for the next one.
class HerbListEdit : public QLineEdit {
    Q_OBJECT
public:
    using Completer = std::function<QStringList(const QString& typed)>;

    HerbListEdit(Completer complete, QWidget* parent = nullptr);

    QCompleter* Completion() const { return m_completer; }
    // The herb under the caret, as typed so far.
    QString CurrentHerb() const;
    // Replaces the herb under the caret with a completion.
    void InsertCompletion(const QString& herb);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateCompletions();
    int CurrentHerbStart() const;

    Completer m_complete;
    QCompleter* m_completer = nullptr;
    QStringListModel* m_model = nullptr;
};

} // namespace lumora
