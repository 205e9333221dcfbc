// A folder on a tiny file system with no room left: a 16 KiB tmpfs mounted
// over a scratch folder and filled. Mounting needs root; mounted() tells
// whether it worked (tests skip otherwise).
#pragma once
#include <sys/mount.h>

#include <fstream>
#include <string>

#include "common/scratch_dir.h"

class FullFolder {
public:
    FullFolder()
    {
        if (::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, "size=16k,mode=1777") != 0) return;
        mounted_ = true;
        std::ofstream fill(dir_.path() / "fill", std::ios::binary);
        const std::string page(4096, 'x');
        while (fill.write(page.data(), static_cast<std::streamsize>(page.size())) && fill.flush()) {
        }
    }
    ~FullFolder()
    {
        if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
    }
    FullFolder(const FullFolder&) = delete;
    FullFolder& operator=(const FullFolder&) = delete;

    bool mounted() const { return mounted_; }
    std::string path() const { return dir_.path().string(); }

private:
    ScratchDir dir_;
    bool mounted_ = false;
};
