// ore-server: the application server and its database commands.

#include "core/data/Exceptions.h"
#include "core/data/MemoryTuning.h"
#include "rpc/Modules.h"
#include "session/Passwords.h"
#include "session/SessionModule.h"
#include "session/SessionStore.h"
#include "storage/Commands.h"
#include "transport/RpcServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <pthread.h>

namespace {

const QString kDefaultDb = QStringLiteral("var/ore.db");
const QString kDefaultListen = QStringLiteral("127.0.0.1:8211");

const char* const kUsage =
    "Uso: ore-server COMANDO [OPÇÕES]\n"
    "\n"
    "Comandos:\n"
    "  init-db    --db URL [--role-prefix P]\n"
    "                                      cria o esquema do banco; no PostgreSQL também\n"
    "                                      os papéis P_owner, P_server e P_host (P padrão:\n"
    "                                      ore) com seus direitos\n"
    "  seed-demo  --db URL                 carrega os dados de demonstração\n"
    "  seed-scale --db URL --budgets N     gera N orçamentos para medições\n"
    "  check-db   --db URL                 confere os fechamentos após um incidente: cada\n"
    "                                      orçamento fechado por inteiro ou intocado, sem\n"
    "                                      número de documento repetido; sai com 1 se\n"
    "                                      achar inconsistência\n"
    "  set-password --db URL --operator CÓDIGO\n"
    "                                      grava a senha do operador, lida de uma linha da\n"
    "                                      entrada padrão\n"
    "  serve      --db URL --listen HOST:PORTA [--threads N] [--max-body-mib N]\n"
    "             [--tls-cert ARQUIVO --tls-key ARQUIVO] [--session-idle-minutes N]\n"
    "                                      atende os módulos remotos até SIGTERM ou SIGINT;\n"
    "                                      toda chamada exige uma sessão aberta por\n"
    "                                      ORE.rdmSessao.Entrar (operador e senha)\n"
    "\n"
    "Opções:\n"
    "  --db URL          arquivo SQLite, sqlite:CAMINHO ou\n"
    "                    postgresql://usuário:senha@host:porta/banco (padrão: var/ore.db)\n"
    "  --listen H:P      endereço de escuta (padrão: 127.0.0.1:8211)\n"
    "  --threads N       chamadas atendidas ao mesmo tempo (padrão: 8)\n"
    "  --max-body-mib N  tamanho máximo de uma requisição em MiB (padrão: 64)\n"
    "  --request-timeout S\n"
    "                    segundos para uma requisição chegar inteira (padrão: 60)\n"
    "  --tls-cert ARQUIVO, --tls-key ARQUIVO\n"
    "                    atende HTTPS com esse certificado (PEM, com a cadeia) e essa\n"
    "                    chave privada (PEM, sem senha); sem elas, HTTP simples\n"
    "  --session-idle-minutes N\n"
    "                    minutos sem uso após os quais uma sessão expira (padrão: 480)\n"
    "  --operator CÓDIGO operador de set-password\n"
    "  --budgets N       quantidade de orçamentos de seed-scale\n"
    "  -h, --help        mostra esta ajuda\n";

void Say(const QString& line) {
    std::fprintf(stderr, "ore-server: %s\n", line.toUtf8().constData());
}

// A usage error: what is wrong, where to look, exit code 2.
class EUsage : public Exception {
public:
    using Exception::Exception;
};

struct TCommandLine {
    QString command;
    std::map<QString, QString> options;

    QString Option(const QString& name, const QString& fallback = {}) const {
        const auto it = options.find(name);
        return it == options.end() ? fallback : it->second;
    }
};

TCommandLine Parse(const QStringList& args) {
    static const std::map<QString, QStringList> kAllowed = {
        {QStringLiteral("init-db"), {QStringLiteral("--db"), QStringLiteral("--role-prefix")}},
        {QStringLiteral("seed-demo"), {QStringLiteral("--db")}},
        {QStringLiteral("check-db"), {QStringLiteral("--db")}},
        {QStringLiteral("seed-scale"), {QStringLiteral("--db"), QStringLiteral("--budgets")}},
        {QStringLiteral("set-password"), {QStringLiteral("--db"), QStringLiteral("--operator")}},
        {QStringLiteral("serve"),
         {QStringLiteral("--db"), QStringLiteral("--listen"), QStringLiteral("--threads"),
          QStringLiteral("--max-body-mib"), QStringLiteral("--request-timeout"),
          QStringLiteral("--tls-cert"), QStringLiteral("--tls-key"),
          QStringLiteral("--session-idle-minutes")}},
    };
    if (args.isEmpty())
        throw EUsage(QStringLiteral("falta o comando."));
    TCommandLine cl;
    cl.command = args[0];
    const auto allowed = kAllowed.find(cl.command);
    if (allowed == kAllowed.end())
        throw EUsage(QStringLiteral("comando desconhecido \"%1\".").arg(cl.command));
    for (qsizetype i = 1; i < args.size(); ++i) {
        QString name = args[i];
        QString value;
        bool hasValue = false;
        if (const qsizetype eq = name.indexOf(u'='); name.startsWith(u"--") && eq > 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
            hasValue = true;
        }
        if (!allowed->second.contains(name))
            throw EUsage(QStringLiteral("opção \"%1\" não se aplica a %2.").arg(name, cl.command));
        if (!hasValue) {
            if (i + 1 >= args.size())
                throw EUsage(QStringLiteral("falta o valor de %1.").arg(name));
            value = args[++i];
        }
        if (cl.options.count(name))
            throw EUsage(QStringLiteral("opção %1 repetida.").arg(name));
        cl.options[name] = value;
    }
    return cl;
}

int PositiveInt(const QString& text, const QString& option, int max) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1 || n > max)
        throw EUsage(QStringLiteral("%1 espera um inteiro de 1 a %2, recebeu \"%3\".")
                         .arg(option)
                         .arg(max)
                         .arg(text));
    return n;
}

