/*
 * Keeps one running copy per user. enter() tries the lock; the owner writes its process id into
 * word 0 of the shared block, clears sockets left by dead copies and listens on a socket named
 * with that id. A later copy reads the id, connects, sends an activation request with its startup
 * token and waits for the owner to close the connection. serveRequest reads one line per client,
 * disconnects it and hands the parsed token to the activate handler.
 */
#include "shell/instance_guard.h"

#include <unistd.h>
#include <QDir>
#include <QLocalSocket>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/user_runtime_dir.h"
#include "shell/activate_request.h"

namespace {

// How long a second start waits for the first copy to take its request.
constexpr int kActivateTimeoutMs = 1000;

}  // namespace

// An empty folder falls back to the user's runtime folder; the lock, block and socket paths are
// all built from folder_.
CMgInstanceGuard::CMgInstanceGuard(std::string folder)
    : folder_(folder.empty() ? pq::userRuntimeDirectory() : std::move(folder))
{}

CMgInstanceGuard::~CMgInstanceGuard()
{
    if (server_) server_->close();  // removes the socket file
    block_.close();
    lock_.release();
}

std::string CMgInstanceGuard::startupToken()
{
    // XDG_ACTIVATION_TOKEN is tried first; a variable that is set but empty counts as absent.
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"})
        if (const char* token = std::getenv(name); token && *token) return token;
    return {};
}

std::string CMgInstanceGuard::socketPath(const std::string& name, uint32_t id) const
{
    // With folder /run/user/1000, name X and id 4242 this gives /run/user/1000/X.4242.activate.
    return folder_ + "/" + name + "." + std::to_string(id) + ".activate";
}

bool CMgInstanceGuard::enter(const std::string& name, ActivateHandler onActivate, bool activate)
{
    onActivate_ = std::move(onActivate);
    switch (lock_.acquire(folder_, name + "Mutex")) {
    case pq::InstanceLock::Result::Owned: return enterAsFirst(name);
    case pq::InstanceLock::Result::HeldElsewhere:
        // A second copy returns false whether or not the request got through; broughtForward_ only
        // records whether it did.
        broughtForward_ = activate && activateFirst(name);
        return false;
    case pq::InstanceLock::Result::Failed: break;
    }
    failed_ = true;
    return false;
}

// Holding the lock makes any block or socket already there a leftover of a
// copy that died: both are taken over.
bool CMgInstanceGuard::enterAsFirst(const std::string& name)
{
    if (!block_.create(folder_, name, 1, true)) {
        unreachable_ = folder_ + "/" + name + ": " + std::strerror(errno);
        // Still true: this copy holds the lock and runs, only a later start cannot reach it.
        return true;
    }
    const uint32_t id = static_cast<uint32_t>(::getpid());
    if (uint32_t* words = block_.view()) {
        words[0] = id;
        words[1] = 0;
        block_.unview();
    }
    // Cleared before listening, so a socket file left at a path can't stand in the way.
    removeLeftoverSockets(name);
    const QString path = QString::fromStdString(socketPath(name, id));
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path)) {
        unreachable_ = path.toStdString() + ": " + server_->errorString().toStdString();
        server_.reset();
        return true;
    }
    connect(server_.get(), &QLocalServer::newConnection, this, &CMgInstanceGuard::serveRequest);
    return true;
}

// Sockets of copies that died without closing them; ours alone hold the lock.
void CMgInstanceGuard::removeLeftoverSockets(const std::string& name)
{
    const QDir folder(QString::fromStdString(folder_));
    const QStringList pattern{QString::fromStdString(name) + ".*.activate"};
    for (const QString& leftover : folder.entryList(pattern, QDir::System | QDir::Files))
        QLocalServer::removeServer(folder.filePath(leftover));
}

bool CMgInstanceGuard::activateFirst(const std::string& name)
{
    pq::SharedBlock other;
    uint32_t id = 0;
    // Word 0 of 0 means no owner id was written, so there is no socket to ask.
    if (!other.open(folder_, name) || !other.readWords(&id, 1) || id == 0) return false;
    other.close();
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(socketPath(name, id)));
    if (!socket.waitForConnected(kActivateTimeoutMs)) return false;
    socket.write(mgActivateRequest(startupToken()).c_str());
    socket.waitForBytesWritten(kActivateTimeoutMs);
    // The first copy closes the connection once it has acted.
    return socket.state() == QLocalSocket::UnconnectedState ||
           socket.waitForDisconnected(kActivateTimeoutMs);
}

void CMgInstanceGuard::serveRequest()
{
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QLocalSocket::readyRead, this, [this, client] {
            constexpr auto kMax = static_cast<qint64>(kMgMaxActivateRequest);
            // Waits for a whole line; a client that sends more than the limit without a newline is
            // cut off.
            if (!client->canReadLine()) {
                if (client->bytesAvailable() > kMax) client->disconnectFromServer();
                return;
            }
            const QByteArray line = client->readLine(kMax);
            // Disconnecting tells the later start its request was taken, which ends its
            // waitForDisconnected.
            client->disconnectFromServer();
            const std::optional<std::string> token =
                mgParseActivateRequest(std::string_view(line.constData(), line.size()));
            if (token && onActivate_) onActivate_(*token);
        });
    }
}
