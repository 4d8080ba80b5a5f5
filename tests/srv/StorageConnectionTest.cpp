// Connections, transactions, binding and reading results, on SQLite and (when
// ORE_TEST_PG_URL names a server) on PostgreSQL with the same test bodies.

#include "tests/srv/StorageTestUtil.h"

#include "core/data/PacketCodec.h"
#include "core/data/RecordSet.h"
#include "core/db/DbError.h"
#include "core/db/SqlStatement.h"

#include <QThread>

#include <gmock/gmock.h>

#include <atomic>
#include <cmath>
#include <future>
#include <latch>
#include <thread>

using ::testing::HasSubstr;

namespace {

class StorageConnectionTest : public EngineTest {
protected:
    // A small table of our own, typed alike on both engines.
    void CreateSample(TDbConnection& db) {
        db.ExecRaw(QStringLiteral("CREATE TABLE AMOSTRA (CODIGO VARCHAR(10) PRIMARY KEY, "
                                  "NOME VARCHAR(30), VALOR %1, DADOS %2, QTDE %3)")
                       .arg(Ddl("REAL", "DOUBLE PRECISION"), Ddl("BLOB", "BYTEA"),
                            Ddl("INTEGER", "BIGINT")));
    }
    int Count(TDbConnection& db, const QString& table) {
        TSqlStatement st(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
        st.Exec();
        EXPECT_TRUE(st.Next());
        return st.Value(0).toInt();
    }
};

std::string Message(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const Exception& e) {
        return e.Message().toStdString();
    }
    return {};
}

} // namespace

TEST_P(StorageConnectionTest, EachThreadHasItsOwnConnection) {
    TDbConnection& mine = OpenDatabase(Url());
    EXPECT_EQ(&OpenDatabase(Url()), &mine);
    EXPECT_EQ(mine.Thread(), QThread::currentThread());

    std::promise<QString> otherName;
    std::thread other([&] {
        TDbConnection& theirs = OpenDatabase(Url());
        // A connection opened elsewhere is refused here, not silently shared.
        const std::string refusal = Message([&] { mine.Database(); });
        otherName.set_value(refusal.empty() ? QString() : theirs.Name());
    });
    other.join();
    const QString name = otherName.get_future().get();
    EXPECT_FALSE(name.isEmpty()) << "the other thread could use this thread's connection";
    EXPECT_NE(name, mine.Name());
    EXPECT_TRUE(mine.Database().isOpen());
}

TEST_P(StorageConnectionTest, WriteTransactionsOfTwoThreadsDoNotInterleave) {
    {
        TDbConnection db(Url());
        db.ExecRaw(QStringLiteral("CREATE TABLE CONTADOR (N INTEGER NOT NULL)"));
        db.ExecRaw(QStringLiteral("INSERT INTO CONTADOR VALUES (0)"));
    }
    // Read, then write what was read: without a lock taken at the start, two
    // writers lose updates (PostgreSQL) or fail on the lock upgrade (SQLite).
    constexpr int kRounds = 150;
    std::latch ready(2); // both connections open before either starts
    std::atomic<int> failures{0};
    std::string firstFailure;
    std::mutex failureLock;
    auto writer = [&] {
        bool arrived = false;
        try {
            TDbConnection db(Url());
            TSqlStatement read(db, QStringLiteral("SELECT N FROM CONTADOR"));
            TSqlStatement write(db, QStringLiteral("UPDATE CONTADOR SET N = :N"));
            arrived = true;
            ready.arrive_and_wait();
            for (int i = 0; i < kRounds; ++i) {
                TTransaction tx(db);
                read.Exec();
                read.Next();
                const int n = read.Value(0).toInt();
                read.Query().finish();
                write.Exec({{QStringLiteral("N"), n + 1}});
                tx.Commit();
            }
        } catch (const std::exception& e) {
            if (!arrived)
                ready.count_down(); // do not leave the other thread waiting
            std::lock_guard lock(failureLock);
            if (failures++ == 0)
                firstFailure = e.what();
        }
    };
    std::thread a(writer), b(writer);
    a.join();
    b.join();
    ASSERT_EQ(failures.load(), 0) << firstFailure;
    TDbConnection db(Url());
    TSqlStatement st(db, QStringLiteral("SELECT N FROM CONTADOR"));
    st.Exec();
    ASSERT_TRUE(st.Next());
    EXPECT_EQ(st.Value(0).toInt(), 2 * kRounds);
}