// "HOST:PORT", with IPv6 hosts in brackets ("[::1]:8211"); port 0 picks a free one.
std::pair<QString, int> ParseListen(const QString& text) {
    const qsizetype colon = text.lastIndexOf(u':');
    QString host = text.left(colon);
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    bool ok = false;
    const int port = text.mid(colon + 1).toInt(&ok);
    if (colon <= 0 || host.isEmpty() || !ok || port < 0 || port > 65535)
        throw EUsage(QStringLiteral(
                         "--listen espera HOST:PORTA (por exemplo 127.0.0.1:8211), recebeu \"%1\".")
                         .arg(text));
    return {host, port};
}

// The password of a database URL stays out of the log.
QString HidePassword(QString url) {
    static const QRegularExpression credentials(QStringLiteral("(://[^:/@]*):[^@]*@"));
    return url.replace(credentials, QStringLiteral("\\1:***@"));
}

int Serve(const TCommandLine& cl) {
    const QString db = cl.Option(QStringLiteral("--db"), kDefaultDb);
    const auto [host, port] = ParseListen(cl.Option(QStringLiteral("--listen"), kDefaultListen));
    TRpcServerOptions options;
    options.host = host;
    options.port = port;
    if (cl.options.count(QStringLiteral("--threads")))
        options.threads =
            PositiveInt(cl.Option(QStringLiteral("--threads")), QStringLiteral("--threads"), 256);
    if (cl.options.count(QStringLiteral("--max-body-mib")))
        options.maxBodyBytes = std::size_t(PositiveInt(cl.Option(QStringLiteral("--max-body-mib")),
                                                       QStringLiteral("--max-body-mib"), 4096))
                               << 20;
    if (cl.options.count(QStringLiteral("--request-timeout")))
        options.requestTimeout =
            std::chrono::seconds(PositiveInt(cl.Option(QStringLiteral("--request-timeout")),
                                             QStringLiteral("--request-timeout"), 3600));
    options.tlsCert = cl.Option(QStringLiteral("--tls-cert"));
    options.tlsKey = cl.Option(QStringLiteral("--tls-key"));
    if (options.tlsCert.isEmpty() != options.tlsKey.isEmpty())
        throw EUsage(QStringLiteral("--tls-cert e --tls-key vão juntas."));

    TSessionOptions sessionOptions;
    if (cl.options.count(QStringLiteral("--session-idle-minutes")))
        sessionOptions.idle = std::chrono::minutes(
            PositiveInt(cl.Option(QStringLiteral("--session-idle-minutes")),
                        QStringLiteral("--session-idle-minutes"), 60 * 24 * 366));
    options.sessions = std::make_shared<TSessionStore>(DbUrl::Parse(db), sessionOptions);

    TRemoteModuleRegistry registry;
    RegisterModules(registry, db);
    RegisterSessionModule(registry, options.sessions);

    // Termination signals are taken by sigtimedwait below, never by a
    // handler: blocked here, before any thread exists, they stay blocked in
    // every thread the server starts.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    TRpcServer server(registry, options);
    try {
        server.Start();
    } catch (const Exception& e) {
        Say(e.Message());
        return 1;
    }
    Say(QStringLiteral("atendendo em %1 (%2banco %3).")
            .arg(server.Address(), server.Secure() ? QStringLiteral("HTTPS, ") : QString(),
                 HidePassword(db)));

    int signal = 0;
    while (signal <= 0) {
        const timespec tick{0, 500'000'000};
        signal = sigtimedwait(&stopSignals, nullptr, &tick);
        if (signal <= 0 && !server.Running()) {
            Say(QStringLiteral("o servidor parou de aceitar conexões inesperadamente."));
            return 1;
        }
    }
    server.Stop();
    Say(QStringLiteral("encerrado por %1.")
            .arg(signal == SIGTERM ? QStringLiteral("SIGTERM") : QStringLiteral("SIGINT")));
    return 0;
}

int Run(const TCommandLine& cl) {
    const QString db = cl.Option(QStringLiteral("--db"), kDefaultDb);
    if (db == kDefaultDb) // SQLite creates the file, not its folder
        QDir().mkpath(QFileInfo(kDefaultDb).path());
    if (cl.command == u"init-db")
        return cl.options.count(QStringLiteral("--role-prefix"))
                   ? RunInitDb(db, cl.Option(QStringLiteral("--role-prefix")))
                   : RunInitDb(db);
    if (cl.command == u"seed-demo")
        return RunSeedDemo(db);
    if (cl.command == u"check-db")
        return RunCheckDb(db);
    if (cl.command == u"set-password") {
        if (!cl.options.count(QStringLiteral("--operator")))
            throw EUsage(QStringLiteral("set-password exige --operator CÓDIGO."));
        return RunSetPassword(db, cl.Option(QStringLiteral("--operator")));
    }
    if (cl.command == u"seed-scale") {
        if (!cl.options.count(QStringLiteral("--budgets")))
            throw EUsage(QStringLiteral("seed-scale exige --budgets N."));
        return RunSeedScale(db, PositiveInt(cl.Option(QStringLiteral("--budgets")),
                                            QStringLiteral("--budgets"), 10'000'000));
    }
    return Serve(cl);
}

} // namespace

int main(int argc, char** argv) {
    KeepFreedMemoryForReuse();
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    try {
        return Run(Parse(args));
    } catch (const EUsage& e) {
        Say(e.Message());
        std::fputs("Use ore-server --help para ver os comandos.\n", stderr);
        return 2;
    } catch (const Exception& e) {
        Say(e.Message());
        return 1;
    }
}
