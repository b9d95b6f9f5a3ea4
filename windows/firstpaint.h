// Runs a piece of work right after a widget has been painted, so work that
// is not needed for the first picture (loading an index, checking a file)
// never delays it.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

class FirstPaint : public QObject {
    Q_OBJECT

public:
    // Calls then() from the event loop once widget's next paint is done.
    // Nothing runs when widget is destroyed first.
    static void then(QWidget* widget, std::function<void()> then);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FirstPaint(QWidget* widget, std::function<void()> then);

    std::function<void()> then_;
};