TEST_P(StorageConnectionTest, TransactionsRollBackUnlessCommitted) {
    TDbConnection db(Url());
    CreateSample(db);
    const QString insert = QStringLiteral("INSERT INTO AMOSTRA (CODIGO) VALUES (:C)");
    {
        TTransaction tx(db);
        ExecSql(db, insert, {{QStringLiteral("C"), QStringLiteral("A")}});
    }
    EXPECT_EQ(Count(db, QStringLiteral("AMOSTRA")), 0);
    EXPECT_FALSE(db.InTransaction());

    EXPECT_THROW(
        {
            TTransaction tx(db);
            ExecSql(db, insert, {{QStringLiteral("C"), QStringLiteral("B")}});
            ExecSql(db, insert, {{QStringLiteral("C"), QStringLiteral("B")}}); // duplicate key
            tx.Commit();
        },
        EDbError);
    EXPECT_EQ(Count(db, QStringLiteral("AMOSTRA")), 0);

    {
        TTransaction tx(db);
        EXPECT_THROW(TTransaction(db, TTransaction::TMode::Read), EDbError);
        ExecSql(db, insert, {{QStringLiteral("C"), QStringLiteral("C")}});
        tx.Commit();
        EXPECT_THROW(tx.Commit(), EDbError);
    }
    EXPECT_EQ(Count(db, QStringLiteral("AMOSTRA")), 1);
}

TEST_P(StorageConnectionTest, EveryPlaceholderIsBoundAndNoOtherName) {
    TDbConnection db(Url());
    CreateSample(db);
    TSqlStatement st(db,
                     QStringLiteral("INSERT INTO AMOSTRA (CODIGO, NOME) VALUES (:CODIGO, :NOME)"));
    EXPECT_THAT(Message([&] { st.Bind(QStringLiteral("NOMEX"), 1); }), HasSubstr(":NOMEX"));
    st.Bind(QStringLiteral(":codigo"), QStringLiteral("X1")); // any case, colon or not
    EXPECT_THAT(Message([&] { st.Exec(); }), HasSubstr(":NOME"));
    EXPECT_EQ(Count(db, QStringLiteral("AMOSTRA")), 0);

    // A name used twice takes one value; a null QVariant is SQL NULL.
    st.Bind(QStringLiteral("NOME"), QVariant()).Exec();
    TSqlStatement q(db, QStringLiteral("SELECT CODIGO FROM AMOSTRA WHERE CODIGO = :C OR "
                                       "(NOME IS NULL AND CODIGO = :C)"));
    q.Exec({{QStringLiteral("C"), QStringLiteral("X1")}});
    ASSERT_TRUE(q.Next());
    EXPECT_EQ(q.Value(QStringLiteral("codigo")).toString(), QStringLiteral("X1"));
}

TEST_P(StorageConnectionTest, ValuesComeBackExactly) {
    TDbConnection db(Url());
    CreateSample(db);
    // An OLE date with a time to the millisecond, Unicode text, bytes with NULs.
    const double when = 46437.812345678912;
    const QString name = QStringLiteral("Ação 😀 'x' \\ %_");
    const QByteArray bytes("{\\rtf1 \0\xff\x80}", 12);
    ExecSql(db,
            QStringLiteral("INSERT INTO AMOSTRA (CODIGO, NOME, VALOR, DADOS, QTDE) "
                           "VALUES (:C, :N, :V, :D, :Q)"),
            {{QStringLiteral("C"), QStringLiteral("K")},
             {QStringLiteral("N"), name},
             {QStringLiteral("V"), when},
             {QStringLiteral("D"), bytes},
             {QStringLiteral("Q"), qint64(1) << 40}});
    TSqlStatement st(db, QStringLiteral("SELECT NOME, VALOR, DADOS, QTDE FROM AMOSTRA"));
    st.Exec();
    ASSERT_TRUE(st.Next());
    EXPECT_EQ(st.Value(0).toString(), name);
    EXPECT_EQ(st.Value(1).toDouble(), when);
    EXPECT_EQ(st.Value(2).toByteArray(), bytes);
    EXPECT_EQ(st.Value(3).toLongLong(), qint64(1) << 40);
}

TEST_P(StorageConnectionTest, ResultsLoadIntoRecordSetLayoutsByNameIgnoringCase) {
    TDbConnection db(Url());
    CreateSample(db);
    ExecSql(db, QStringLiteral("INSERT INTO AMOSTRA (CODIGO, NOME, VALOR, DADOS) VALUES "
                               "('B', 'Bolo', 46000.5, NULL), ('A', NULL, NULL, NULL)"));
    // Layout order differs from the statement's, and names differ in case.
    const TFieldDefs layout = {
        FloatField(QStringLiteral("VALOR")), StrField(QStringLiteral("codigo"), 10),
        StrField(QStringLiteral("NOME"), 30), DateField(QStringLiteral("VALOR_CALC")).Calculated(),
        BlobField(QStringLiteral("Dados"))};
    TSqlStatement st(db, QStringLiteral("SELECT codigo, NOME, Valor, DADOS FROM AMOSTRA "
                                        "ORDER BY CODIGO"));
    st.Exec();
    TRecordSet rs(layout);
    st.ReadInto(rs);
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.FieldByName(QStringLiteral("CODIGO")).AsString(), QStringLiteral("A"));
    EXPECT_TRUE(rs.FieldByName(QStringLiteral("NOME")).IsNull());
    EXPECT_TRUE(rs.FieldByName(QStringLiteral("VALOR")).IsNull());
    rs.Next();
    EXPECT_EQ(rs.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("Bolo"));
    EXPECT_EQ(rs.FieldByName(QStringLiteral("VALOR")).AsFloat(), 46000.5);
    EXPECT_EQ(rs.ChangeCount(), 0);
}

