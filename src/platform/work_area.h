// The size of the desktop's work area: the part of the primary screen that
// panels and docks leave free, in pixels. The frame centres itself in it the
// first time it runs. A FixedWorkArea (platform/headless/fixed_work_area.h)
// serves until the desktop installs its own, so headless runs and tests get
// a known size.
#pragma once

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

// The process-wide work area, a platform service (services.h).
WorkArea& workArea();
void setWorkArea(WorkArea* backEnd);

}  // namespace pq
