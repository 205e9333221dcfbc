#include "platform/work_area.h"

namespace pq {

// Process lifetime: never reset except through setWorkArea.
static FixedWorkArea g_fallbackWorkArea;
static WorkArea* g_workArea = &g_fallbackWorkArea;

WorkArea& workArea() { return *g_workArea; }
void setWorkArea(WorkArea* area) { g_workArea = area ? area : &g_fallbackWorkArea; }

}  // namespace pq