TEST_P(StorageConnectionTest, ResultsThatDoNotFitTheLayoutAreRefused) {
    TDbConnection db(Url());
    CreateSample(db);
    ExecSql(db, QStringLiteral("INSERT INTO AMOSTRA (CODIGO, NOME) VALUES ('A', 'Salão Cristal')"));
    const QString select = QStringLiteral("SELECT CODIGO, NOME FROM AMOSTRA");
    // "Salão Cristal" is 13 characters (14 bytes): it fits 13, not 12.
    EXPECT_NO_THROW(SelectPacket(db, select, {}, {StrField(QStringLiteral("NOME"), 13)}));
    EXPECT_THAT(
        Message([&] { SelectPacket(db, select, {}, {StrField(QStringLiteral("NOME"), 12)}); }),
        HasSubstr("NOME"));
    EXPECT_THAT(
        Message([&] { SelectPacket(db, select, {}, {StrField(QStringLiteral("NMFILIAL"), 30)}); }),
        HasSubstr("NMFILIAL"));
    EXPECT_THAT(
        Message([&] { SelectPacket(db, select, {}, {FloatField(QStringLiteral("NOME"))}); }),
        HasSubstr("NOME"));
}

// Texts go from the result to the packet through one buffer reused for every
// cell: each must arrive whole and alone, whatever came before it.
TEST_P(StorageConnectionTest, TextsReachTheRecordSetExactly) {
    TDbConnection db(Url());
    CreateSample(db);
    const std::vector<std::pair<QString, QVariant>> rows = {
        {QStringLiteral("A"), QStringLiteral("Ação 😀 'x' \\ %_ e mais")},
        {QStringLiteral("B"), QStringLiteral("Bé")},
        {QStringLiteral("C"), QStringLiteral("")},
        {QStringLiteral("D"), QVariant()},
        {QStringLiteral("E"), QStringLiteral("😀😀😀")}};
    for (const auto& [code, name] : rows)
        ExecSql(db, QStringLiteral("INSERT INTO AMOSTRA (CODIGO, NOME) VALUES (:C, :N)"),
                {{QStringLiteral("C"), code}, {QStringLiteral("N"), name}});
    TSqlStatement st(db, QStringLiteral("SELECT CODIGO, NOME, NOME AS TEXTO FROM AMOSTRA "
                                        "ORDER BY CODIGO"));
    st.Exec();
    TRecordSet rs({StrField(QStringLiteral("CODIGO"), 10), StrField(QStringLiteral("NOME"), 30),
                   MemoField(QStringLiteral("TEXTO"))});
    st.ReadInto(rs);
    ASSERT_EQ(rs.RecordCount(), int(rows.size()));
    for (const auto& [code, name] : rows) {
        SCOPED_TRACE(code.toStdString());
        ASSERT_EQ(rs.FieldByName(QStringLiteral("CODIGO")).AsString(), code);
        for (const char* field : {"NOME", "TEXTO"}) {
            EXPECT_EQ(rs.FieldByName(QLatin1String(field)).IsNull(), name.isNull());
            EXPECT_EQ(rs.FieldByName(QLatin1String(field)).AsString(), name.toString());
        }
        rs.Next();
    }

    // A size counts characters, not UTF-16 units: three emoji take six.
    const QString emoji = QStringLiteral("SELECT NOME FROM AMOSTRA WHERE CODIGO = 'E'");
    EXPECT_NO_THROW(SelectPacket(db, emoji, {}, {StrField(QStringLiteral("NOME"), 3)}));
    EXPECT_THAT(
        Message([&] { SelectPacket(db, emoji, {}, {StrField(QStringLiteral("NOME"), 2)}); }),
        HasSubstr("3 caracteres"));
}

TEST_P(StorageConnectionTest, StatementErrorsCarryTheEnginesText) {
    TDbConnection db(Url());
    EXPECT_THAT(Message([&] { db.ExecRaw(QStringLiteral("SELECT * FROM TABELA_QUE_NAO_EXISTE")); }),
                HasSubstr("TABELA_QUE_NAO_EXISTE"));
    EXPECT_THAT(Message([&] { TSqlStatement(db, QStringLiteral("SELEC 1")).Exec(); }),
                HasSubstr("SELEC 1"));
}

ORE_INSTANTIATE_ENGINES(StorageConnectionTest);

TEST(StorageOpenTest, UnreachableDatabasesFailWithClearMessages) {
    const std::string sqlite = Message(
        [] { TDbConnection db(DbUrl::Parse(QStringLiteral("/pasta/que/nao/existe/ore.db"))); });
    EXPECT_THAT(sqlite, HasSubstr("/pasta/que/nao/existe/ore.db"));
    // Port 1 on the loopback: refused at once, nothing listens there.
    const std::string pg = Message([] {
        TDbConnection db(DbUrl::Parse(QStringLiteral("postgresql://ore:segredo@127.0.0.1:1/ore")));
    });
    EXPECT_THAT(pg, HasSubstr("127.0.0.1:1/ore"));
    EXPECT_THAT(pg, ::testing::Not(HasSubstr("segredo")));
}
