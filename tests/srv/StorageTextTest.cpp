// Database URLs, placeholders, "contains" patterns and script splitting: the
// pieces of the storage layer that need no database.

#include "core/db/DbError.h"
#include "core/db/DbUrl.h"
#include "core/db/SqlStatement.h"
#include "core/db/SqlText.h"
#include "storage/Schema.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

QString ParseError(const QString& text) {
    try {
        DbUrl::Parse(text);
    } catch (const EDbError& e) {
        return e.Message();
    }
    return {};
}

} // namespace

TEST(DbUrlTest, AcceptsFilePathsAndSqliteUrls) {
    for (const char* text : {"/tmp/ore.db", "sqlite:/tmp/ore.db", "sqlite:///tmp/ore.db"}) {
        const DbUrl url = DbUrl::Parse(QString::fromLatin1(text));
        EXPECT_EQ(url.dialect, TDialect::SQLite) << text;
        EXPECT_EQ(url.path, QStringLiteral("/tmp/ore.db")) << text;
    }
    EXPECT_EQ(DbUrl::Parse(QStringLiteral("var/ore.db")).path, QStringLiteral("var/ore.db"));
    EXPECT_EQ(DbUrl::Parse(QStringLiteral("sqlite:dados/ore.db")).path,
              QStringLiteral("dados/ore.db"));
}

TEST(DbUrlTest, ReadsEveryPartOfAPostgresUrl) {
    const DbUrl url =
        DbUrl::Parse(QStringLiteral("postgresql://ana:s%40nha%3A1@db.local:6543/ore"));
    EXPECT_EQ(url.dialect, TDialect::PostgreSQL);
    EXPECT_EQ(url.user, QStringLiteral("ana"));
    EXPECT_EQ(url.password, QStringLiteral("s@nha:1"));
    EXPECT_EQ(url.host, QStringLiteral("db.local"));
    EXPECT_EQ(url.port, 6543);
    EXPECT_EQ(url.database, QStringLiteral("ore"));
    // The password never shows.
    EXPECT_FALSE(url.Display().contains(QStringLiteral("nha")));
    EXPECT_TRUE(url.Display().contains(QStringLiteral("db.local:6543/ore")));

    const DbUrl bare = DbUrl::Parse(QStringLiteral("postgres://localhost/ore"));
    EXPECT_EQ(bare.port, 5432);
    EXPECT_TRUE(bare.user.isEmpty());
}

TEST(DbUrlTest, RefusesBadUrlsSayingWhy) {
    const std::map<QString, QString> cases = {
        {QString(), QStringLiteral("não informado")},
        {QStringLiteral("   "), QStringLiteral("não informado")},
        {QStringLiteral("mysql://h/db"), QStringLiteral("não suportado")},
        {QStringLiteral("postgresql://h"), QStringLiteral("nome do banco")},
        {QStringLiteral("postgresql://h/"), QStringLiteral("nome do banco")},
        {QStringLiteral("postgresql:///db"), QStringLiteral("servidor")},
        {QStringLiteral("postgresql://h:99999/db"), QStringLiteral("inválido")},
        {QStringLiteral("postgresql://h:0/db"), QStringLiteral("porta")},
        {QStringLiteral("postgresql://h/db/x"), QStringLiteral("\"/\"")},
        {QStringLiteral("postgresql://h/db?sslmode=off"), QStringLiteral("opções")},
        {QStringLiteral("postgresql:db"), QStringLiteral("postgresql://")},
        {QStringLiteral("sqlite:"), QStringLiteral("caminho")},
    };
    for (const auto& [text, why] : cases) {
        const QString error = ParseError(text);
        EXPECT_TRUE(error.contains(why))
            << "\"" << text.toStdString() << "\" gave \"" << error.toStdString() << "\"";
    }
}

