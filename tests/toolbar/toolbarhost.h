// A small look-up window that carries the toolbar the way the dictionary
// windows do: a reading box whose every change is a look-up of the typed
// reading in the dictionary (noted here), a meanings box, and pointer moves
// over the background handed on.
#pragma once

#include "shell/session.h"
#include "tests/common/hanofreading.h"
#include "windows/inputbox.h"
#include "windows/lookupwindow.h"
#include "windows/toolbar.h"
#include "windows/twips.h"

#include <QPlainTextEdit>
#include <QPointer>

class ToolbarHost : public LookupWindow {
public:
    ToolbarHost(Session& session, Toolbar::Host host)
        : LookupWindow(session, Frame::Dialog, QSize(4935, 6120), QPoint(4500, 345),
                       QStringLiteral("Pelinart "), WindowPlaces::FirstPlace::RightEdge),
          host_(host) {
        setObjectName(QStringLiteral("host"));
        rebuild();
    }

    QStringList lookedUp; // the reading box text at each change
    QStringList found;    // the characters of the last look-up
    Toolbar* toolbar() const { return toolbar_; }
    InputBox* readingBox() const { return reading_; }
    QPlainTextEdit* meaningsBox() const { return meanings_; }

protected:
    void buildControls(QWidget* design) override {
        reading_ = new InputBox(design);
        reading_->setObjectName(QStringLiteral("TextBox1"));
        reading_->setGeometry(twipsRect(450, 750, 1380, 465));
        connect(reading_, &QLineEdit::textChanged, this, [this](const QString& text) {
            lookedUp << text;
            found = hanOfReading(session().store(), text);
        });
        meanings_ = new QPlainTextEdit(design);
        meanings_->setObjectName(QStringLiteral("TextBox2"));
        meanings_->setGeometry(twipsRect(435, 1320, 2985, 4590));
        meanings_->setReadOnly(true);
        toolbar_ = new Toolbar(session(), host_, design, reading_, meanings_);
    }
    void pointerMoved(QPoint at) override {
        if (toolbar_)
            toolbar_->pointerMoved(at);
    }

private:
    Toolbar::Host host_;
    QPointer<InputBox> reading_;
    QPointer<QPlainTextEdit> meanings_;
    QPointer<Toolbar> toolbar_;
};
