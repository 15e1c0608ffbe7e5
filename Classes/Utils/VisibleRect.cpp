/*
 * Derives anchor points from the visible area of the current view. Each getter first has lazyInit
 * overwrite the shared rectangle and then builds its point from it, so a resized or replaced view
 * shows in the next call. The y axis points up: top takes maxY, bottom minY.
 */
#include "Utils/VisibleRect.h"

#include "runtime/SceneRunner.h"
#include "runtime/View.h"

using namespace spoke;

Rect VisibleRect::s_visibleRect;

void VisibleRect::lazyInit() {
    const View* view = SceneRunner::shared().view();
    // The fallback replaces any earlier rectangle, so no anchor of a view that is gone lingers.
    s_visibleRect = view ? view->visibleRect() : Rect();
}

Rect VisibleRect::getVisibleRect() {
    lazyInit();
    return s_visibleRect;
}

Vec2 VisibleRect::left() {
    lazyInit();
    return {s_visibleRect.minX(), s_visibleRect.midY()};
}

Vec2 VisibleRect::right() {
    lazyInit();
    return {s_visibleRect.maxX(), s_visibleRect.midY()};
}

Vec2 VisibleRect::top() {
    lazyInit();
    return {s_visibleRect.midX(), s_visibleRect.maxY()};
}

Vec2 VisibleRect::bottom() {
    lazyInit();
    return {s_visibleRect.midX(), s_visibleRect.minY()};
}

Vec2 VisibleRect::center() {
    lazyInit();
    return {s_visibleRect.midX(), s_visibleRect.midY()};
}

Vec2 VisibleRect::leftTop() {
    lazyInit();
    return {s_visibleRect.minX(), s_visibleRect.maxY()};
}

Vec2 VisibleRect::rightTop() {
    lazyInit();
    return {s_visibleRect.maxX(), s_visibleRect.maxY()};
}

Vec2 VisibleRect::leftBottom() {
    lazyInit();
    return {s_visibleRect.minX(), s_visibleRect.minY()};
}

Vec2 VisibleRect::rightBottom() {
    lazyInit();
    return {s_visibleRect.maxX(), s_visibleRect.minY()};
}
