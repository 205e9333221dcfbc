// The desktop's work area, asked of the primary screen each time so that a
// changed panel or resolution is seen on the next start of the frame.
#pragma once
#include "platform/work_area.h"

namespace pq {

class ScreenWorkArea final : public WorkArea {
public:
    // The primary screen's available geometry when a GUI application object
    // and a screen exist; kFallbackWorkArea otherwise.
    WorkAreaSize size() override;
};

}  // namespace pq
