#include "host/HostOptions.h"

#include "core/db/DbUrl.h"
#include "host/ModuleLoader.h"

#include <QFileInfo>

#include <functional>
#include <map>

const char* const kHostUsage =
    "Uso: ore-host [OPÇÕES]\n"
    "\n"
    "  --server HOST:PORTA  servidor de aplicação (padrão: 127.0.0.1:8211)\n"
    "  --db URL             banco de dados do negócio: arquivo SQLite, sqlite:CAMINHO ou\n"
    "                       postgresql://usuário:senha@host:porta/banco\n"
    "  --operator CÓDIGO    operador que entra (a janela de entrada já o traz)\n"
    "  --branch CÓDIGO      filial em processo (o nome vem da tabela FILIAL; requer --db)\n"
    "  --bound              módulo vinculado à filial\n"
    "  --open CÓDIGO        abre essa tela ao iniciar (por exemplo ORE00800)\n"
    "  --screenshot ARQUIVO salva uma imagem da janela, já com a tela aberta, e sai\n"
    "  --modules PASTA      onde estão os módulos (padrão: a pasta do executável e ../lib)\n"
    "  --tls                fala com o servidor de aplicação por HTTPS, conferindo o\n"
    "                       certificado e o nome do servidor\n"
    "  --ca-file ARQUIVO    autoridades certificadoras (PEM) em que confiar, no lugar\n"
    "                       das do sistema (requer --tls)\n"
    "  --allow-plain-http   permite HTTP simples a um servidor fora deste computador\n"
    "                       (sem ela, só o loopback é aceito sem --tls)\n"
    "  -h, --help           mostra esta ajuda\n"
    "\n"
    "Antes de abrir qualquer tela o operador entra com sua senha na janela de entrada.\n"
    "Com --operator e a senha na variável de ambiente ORE_PASSWORD, entra sem a janela;\n"
    "se o servidor recusar, mostra o motivo e sai com o código 1.\n";

namespace {

void ParseServer(const QString& text, THostOptions& o) {
    const qsizetype colon = text.lastIndexOf(u':');
    bool ok = false;
    const int port = colon > 0 ? text.mid(colon + 1).toInt(&ok) : 0;
    if (colon <= 0 || !ok || port < 1 || port > 65535)
        throw EUsage(QStringLiteral(
                         "--server espera HOST:PORTA (por exemplo 127.0.0.1:8211), recebeu \"%1\".")
                         .arg(text));
    o.serverHost = text.left(colon);
    o.serverPort = port;
}

QString NonEmpty(const QString& name, const QString& value) {
    if (value.trimmed().isEmpty())
        throw EUsage(QStringLiteral("%1 não pode ser vazio.").arg(name));
    return value.trimmed();
}

} // namespace

THostOptions ParseHostOptions(const QStringList& args) {
    using TSetter = std::function<void(THostOptions&, const QString&)>;
    static const std::map<QString, TSetter> kValued = {
        {QStringLiteral("--server"), [](THostOptions& o, const QString& v) { ParseServer(v, o); }},
        {QStringLiteral("--db"),
         [](THostOptions& o, const QString& v) {
             try {
                 DbUrl::Parse(v);
             } catch (const Exception& e) {
                 throw EUsage(QStringLiteral("--db: %1").arg(e.Message()));
             }
             o.db = v;
         }},
        {QStringLiteral("--operator"),
         [](THostOptions& o, const QString& v) {
             o.operador = NonEmpty(QStringLiteral("--operator"), v);
         }},
        {QStringLiteral("--branch"),
         [](THostOptions& o, const QString& v) {
             o.branch = NonEmpty(QStringLiteral("--branch"), v);
         }},
        {QStringLiteral("--open"),
         [](THostOptions& o, const QString& v) {
             try {
                 o.openCode = TModuleLoader::CheckedCode(v);
             } catch (const Exception& e) {
                 throw EUsage(QStringLiteral("--open: %1").arg(e.Message()));
             }
         }},
        {QStringLiteral("--screenshot"),
         [](THostOptions& o, const QString& v) {
             o.screenshot = NonEmpty(QStringLiteral("--screenshot"), v);
         }},
        {QStringLiteral("--ca-file"),
         [](THostOptions& o, const QString& v) {
             if (!QFileInfo(v).isFile())
                 throw EUsage(QStringLiteral("--ca-file: o arquivo \"%1\" não existe.").arg(v));
             o.caFile = v;
         }},
        {QStringLiteral("--modules"),
         [](THostOptions& o, const QString& v) {
             if (!QFileInfo(v).isDir())
                 throw EUsage(QStringLiteral("--modules: a pasta \"%1\" não existe.").arg(v));
             o.modulesDir = v;
         }},
    };

    THostOptions o;
    QStringList seen;
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString name = args[i];
        if (name == u"-h" || name == u"--help") {
            o.help = true;
            continue;
        }
        if (name == u"--bound") {
            o.bound = true;
            continue;
        }
        if (name == u"--tls") {
            o.tls = true;
            continue;
        }
        if (name == u"--allow-plain-http") {
            o.allowPlainHttp = true;
            continue;
        }
        QString value;
        bool hasValue = false;
        if (const qsizetype eq = name.indexOf(u'='); name.startsWith(u"--") && eq > 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
            hasValue = true;
        }
        const auto option = kValued.find(name);
        if (option == kValued.end())
            throw EUsage(QStringLiteral("opção desconhecida \"%1\".").arg(name));
        if (seen.contains(name))
            throw EUsage(QStringLiteral("opção %1 repetida.").arg(name));
        seen << name;
        if (!hasValue) {
            if (i + 1 >= args.size())
                throw EUsage(QStringLiteral("falta o valor de %1.").arg(name));
            value = args[++i];
        }
        option->second(o, value);
    }
    if (!o.caFile.isEmpty() && !o.tls)
        throw EUsage(QStringLiteral("--ca-file requer --tls."));
    if (o.tls && o.allowPlainHttp)
        throw EUsage(QStringLiteral("--tls e --allow-plain-http se excluem."));
    if (!o.branch.isEmpty() && o.db.isEmpty())
        throw EUsage(QStringLiteral("--branch requer --db: o nome da filial vem do banco."));
    return o;
}
