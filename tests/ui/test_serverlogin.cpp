#include "engine.h"
#include "passwordprompts.h"
#include "passwordrole.h"
#include "serveraddress.h"
#include "serverlogin.h"
#include "testserver.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>

namespace {

const QString Right = QStringLiteral("<the role's password>");

} // namespace

// Opening a database whose server asks for a password: from libpq's password file, PGPASSWORD, or the user.
class TestServerLogin : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void passwordAsked_data();
    void passwordAsked();
    void otherFailuresAreNotAsked_data();
    void otherFailuresAreNotAsked();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Engine> m_engine;
};

void TestServerLogin::init()
{
    static int n = 0;
    m_engine = std::make_unique<Engine>(QStringLiteral("login%1").arg(++n));
    // The user's own password file and variable are no part of the test.
    qputenv("PGPASSFILE", m_dir.filePath(QStringLiteral("nincs.pgpass")).toLocal8Bit());
    qunsetenv("PGPASSWORD");
}

void TestServerLogin::cleanup()
{
    m_engine.reset();
}

void TestServerLogin::passwordAsked_data()
{
    QTest::addColumn<QString>("given");      // where libpq finds a password: "", "pgpass", "wrong pgpass", "PGPASSWORD"
    QTest::addColumn<QVariantList>("typed"); // invalid: Mégsem
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QList<bool>>("again"); // per dialog: it said the password before was refused

    QTest::newRow("typed right") << "" << QVariantList{Right} << true << QList<bool>{false};
    QTest::newRow("wrong, then right") << "" << QVariantList{"rossz", Right} << true << QList<bool>{false, true};
    QTest::newRow("empty, then right") << "" << QVariantList{"", Right} << true << QList<bool>{false, true};
    QTest::newRow("cancelled") << "" << QVariantList{QVariant()} << false << QList<bool>{false};
    QTest::newRow("wrong, then cancelled")
        << "" << QVariantList{"rossz", QVariant()} << false << QList<bool>{false, true};
    QTest::newRow("password file") << "pgpass" << QVariantList{} << true << QList<bool>{};
    QTest::newRow("PGPASSWORD") << "PGPASSWORD" << QVariantList{} << true << QList<bool>{};
    QTest::newRow("wrong password file, typed right")
        << "wrong pgpass" << QVariantList{Right} << true << QList<bool>{false};
}

void TestServerLogin::passwordAsked()
{
    QFETCH(QString, given);
    QFETCH(QVariantList, typed);
    QFETCH(bool, opened);
    QFETCH(QList<bool>, again);
    if (!TestServer::inUse())
        QSKIP("needs the PostgreSQL test server (the _pg run)");
    const PasswordRole role;
    for (QVariant &answer : typed)
        if (answer == Right)
            answer = role.password;
    if (given.endsWith(QLatin1String("pgpass"))) {
        const QString path = m_dir.filePath(QStringLiteral("pgpass"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("%1:%2:%3:%4:%5\n")
                       .arg(role.host)
                       .arg(role.port)
                       .arg(role.database, role.user, given == "pgpass" ? role.password : QStringLiteral("rossz"))
                       .toUtf8());
        file.close();
        // libpq reads a password file only when nobody else may.
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        qputenv("PGPASSFILE", path.toLocal8Bit());
    } else if (given == "PGPASSWORD") {
        qputenv("PGPASSWORD", role.password.toUtf8());
    }

    PasswordPrompts prompts(typed);
    QCOMPARE(OpenAskingPassword(*m_engine, role.address()), opened);
    QCOMPARE(m_engine->isOpen(), opened);
    QList<bool> saidAgain;
    for (const PasswordPrompts::Seen &dialog : prompts.seen) {
        saidAgain.append(dialog.again);
        QCOMPARE(dialog.title, QStringLiteral("Jelszó"));
        QVERIFY(dialog.masked);
        QCOMPARE(dialog.database, ServerAddress::parse(role.address())->displayName());
        QCOMPARE(dialog.user, role.user);
    }
    QCOMPARE(saidAgain, again);
    if (!opened)
        return;
    QCOMPARE(m_engine->folder(), role.address());
    QVERIFY(m_engine->tables().contains(QStringLiteral("kassza"))); // an empty database got the program's tables
    // The engine keeps the password typed for the run: opening again asks nothing.
    m_engine->close();
    qputenv("PGPASSFILE", m_dir.filePath(QStringLiteral("nincs.pgpass")).toLocal8Bit());
    qunsetenv("PGPASSWORD");
    if (given.isEmpty() || given == "wrong pgpass")
        m_engine->open(role.address());
}

void TestServerLogin::otherFailuresAreNotAsked_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("needsServer");
    QTest::addColumn<QString>("failure"); // the start of the message; empty: it opens

    QTest::newRow("folder") << "folder" << false << "";
    QTest::newRow("server not reachable")
        << "postgresql://senki@127.0.0.1:1/dromvel" << false << "Az adatbázis-kiszolgáló nem érhető el.";
    QTest::newRow("password in the address") << "postgresql://senki:titok@127.0.0.1/dromvel" << false
                                             << "Hibás kiszolgáló cím: postgresql://senki:titok@127.0.0.1/dromvel";
    QTest::newRow("missing database") << "missing" << true << "Az adatbázis nem létezik a kiszolgálón.";
    QTest::newRow("turned away by pg_hba.conf")
        << "turned away" << true << "A kiszolgáló nem engedi be ezt a munkahelyet";
}

void TestServerLogin::otherFailuresAreNotAsked()
{
    QFETCH(QString, path);
    QFETCH(bool, needsServer);
    QFETCH(QString, failure);
    if (needsServer && !TestServer::inUse())
        QSKIP("needs the PostgreSQL test server (the _pg run)");
    if (path == "folder") {
        path = m_dir.filePath(QStringLiteral("db"));
        QVERIFY(QDir().mkpath(path));
    } else if (path == "missing") {
        // The tests' own role logs in without a password; only the database is missing.
        ServerAddress address = *ServerAddress::parse(TestServer::newDatabase());
        TestServer::dropDatabase(address.toString());
        path = address.toString();
    }
    std::optional<PasswordRole> role;
    if (path == "turned away") {
        role.emplace();
        TestServer::turnAway(role->user);
        path = role->address();
        qputenv("PGPASSWORD", role->password.toUtf8());
    }
    PasswordPrompts prompts({QStringLiteral("bármi")});
    QString message;
    try {
        QVERIFY(OpenAskingPassword(*m_engine, path));
    } catch (const EngineError &e) {
        message = e.message();
    }
    QVERIFY(prompts.seen.isEmpty());
    QVERIFY2(failure.isEmpty() ? message.isEmpty() : message.startsWith(failure), qPrintable(message));
    QCOMPARE(m_engine->isOpen(), failure.isEmpty());
}

QTEST_MAIN(TestServerLogin)
#include "test_serverlogin.moc"
