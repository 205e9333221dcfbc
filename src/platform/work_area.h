// The size of the desktop's work area: the part of the primary screen that
// panels and docks leave free, in pixels. The frame centres itself in it the
// first time it runs. A FixedWorkArea serves until the desktop installs its
// own, so headless runs and tests get a known size. The process-wide work
// area is the platform service pq::workArea() (services.h).
#pragma once

#include "platform/services.h"

namespace pq {

struct WorkAreaSize {
    int width = 0;
    int height = 0;
};

// Used when no screen can be asked (headless, or before the GUI exists).
inline constexpr WorkAreaSize kFallbackWorkArea{1024, 768};

class WorkArea {
public:
    virtual ~WorkArea() = default;
    virtual WorkAreaSize size() = 0;
};

class FixedWorkArea final : public WorkArea {
public:
    explicit FixedWorkArea(WorkAreaSize size = kFallbackWorkArea) : size_(size) {}
    WorkAreaSize size() override { return size_; }
    void set(WorkAreaSize size) { size_ = size; }

private:
    WorkAreaSize size_;
};

}  // namespace pq
