// The one state block. Static storage, so it is zero when the DLL loads.
#include "state/ui_state.h"

ui_state_block ui_state;
