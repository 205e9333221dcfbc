// The default work area: a size set by hand, 1024 x 768 unless told
// otherwise, so headless runs and tests place the frame the same way on
// every machine.
#pragma once
#include "platform/work_area.h"

namespace pq {

class FixedWorkArea final : public WorkArea {
public:
    explicit FixedWorkArea(WorkAreaSize size = kFallbackWorkArea) : size_(size) {}
    WorkAreaSize size() override { return size_; }
    void set(WorkAreaSize size) { size_ = size; }

private:
    WorkAreaSize size_;
};

}  // namespace pq
