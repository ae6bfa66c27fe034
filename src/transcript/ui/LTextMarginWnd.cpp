/*
 * Hands each margin repaint and its dirty rectangle to the owning text window's PaintMargin, which
 * draws the line labels.
 */
#include "transcript/ui/LTextMarginWnd.h"

#include "transcript/ui/LTextWnd.h"

#include <QPaintEvent>
#include <QPainter>

LTextMarginWnd::LTextMarginWnd(LTextWnd& owner) : QWidget(&owner), m_owner(owner)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LTextMarginWnd::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    m_owner.PaintMargin(painter, event->rect());
}
