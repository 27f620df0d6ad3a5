#pragma once
// The widget system: rect transforms and canvases, images and text, widget groups,
// automatic layout, scroll views, buttons, the event dispatcher and the draw list.
#include "platform/ui_draw_list.h"
#include "platform/ui_element.h"
#include "platform/ui_event_system.h"
#include "platform/ui_graphics.h"
#include "platform/ui_layout.h"
#include "platform/ui_layout_math.h"
#include "platform/ui_scroll_view.h"
