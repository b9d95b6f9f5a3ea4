// The password's sources, asked in order: the environment, then the built-in
// password; a source that cannot be read is passed over and named.
#include "secrets/builtinpassword.h"
#include "secrets/environmentpassword.h"
#include "secrets/passwordchain.h"

#include <QRegularExpression>
#include <QtTest>

using secrets::BuiltinPassword;
using secrets::PasswordChain;
using secrets::PasswordLookup;
using secrets::PasswordSource;

namespace {

// A source with a fixed answer, standing for one that is not built yet.
class FixedSource final : public PasswordSource {
public:
    // Answers every lookUp with the same stored PasswordLookup, so a test can place a found,
    // absent or failed answer anywhere in a chain.
    FixedSource(QString name, PasswordLookup answer)
        : name_(std::move(name)), answer_(std::move(answer)) {}
    QString name() const override { return name_; }
    PasswordLookup lookUp() const override { return answer_; }

private:
    QString name_;
    PasswordLookup answer_;
};

} // namespace

class TestPasswordChain : public QObject {
    Q_OBJECT

private slots:
    // Run after each test function and data row, so a variable set by one never reaches the next.
    void cleanup() { qunsetenv("PELINART_PASSWORD"); }

    void standardChain_data() {
        QTest::addColumn<bool>("set");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("from");
        QTest::newRow("not set") << false << QByteArray() << BuiltinPassword::value()
                                 << BuiltinPassword().name();
        QTest::newRow("set") << true << QByteArray("another secret") << QByteArray("another secret")
                             << QStringLiteral("PELINART_PASSWORD");
        // A variable that is set to nothing still counts as found, with an empty password, and the
        // built-in password is not reached.
        QTest::newRow("set but empty")
            << true << QByteArray() << QByteArray() << QStringLiteral("PELINART_PASSWORD");
    }
    void standardChain() {
        QFETCH(bool, set);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, expected);
        QFETCH(QString, from);
        // Cleared first, so a row with set false sees no value from the outside environment.
        qunsetenv("PELINART_PASSWORD");
        if (set)
            qputenv("PELINART_PASSWORD", value);

        const PasswordChain chain = PasswordChain::standard();
        QCOMPARE(chain.sourceNames(),
                 (QStringList{QStringLiteral("PELINART_PASSWORD"), BuiltinPassword().name()}));
        const secrets::ChainedPassword found = chain.find();
        QVERIFY(found.found);
        QCOMPARE(found.password, expected);
        QCOMPARE(found.sourceName, from);
        QVERIFY(found.problems.isEmpty());
    }

    // A source joins before the others (as a keyring would) and answers first.
    void earlierSourceWins() {
        qputenv("PELINART_PASSWORD", "from the environment");
        PasswordChain chain = PasswordChain::standard();
        // prepend puts the source ahead of PELINART_PASSWORD, which is set here and would
        // otherwise answer.
        chain.prepend(std::make_unique<FixedSource>(QStringLiteral("first"),
                                                    PasswordLookup::found("first's")));
        const secrets::ChainedPassword found = chain.find();
        QCOMPARE(found.password, QByteArray("first's"));
        QCOMPARE(found.sourceName, QStringLiteral("first"));
    }

    void failingSourceIsPassedOver() {
        PasswordChain chain;
        chain.append(std::make_unique<FixedSource>(QStringLiteral("locked"),
                                                   PasswordLookup::failed("it is locked")));
        chain.append(
            std::make_unique<FixedSource>(QStringLiteral("empty"), PasswordLookup::absent()));
        chain.append(
            std::make_unique<FixedSource>(QStringLiteral("last"), PasswordLookup::found("last's")));
        // The failed source logs a warning naming it and its reason; ignoreMessage hides that
        // warning and fails the test if it never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("locked.*it is locked"));
        const secrets::ChainedPassword found = chain.find();
        QVERIFY(found.found);
        QCOMPARE(found.password, QByteArray("last's"));
        QCOMPARE(found.sourceName, QStringLiteral("last"));
        // Only the failed source is listed, as "name: reason"; the absent one is passed over
        // without a word.
        QCOMPARE(found.problems, QStringList{QStringLiteral("locked: it is locked")});
    }

    void nothingFound() {
        PasswordChain chain;
        // An empty chain finds nothing rather than failing.
        QVERIFY(!chain.find().found);
        // An environment source for a variable that is never set answers absent, so the chain
        // still finds nothing and the password stays empty.
        chain.append(std::make_unique<secrets::EnvironmentPassword>("PELINART_TEST_UNSET"));
        const secrets::ChainedPassword found = chain.find();
        QVERIFY(!found.found);
        QVERIFY(found.password.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPasswordChain)
#include "test_passwordchain.moc"