TEST(SqlPlaceholdersTest, FindsNamesAsQtBindsThem) {
    EXPECT_EQ(SqlPlaceholders(QStringLiteral(
                  "SELECT :A, ':B', \"x:C\", X::INTEGER, :D_1 FROM T WHERE Y = :a OR Z = :A")),
              QStringList({QStringLiteral("A"), QStringLiteral("D_1")}));
    // A quote inside a literal is written twice; the scan goes on after it.
    EXPECT_EQ(SqlPlaceholders(QStringLiteral("SELECT 'O''Brien:X', :Y")),
              QStringList({QStringLiteral("Y")}));
    EXPECT_TRUE(SqlPlaceholders(QStringLiteral("SELECT 1")).isEmpty());
}

TEST(ContainsPatternTest, EscapesWildcardsAndTheEscapeCharacter) {
    EXPECT_EQ(ContainsPattern(QStringLiteral("ana")), QStringLiteral("%ana%"));
    EXPECT_EQ(ContainsPattern(QStringLiteral("50%_a\\b")), QStringLiteral("%50\\%\\_a\\\\b%"));
    EXPECT_EQ(ContainsPattern(QString()), QStringLiteral("%%"));
    EXPECT_EQ(ContainsCondition(QStringLiteral("C.NMFANTCLIE"), QStringLiteral("P_NOME")),
              QStringLiteral("ore_fold(C.NMFANTCLIE) LIKE ore_fold(:P_NOME) ESCAPE '\\'"));
}

TEST(SplitSqlScriptTest, SplitsOnlyAtSemicolonsOutsideQuotesAndBodies) {
    const QString script =
        QStringLiteral("-- heading; not a statement\n"
                       "CREATE TABLE A (X TEXT DEFAULT 'a;b');\n"
                       "/* block; comment */ INSERT INTO A VALUES ('it''s; fine');;\n"
                       "CREATE FUNCTION F() RETURNS INT LANGUAGE SQL AS $$ SELECT 1; $$;\n"
                       "DO $do$ BEGIN EXECUTE $f$SELECT ';'$f$; END $do$;\n"
                       "SELECT \"semi;colon\" FROM A\n"
                       "-- trailing comment only;\n");
    const QStringList statements = SplitSqlScript(script);
    ASSERT_EQ(statements.size(), 5) << statements.join(QStringLiteral("\n----\n")).toStdString();
    EXPECT_TRUE(statements[0].endsWith(QStringLiteral("DEFAULT 'a;b')")));
    EXPECT_TRUE(statements[1].endsWith(QStringLiteral("('it''s; fine')")));
    EXPECT_TRUE(statements[2].endsWith(QStringLiteral("$$ SELECT 1; $$")));
    EXPECT_TRUE(statements[3].endsWith(QStringLiteral("END $do$")));
    EXPECT_TRUE(statements[4].startsWith(QStringLiteral("SELECT \"semi;colon\"")));
}

namespace {

// Table -> column names of a schema script.
std::map<QString, std::set<QString>> TablesOf(TDialect dialect) {
    std::map<QString, std::set<QString>> tables;
    static const QRegularExpression create(QStringLiteral("CREATE TABLE (\\w+) \\((.*)\\)"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression column(QStringLiteral("^\\s*([A-Z][A-Z0-9_]*) [A-Z]"));
    for (const QString& statement : SplitSqlScript(SchemaScript(dialect))) {
        const auto m = create.match(statement);
        if (!m.hasMatch())
            continue;
        auto& columns = tables[m.captured(1)];
        for (const QString& line : m.captured(2).split(u'\n')) {
            const auto c = column.match(line);
            if (c.hasMatch() && c.captured(1) != u"PRIMARY" && c.captured(1) != u"FOREIGN" &&
                c.captured(1) != u"UNIQUE" && c.captured(1) != u"CHECK")
                columns.insert(c.captured(1));
        }
    }
    return tables;
}

} // namespace

TEST(SchemaScriptTest, BothEnginesDefineTheSameTablesAndColumns) {
    const auto sqlite = TablesOf(TDialect::SQLite);
    const auto postgres = TablesOf(TDialect::PostgreSQL);
    ASSERT_GT(sqlite.size(), 40u);
    EXPECT_EQ(sqlite, postgres);
}
