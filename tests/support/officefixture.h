// OfficeFixture: a real LibreOffice Writer for tests, private to one test
// process: its own profile in a temporary folder, its own pipe name, and, when
// asked, its own X server. Documents are set up and read back over UNO.
//
// Typical use in a Qt Test class:
//     OfficeFixture office;                        // member
//     initTestCase(): QVERIFY2(office.start(), qPrintable(office.lastError()));
//     init():         QVERIFY(office.openDocument("ABCDE", 3));
//     a test:         OfficeBridge bridge(office.connection()); ...
//                     QCOMPARE(office.documentText(), ...);
//     cleanupTestCase(): office.stop();            // the destructor does it too
// The office dies with the test process even when that crashes or is killed.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class OfficeFixture {
public:
    enum class Screen {
        Headless,      // --headless: no display needed; Copy reaches only the office's clipboard
        VirtualDisplay // a visible office on a private Xvfb; Copy reaches that X clipboard
    };

    explicit OfficeFixture(Screen screen = Screen::Headless);
    ~OfficeFixture();
    OfficeFixture(const OfficeFixture&) = delete;
    OfficeFixture& operator=(const OfficeFixture&) = delete;

    // Starts the office with a fresh profile and waits until it answers on
    // connection(). After stop(), starts a new office on the same connection.
    bool start();
    // Kills the office and everything it started, abruptly, as a crash would,
    // and waits until all of it is gone.
    void stop();
    bool isRunning() const;

    // What a bridge connects to: "pipe,name=<private name>".
    QString connection() const;
    // ":N" for Screen::VirtualDisplay, else empty.
    QString displayName() const;
    // Why the last call that returned false or an empty result failed.
    QString lastError() const;
    // Lets go of the fixture's own UNO connection. The process shares one
    // connection per office, so a test of connecting calls this to make the
    // code under test connect by itself; the fixture's next call connects again.
    void releaseConnection();

    // Opens a new Writer document holding text, with the caret after the
    // first caretPosition characters (code points), and makes it the office's
    // current document. The document opened before is closed.
    bool openDocument(const QString& text, int caretPosition);
    // Selects the characters [start, end) (code points) of that document;
    // a paragraph break counts as one.
    bool select(int start, int end);
    // Puts a table of rows x columns after the document's text, its cells
    // filled row by row from cells.
    bool addTable(int rows, int columns, const QStringList& cells);
    // Selects the cells of that table from cell "from" to cell "to" ("A1", "B2").
    bool selectCells(const QString& from, const QString& to);
    // The text of a cell of that table.
    QString cellText(const QString& cell);
    // Puts a text frame holding text after the document's text and selects the frame.
    bool selectNewFrame(const QString& text);

    // The document's whole text (paragraphs joined by '\n').
    QString documentText();
    // The text selected in Writer's view: empty for a caret.
    QString selectedText();
    // All text from the document's start to the start of the selection (or
    // to the caret): tells exactly where the selection or caret is.
    QString textBeforeSelection();
    // A string-valued character property, such as "CharFontName" or
    // "CharFontNameAsian", of the character at index (code points).
    QString characterProperty(int index, const QString& name);

    // Takes back the document's last undo action, as Undo in Writer does.
    bool undo();

    // Plain text on the office's own clipboard, read over UNO.
    QString officeClipboardText();
    // Plain text on the X clipboard of the private display
    // (Screen::VirtualDisplay only).
    QString displayClipboardText();

    // Removes the socket files that an office killed while listening on
    // pipeName with the profile at profileUrl (as given to
    // -env:UserInstallation) leaves in /tmp. stop() does this for its office.
    static void removePipeFiles(const QString& pipeName, const QString& profileUrl);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
