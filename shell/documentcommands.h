// DocumentCommands: the work on the document's selection that the program
// offers from its toolbar, its windows' keys, the board's menu and its
// command line. "Convert the selection" takes the selected quốc ngữ into the
// Viet-to-Han window as a line, where Enter puts the characters in its place;
// "readings above" sets each selected character's reading above it (ruby),
// and "remove the readings" takes them off again.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class Session;
struct SendResult;

class DocumentCommands : public QObject {
    Q_OBJECT

public:
    // The command line's names of the commands.
    static constexpr const char* convertCommand = "convert-selection";
    static constexpr const char* readingsCommand = "readings-above";

    explicit DocumentCommands(Session& session);
    // The session's one instance, made on first use.
    static DocumentCommands& of(Session& session);

    // Takes the selection; once read, shows the Viet-to-Han window and
    // emits conversionTaken().
    void convertSelection();
    // The text taken for conversion, handed out once.
    QString takePendingConversion();
    void readingsAbove();
    void removeReadings();
    // Runs a command by its command-line name; false for an unknown name.
    bool run(const QString& command);

    // The text of a selection as a line for the Viet-to-Han window: its
    // paragraph breaks (and line breaks) as marks the line keeps.
    static QString lineOf(const QString& taken);
    // The converted line back into the selection's paragraphs.
    static QString paragraphsOf(const QString& converted);
    // Whether a selection's text fits in one line of the Viet-to-Han window.
    static bool fitsInLine(const QString& taken);

signals:
    // A selection was taken for conversion (takePendingConversion()).
    void conversionTaken();

private:
    // A problem said in a message box when no window shows it.
    void tellIfUnseen(const SendResult& result);

    Session& session_;
    QString pending_;
};
