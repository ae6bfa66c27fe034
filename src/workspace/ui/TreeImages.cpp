/*
 * Draws the exhibit tree's icons in code rather than loading image files. Each item kind has a
 * function that paints a kWidth by kHeight picture with QPainter. Draw renders such a function
 * into a transparent pixmap at the application's device pixel ratio, and Make puts a normal and a
 * selected rendering into one QIcon. IconFor picks the function by item type and caches the
 * finished icon for each type. The alternates folder and alternate names share the name-tag
 * picture.
 */
#include "workspace/ui/TreeImages.h"

#include "exhibits/CTreeItem.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <map>

namespace tree_images {

namespace {

const QColor kInk(48, 56, 72);
const QColor kPaper(255, 255, 255);
const QColor kSelectedPaper(255, 246, 200);
const QColor kRule(150, 160, 176);
const QColor kSticker(244, 196, 48);
const QColor kFilm(70, 70, 80);
const QColor kTag(92, 150, 222);
const QColor kHit(212, 72, 52);

// A sheet of transcript paper with ruled lines.
void DrawTranscript(QPainter& p, bool selected)
{
    // The half-pixel offsets put each 1-pixel outline on pixel centres, so antialiasing keeps it
    // sharp.
    p.setPen(QPen(kInk, 1));
    p.setBrush(selected ? kSelectedPaper : kPaper);
    p.drawRect(QRectF(3.5, 0.5, 10, 11));
    p.setPen(QPen(kRule, 1));
    // Ruled lines at y 3, 5, 7 and 9, just inside the sheet's outline.
    for (int y = 3; y <= 9; y += 2) {
        p.drawLine(QPointF(5.5, y + 0.5), QPointF(12, y + 0.5));
    }
}

// The transcript with a strip of film across its corner.
void DrawTranscriptWithVideo(QPainter& p, bool selected)
{
    // The film is painted over the full transcript picture, covering its lower right corner.
    DrawTranscript(p, selected);
    p.setPen(Qt::NoPen);
    p.setBrush(kFilm);
    p.drawRect(QRectF(9, 5, 9, 7));
    p.setBrush(selected ? kSelectedPaper : kPaper);
    // Sprocket holes at x 10, 12, 14 and 16 along the top and bottom edges of the strip, in the
    // paper colour, so they follow the selection.
    for (int x = 10; x <= 16; x += 2) {
        p.drawRect(QRectF(x, 5.5, 1, 1));
        p.drawRect(QRectF(x, 10.5, 1, 1));
    }
    p.setBrush(kSticker);
    QPainterPath play;
    play.moveTo(12, 7);
    play.lineTo(15, 8.5);
    play.lineTo(12, 10);
    play.closeSubpath();
    p.drawPath(play);
}

// A document with a folded corner and an exhibit sticker.
void DrawExhibit(QPainter& p, bool selected)
{
    QPainterPath sheet;
    sheet.moveTo(3.5, 0.5);
    sheet.lineTo(10.5, 0.5);
    sheet.lineTo(13.5, 3.5);
    sheet.lineTo(13.5, 11.5);
    sheet.lineTo(3.5, 11.5);
    sheet.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(selected ? kSelectedPaper : kPaper);
    p.drawPath(sheet);
    // These two lines draw the fold of the cut corner.
    p.drawLine(QPointF(10.5, 0.5), QPointF(10.5, 3.5));
    p.drawLine(QPointF(10.5, 3.5), QPointF(13.5, 3.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kSticker);
    p.drawRect(QRectF(5, 7, 5, 3));
}

// A name tag with its hole.
void DrawName(QPainter& p, bool selected)
{
    QPainterPath tag;
    tag.moveTo(1.5, 6);
    tag.lineTo(5.5, 1.5);
    tag.lineTo(16.5, 1.5);
    tag.lineTo(16.5, 10.5);
    tag.lineTo(5.5, 10.5);
    tag.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(selected ? kTag.lighter(130) : kTag);
    p.drawPath(tag);
    p.setBrush(kPaper);
    // The hole in the tag is paper-coloured.
    p.drawEllipse(QPointF(5.5, 6), 1.2, 1.2);
}

// A pointer at a marked line.
void DrawHit(QPainter& p, bool)
{
    // The selected flag is ignored, so both renderings are the same.
    p.setPen(QPen(kRule, 1));
    p.drawLine(QPointF(9, 6.5), QPointF(17, 6.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kHit);
    QPainterPath arrow;
    arrow.moveTo(2, 2.5);
    arrow.lineTo(8.5, 6.5);
    arrow.lineTo(2, 10.5);
    arrow.lineTo(3.5, 6.5);
    arrow.closeSubpath();
    p.drawPath(arrow);
}

QPixmap Draw(void (*draw)(QPainter&, bool), bool selected)
{
    // Without a QGuiApplication the ratio is 1. The buffer is ratio times kWidth by kHeight in
    // device pixels but kWidth by kHeight in logical units, so the drawing functions need not know
    // the ratio.
    qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(kWidth, kHeight) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // Transparent, so the tree's own background shows around each shape.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, selected);
    return pixmap;
}

QIcon Make(void (*draw)(QPainter&, bool))
{
    QIcon icon;
    icon.addPixmap(Draw(draw, false), QIcon::Normal);
    icon.addPixmap(Draw(draw, true), QIcon::Selected);
    return icon;
}

}  // namespace

QIcon IconFor(int itemType)
{
    // Filled on the first request for each type and never cleared, so each icon keeps the pixel
    // ratio current at that first request.
    static std::map<int, QIcon> icons;
    auto found = icons.find(itemType);
    if (found != icons.end()) {
        return found->second;
    }
    void (*draw)(QPainter&, bool) = nullptr;
    switch (itemType) {
        case tiTranscript:
            draw = DrawTranscript;
            break;
        case tiTranscriptWithVideo:
            draw = DrawTranscriptWithVideo;
            break;
        case tiExhibit:
            draw = DrawExhibit;
            break;
        case tiAlternatesFolder:
        case tiAlternateName:
            draw = DrawName;
            break;
        case tiHit:
            draw = DrawHit;
            break;
        default:
            // Unknown types get an empty icon, which is not cached.
            return QIcon();
    }
    return icons.emplace(itemType, Make(draw)).first->second;
}

}  // namespace tree_images
