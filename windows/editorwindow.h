// The dictionary editor `edit`: adds an entry (reading, character, meaning)
// and deletes the entries of a reading and a character. Each field can take
// the word processor's selection. It floats on top, is dragged by its
// background and opens the dictionary (twice) each time it becomes active.
#pragma once

#include "shell/editorcontroller.h"
#include "windows/lookupwindow.h"

#include <QFont>
#include <QPointer>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class EditorWindow : public LookupWindow {
    Q_OBJECT

public:
    explicit EditorWindow(Session& session);

    // The window's title in the current language.
    static QString caption();

    // The font chooser: the chosen font, or nothing when cancelled. The
    // platform's font dialog unless replaced (tests).
    std::function<std::optional<QFont>(const QFont& current, QWidget* parent)> chooseFont;

    // The three fields of the current build: reading, character, meaning.
    QLineEdit* readingField() const { return readingField_; }
    QLineEdit* characterField() const { return characterField_; }
    QPlainTextEdit* meaningField() const { return meaningField_; }

protected:
    void buildControls(QWidget* design) override;
    void activated() override;
    // Opens the dictionary twice: "Disconnected" when the first fails, "Halt"
    // when the second does; either ends the program.
    bool checkDictionary() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void retranslateUi() override;

private:
    void add();
    void remove();
    void report(const store::EditOutcome& outcome);
    // Takes the word processor's selection into a field, at its caret.
    void fill(QWidget* field);
    void changeFont();

    EditorController editor_;
    QPointer<QLineEdit> readingField_;
    QPointer<QLineEdit> characterField_;
    QPointer<QPlainTextEdit> meaningField_;
    QPointer<QLabel> readingLabel_;   // Label2
    QPointer<QLabel> characterLabel_; // Label7
    QPointer<QLabel> meaningLabel_;   // Label8
    QList<QPointer<QPushButton>> fillButtons_;
    QPointer<QPushButton> addButton_;    // CommandButton1
    QPointer<QPushButton> deleteButton_; // CommandButton2
    QPointer<QPushButton> fontButton_;   // CommandButton4
    QPointer<QPushButton> hideButton_;   // CommandButton7
};
