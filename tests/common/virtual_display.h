// A private X server (Xvfb) on a display number it picks itself, gone with
// the object; optionally with its screen memory in a file, which shows the
// pixels really on the screen (asking the server for them paints windows
// that have nothing to show yet as black).
#pragma once
#include <sys/types.h>

#include <QImage>
#include <QSize>
#include <filesystem>
#include <string>
#include <vector>

class VirtualDisplay {
public:
    // A screen of depth 24; `screenFolder` (made beforehand, or empty for
    // none) gets the screen memory; `serverOptions` go to Xvfb too (e.g.
    // "-extension", "MIT-SHM" for a server without shared memory).
    explicit VirtualDisplay(const std::filesystem::path& screenFolder = {},
                            QSize size = QSize(640, 480),
                            const std::vector<std::string>& serverOptions = {});
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Ends the server now: the programs on it lose their connection.
    void stop();

    // ":N", or empty when the server did not start.
    const std::string& name() const { return name_; }

    // What the screen shows now, from the screen memory; null without a
    // screen folder or when the file is not the 32-bit kind this reader knows.
    QImage screen() const;

private:
    pid_t pid_ = -1;
    std::string name_;
    std::filesystem::path screenFile_;
};
