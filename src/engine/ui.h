#pragma once
// The widget system: rect transforms and canvases, images and text, widget groups,
// automatic layout, scroll views, buttons, the event dispatcher and the draw list.
#include "engine/ui_draw_list.h"
#include "engine/ui_element.h"
#include "engine/ui_event_system.h"
#include "engine/ui_graphics.h"
#include "engine/ui_layout.h"
#include "engine/ui_layout_math.h"
#include "engine/ui_scroll_view.h"
