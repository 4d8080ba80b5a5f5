#pragma once

#include <QString>

enum class TDialect { SQLite, PostgreSQL };

// Where the business database lives: a SQLite file or a PostgreSQL server.
struct DbUrl {
    TDialect dialect = TDialect::SQLite;
    QString path; // SQLite file
    QString host;
    int port = 5432;
    QString user;
    QString password;
    QString database;

    // Accepts a plain file path, "sqlite:PATH" (also "sqlite://PATH") or
    // "postgresql://user:pass@host:port/db" ("postgres://" too; user, password
    // and port optional); throws EDbError saying what is wrong otherwise.
    static DbUrl Parse(const QString& text);
    // The URL without its password, for messages and logs.
    QString Display() const;
    bool operator==(const DbUrl&) const = default;
};

QString DialectName(TDialect dialect);
