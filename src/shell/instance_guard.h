// One running copy per user. The first copy holds the per-user lock named
// after the product code + "Mutex" and the one-page shared block named after
// the product code, whose word 0 identifies it (its process id; word 1 is 0),
// and listens on a per-user local socket named from that identifier. A second
// copy finds the lock taken, reads word 0, asks the first over the socket to
// come forward (handing on the desktop's activation token, where the session
// has one) and ends. Every object lives in the user's private runtime
// folder, so no other user can see, block or steer the game, and nothing of
// it outlives a crash in a way that blocks the next start.
#pragma once
#include <QLocalServer>
#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "platform/instance_lock.h"
#include "platform/shared_block.h"

class CMgInstanceGuard final : public QObject {
public:
    // Called in the first copy when a later start asks it to come forward,
    // with the activation token that start was given (may be empty).
    using ActivateHandler = std::function<void(const std::string& token)>;

    // Objects go to `folder` (the user's runtime folder by default).
    explicit CMgInstanceGuard(std::string folder = {});
    ~CMgInstanceGuard() override;

    // True: this is the first copy and may go on (also when the block or
    // the socket could not be made; a later start then just ends). False:
    // another copy runs (it was asked to come forward when `activate`), or
    // the lock could not be made at all.
    bool enter(const std::string& name, ActivateHandler onActivate, bool activate = true);

    bool owner() const { return lock_.owned(); }
    // The lock could not even be made (no usable runtime folder).
    bool failed() const { return failed_; }
    // In the first copy: why a later start will not find it (the block or
    // the socket could not be made); empty when it will.
    const std::string& unreachable() const { return unreachable_; }
    // In a later copy: the first one took the request to come forward.
    bool broughtForward() const { return broughtForward_; }
    const pq::SharedBlock& block() const { return block_; }
    const std::string& folder() const { return folder_; }

    // The activation token this process was started with, if any
    // (XDG_ACTIVATION_TOKEN on Wayland, DESKTOP_STARTUP_ID on X11).
    static std::string startupToken();

private:
    bool enterAsFirst(const std::string& name);
    bool activateFirst(const std::string& name);
    std::string socketPath(const std::string& name, uint32_t id) const;
    void serveRequest();
    void removeLeftoverSockets(const std::string& name);

    std::string folder_;
    pq::InstanceLock lock_;
    pq::SharedBlock block_;
    std::unique_ptr<QLocalServer> server_;
    ActivateHandler onActivate_;
    bool failed_ = false;
    bool broughtForward_ = false;
    std::string unreachable_;
};
