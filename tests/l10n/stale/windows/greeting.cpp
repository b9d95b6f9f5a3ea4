// A source with one text that the .ts beside it does not translate: the
// translation check must fail on it.
#include <QCoreApplication>

QString greeting() {
    return QCoreApplication::translate("Greeting", "Hello");
}
