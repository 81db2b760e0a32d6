#include "viewer/viewer_state.h"

namespace viewer {

ViewerState& viewer_state() {
    static ViewerState state;
    return state;
}

}  // namespace viewer
