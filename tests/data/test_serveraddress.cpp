#include "serveraddress.h"

#include <QtTest>

class TestServerAddress : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("database");

        QTest::newRow("full") << "postgresql://penztar@szerver:5433/dromvel" << true << "penztar" << "szerver" << 5433
                              << "dromvel";
        QTest::newRow("host and database") << "postgresql://szerver/dromvel" << true << "" << "szerver" << 0
                                           << "dromvel";
        QTest::newRow("scheme in capitals, spaces") << "  PostgreSQL://10.0.0.5/konyv  " << true << "" << "10.0.0.5"
                                                    << 0 << "konyv";
        QTest::newRow("local socket") << "postgresql:///dromvel" << true << "" << "" << 0 << "dromvel";
        QTest::newRow("IPv6 with port") << "postgresql://u@[::1]:5432/db" << true << "u" << "::1" << 5432 << "db";
        QTest::newRow("accented database name") << "postgresql://szerver/pénztár" << true << "" << "szerver" << 0
                                                << "pénztár";
        QTest::newRow("folder") << "/home/user/dromvel" << false << "" << "" << 0 << "";
        QTest::newRow("other scheme") << "mysql://szerver/dromvel" << false << "" << "" << 0 << "";
        QTest::newRow("no database") << "postgresql://szerver" << false << "" << "" << 0 << "";
        QTest::newRow("empty database") << "postgresql://szerver/" << false << "" << "" << 0 << "";
        QTest::newRow("path below the database") << "postgresql://szerver/a/b" << false << "" << "" << 0 << "";
        QTest::newRow("password in the address") << "postgresql://u:titok@szerver/db" << false << "" << "" << 0 << "";
        QTest::newRow("port zero") << "postgresql://szerver:0/db" << false << "" << "" << 0 << "";
        QTest::newRow("port too big") << "postgresql://szerver:65536/db" << false << "" << "" << 0 << "";
        QTest::newRow("port not a number") << "postgresql://szerver:abc/db" << false << "" << "" << 0 << "";
        QTest::newRow("empty port") << "postgresql://szerver:/db" << false << "" << "" << 0 << "";
        QTest::newRow("empty user") << "postgresql://@szerver/db" << false << "" << "" << 0 << "";
        QTest::newRow("options") << "postgresql://szerver/db?sslmode=disable" << false << "" << "" << 0 << "";
        QTest::newRow("space in database") << "postgresql://szerver/a b" << false << "" << "" << 0 << "";
        QTest::newRow("unclosed bracket") << "postgresql://[::1/db" << false << "" << "" << 0 << "";
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const std::optional<ServerAddress> address = ServerAddress::parse(text);
        QCOMPARE(address.has_value(), valid);
        // Whatever starts with the scheme is never taken for a folder, well formed or not.
        QCOMPARE(ServerAddress::isServerPath(text), text.trimmed().startsWith(QStringLiteral("postgresql://"),
                                                                              Qt::CaseInsensitive));
        if (!valid)
            return;
        QTEST(address->user, "user");
        QTEST(address->host, "host");
        QTEST(address->port, "port");
        QTEST(address->database, "database");
        // Written back, it reads the same.
        QCOMPARE(ServerAddress::parse(address->toString()), address);
    }
};

QTEST_GUILESS_MAIN(TestServerAddress)
#include "test_serveraddress.moc"
