// pelinart-fcitx5-add: puts the input method "Hán Nôm (Pelinart)" into the
// current input method group of the running fcitx5, through fcitx5's own
// D-Bus controller, and says what it did. Until the input method is in the
// group, `fcitx5-remote -s pelinart` does nothing and says nothing.
#include "i18n/language.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QList>
#include <QTextStream>
#include <cstdio>

namespace {

// The fcitx5 bus name, the controller's object path and interface, and the unique name of the
// input method to add.
const QString service = QStringLiteral("org.fcitx.Fcitx5");
const QString controllerPath = QStringLiteral("/controller");
const QString controller = QStringLiteral("org.fcitx.Fcitx.Controller1");
const QString engine = QStringLiteral("pelinart");

// One entry of a group's item list, sent over D-Bus as a structure of two strings: the input
// method's name and its layout.
struct GroupItem {
    QString name;
    QString layout;
};

QDBusArgument& operator<<(QDBusArgument& out, const GroupItem& item) {
    out.beginStructure();
    out << item.name << item.layout;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, GroupItem& item) {
    in.beginStructure();
    in >> item.name >> item.layout;
    in.endStructure();
    return in;
}

// One call of fcitx5's controller; the reply, or an error reply.
QDBusMessage call(const QDBusConnection& bus, const QString& method,
                  const QList<QVariant>& arguments = {}) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(service, controllerPath, controller, method);
    message.setArguments(arguments);
    // Blocks for up to 10000 ms. A failure or timeout comes back as an ErrorMessage, which each
    // caller checks through type().
    return bus.call(message, QDBus::Block, 10000);
}

} // namespace

// Lets QVariant carry GroupItem. This is needed for QVariant::fromValue(items) when the changed
// list is sent back.
Q_DECLARE_METATYPE(GroupItem)

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    i18n::Translations::install(i18n::Language::System);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() > 1) {
        out << QCoreApplication::translate(
                   "pelinart-fcitx5-add",
                   "Usage: pelinart-fcitx5-add\n"
                   "Adds the input method Hán Nôm (Pelinart) to the current input method group "
                   "of the running fcitx5, and says what it did.\n"
                   "Exit status: 0 added or already there, 1 fcitx5 is not running or does not "
                   "know the input method, 2 no session bus or another failure.")
            << "\n";
        // Any argument prints the usage. Only a first argument of exactly --help exits 0, so
        // "--foo" exits 2.
        return args.value(1) == QLatin1String("--help") ? 0 : 2;
    }
    // Must come before the item list is read from a reply or marshalled into the change request
    // below.
    qDBusRegisterMetaType<GroupItem>();
    qDBusRegisterMetaType<QList<GroupItem>>();

    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        err << "pelinart-fcitx5-add: "
            << QCoreApplication::translate(
                   "pelinart-fcitx5-add",
                   "there is no D-Bus session here (%1): run this inside your desktop session")
                   .arg(bus.lastError().message())
            << "\n";
        return 2;
    }
    // Asked of the bus, not of fcitx5: a call to fcitx5's name would start
    // a second fcitx5 when none runs.
    if (!bus.interface()->isServiceRegistered(service).value()) {
        err << "pelinart-fcitx5-add: "
            << QCoreApplication::translate(
                   "pelinart-fcitx5-add",
                   "fcitx5 is not running: start it (fcitx5 -d, or log in to a desktop that "
                   "starts it), then run this again")
            << "\n";
        return 1;
    }
    const QDBusMessage available = call(bus, QStringLiteral("AvailableInputMethods"));
    if (available.type() == QDBusMessage::ErrorMessage) {
        err << "pelinart-fcitx5-add: "
            << QCoreApplication::translate("pelinart-fcitx5-add", "fcitx5 did not answer: %1")
                   .arg(available.errorMessage())
            << "\n";
        return 2;
    }
    bool known = false;
    {
        // Each entry of the reply is a structure of six strings and a bool. Every field is
        // extracted, even though only uniqueName is used, so that the reader moves on to the next
        // structure.
        const QDBusArgument list = available.arguments().value(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString uniqueName, name, nativeName, icon, label, language;
            bool configurable = false;
            list.beginStructure();
            list >> uniqueName >> name >> nativeName >> icon >> label >> language >> configurable;
            list.endStructure();
            // The loop does not stop at a match, so the array is read to its end before endArray.
            known = known || uniqueName == engine;
        }
        list.endArray();
    }
    if (!known) {
        err << "pelinart-fcitx5-add: "
            << QCoreApplication::translate(
                   "pelinart-fcitx5-add",
                   "fcitx5 does not know the input method pelinart: install pelinart-fcitx5, "
                   "restart fcitx5 (fcitx5 -r), then run this again")
            << "\n";
        return 1;
    }

    const QDBusMessage current = call(bus, QStringLiteral("CurrentInputMethodGroup"));
    // If the first call failed, group is empty, and the info call still goes out with it. Both
    // replies are checked together just below.
    const QString group = current.arguments().value(0).toString();
    const QDBusMessage info = call(bus, QStringLiteral("InputMethodGroupInfo"), {group});
    if (current.type() == QDBusMessage::ErrorMessage || info.type() == QDBusMessage::ErrorMessage ||
        info.arguments().size() != 2) {
        err << "pelinart-fcitx5-add: "
            << QCoreApplication::translate("pelinart-fcitx5-add",
                                           "fcitx5 did not say which input methods its group holds")
            << "\n";
        return 2;
    }
    const QString layout = info.arguments().value(0).toString();
    QList<GroupItem> items;
    info.arguments().value(1).value<QDBusArgument>() >> items;
    for (const GroupItem& item : items) {
        if (item.name == engine) {
            out << QCoreApplication::translate(
                       "pelinart-fcitx5-add",
                       "Hán Nôm (Pelinart) is already in the input method group \"%1\"; switch "
                       "to it with fcitx5's switch key or: fcitx5-remote -s pelinart")
                       .arg(group)
                << "\n";
            return 0;
        }
    }
    // Appended last with an empty layout, so the items already in the group keep their order.
    items.append({engine, QString()});
    // The whole list goes back with the group's own layout, replacing what the group held.
    const QDBusMessage set = call(bus, QStringLiteral("SetInputMethodGroupInfo"),
                                  {group, layout, QVariant::fromValue(items)});
    if (set.type() == QDBusMessage::ErrorMessage) {
        err << "pelinart-fcitx5-add: "
            << QCoreApplication::translate("pelinart-fcitx5-add", "fcitx5 refused the change: %1")
                   .arg(set.errorMessage())
            << "\n";
        return 2;
    }
    out << QCoreApplication::translate(
               "pelinart-fcitx5-add",
               "Added Hán Nôm (Pelinart) to the input method group \"%1\"; switch to it with "
               "fcitx5's switch key or: fcitx5-remote -s pelinart")
               .arg(group)
        << "\n";
    return 0;
}
