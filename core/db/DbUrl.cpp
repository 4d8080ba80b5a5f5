#include "core/db/DbUrl.h"

#include "core/db/DbError.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

[[noreturn]] void Refuse(const QString& text, const QString& why) {
    throw EDbError(
        QStringLiteral("Endereço de banco de dados inválido \"%1\": %2.").arg(text, why));
}

DbUrl ParsePostgres(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        Refuse(text, url.errorString());
    DbUrl db;
    db.dialect = TDialect::PostgreSQL;
    db.host = url.host();
    if (db.host.isEmpty())
        Refuse(text, QStringLiteral("falta o servidor"));
    if (url.port() == 0)
        Refuse(text, QStringLiteral("porta fora do intervalo de 1 a 65535"));
    db.port = url.port(5432);
    db.user = url.userName(QUrl::FullyDecoded);
    db.password = url.password(QUrl::FullyDecoded);
    db.database = url.path(QUrl::FullyDecoded);
    if (db.database.startsWith(u'/'))
        db.database.remove(0, 1);
    if (db.database.isEmpty())
        Refuse(text, QStringLiteral("falta o nome do banco"));
    if (db.database.contains(u'/'))
        Refuse(text, QStringLiteral("o nome do banco não pode conter \"/\""));
    if (url.hasQuery() || url.hasFragment())
        Refuse(text, QStringLiteral("opções após \"?\" ou \"#\" não são aceitas"));
    return db;
}

} // namespace

DbUrl DbUrl::Parse(const QString& input) {
    const QString text = input.trimmed();
    if (text.isEmpty())
        throw EDbError(QStringLiteral("Banco de dados não informado."));

    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const auto m = scheme.match(text);
    const QString name = m.hasMatch() ? m.captured(1).toLower() : QString();

    if (name == u"postgresql" || name == u"postgres") {
        if (!text.mid(m.capturedLength()).startsWith(u"//"))
            Refuse(text, QStringLiteral("use postgresql://usuário:senha@servidor:porta/banco"));
        return ParsePostgres(text);
    }
    if (name == u"sqlite") {
        QString path = text.mid(m.capturedLength());
        if (path.startsWith(u"//"))
            path.remove(0, 2);
        if (path.isEmpty())
            Refuse(text, QStringLiteral("falta o caminho do arquivo"));
        DbUrl db;
        db.path = path;
        return db;
    }
    // Any other "://" names an engine we do not support; the rest is a file path.
    if (text.contains(QStringLiteral("://")))
        Refuse(text, QStringLiteral("tipo de banco não suportado (use sqlite: ou postgresql://)"));
    DbUrl db;
    db.path = text;
    return db;
}

QString DbUrl::Display() const {
    if (dialect == TDialect::SQLite)
        return QStringLiteral("sqlite:") + path;
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    url.setHost(host);
    url.setPort(port);
    url.setUserName(user);
    url.setPath(u'/' + database);
    return url.toString();
}

QString DialectName(TDialect dialect) {
    return dialect == TDialect::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}
