/*
 * Draws the button pictures from vector shapes, so no image files are needed and they stay sharp
 * at any size. programIcon wraps a ShapeIconEngine in a QIcon; when Qt asks for the picture, the
 * engine scales a 24 x 24 box into the target and calls draw, which chooses the shapes. The shapes
 * take their colours through Palette::pick, so one drawing serves both the normal and the disabled
 * state.
 */
#include "main/ProgramIcons.h"

#include "main/Look.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

namespace kelvaro {

namespace {

// Colours of a picture; a disabled button shows it in greys.
struct Palette {
    bool grey;
    QColor pick(const QColor& colour) const
    {
        if (!grey)
            return colour;
        // Squeezes the brightness into the light range 150 to 230: black becomes 150, white 150 +
        // 255 * 80 / 255 = 230. Contrast between the shapes remains, but weaker.
        const int v = 150 + qGray(colour.rgb()) * 80 / 255;
        return QColor(v, v, v);
    }
};

// A sheet of paper with a folded corner, in a 24 x 24 box.
void sheet(QPainter& p, const Palette& c)
{
    QPainterPath page;
    page.moveTo(5, 2);
    page.lineTo(15, 2);
    page.lineTo(20, 7);
    page.lineTo(20, 22);
    page.lineTo(5, 22);
    page.closeSubpath();
    p.setPen(QPen(c.pick(QColor(90, 90, 90)), 1));
    p.setBrush(c.pick(Qt::white));
    p.drawPath(page);
    p.drawLine(QPointF(15, 2), QPointF(15, 7));
    p.drawLine(QPointF(15, 7), QPointF(20, 7));
}

// Draws the back with its tab first and the lighter, slanted front over it; the other order would
// hide the front's upper edge.
void folder(QPainter& p, const Palette& c)
{
    p.setPen(QPen(c.pick(QColor(150, 110, 20)), 1));
    p.setBrush(c.pick(QColor(240, 190, 70)));
    QPainterPath back;
    back.moveTo(2, 6);
    back.lineTo(9, 6);
    back.lineTo(11, 8);
    back.lineTo(21, 8);
    back.lineTo(21, 20);
    back.lineTo(2, 20);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(c.pick(QColor(250, 210, 100)));
    QPainterPath front;
    front.moveTo(2, 20);
    front.lineTo(5, 11);
    front.lineTo(23, 11);
    front.lineTo(21, 20);
    front.closeSubpath();
    p.drawPath(front);
}

// Draws a white arrow on a grey disc. The two outlines mirror each other about x = 12, so a change
// to one point means changing x to 24 - x in the other.
void arrow(QPainter& p, const Palette& c, bool right)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c.pick(QColor(110, 110, 110)));
    p.drawEllipse(QRectF(2, 2, 20, 20));
    p.setBrush(c.pick(Qt::white));
    QPolygonF head;
    if (right)
        head << QPointF(18, 12) << QPointF(12, 6) << QPointF(12, 10) << QPointF(6, 10) << QPointF(6, 14)
             << QPointF(12, 14) << QPointF(12, 18);
    else
        head << QPointF(6, 12) << QPointF(12, 6) << QPointF(12, 10) << QPointF(18, 10) << QPointF(18, 14)
             << QPointF(12, 14) << QPointF(12, 18);
    p.drawPolygon(head);
}

// Draws a sheet with lines in the given colour and a badge with a white letter. With grid the page
// also gets vertical lines and looks like a table, otherwise like written text.
void letterOnSheet(QPainter& p, const Palette& c, const QColor& colour, const QString& letter, bool grid)
{
    sheet(p, c);
    p.setPen(QPen(c.pick(colour), 1));
    if (grid) {
        for (int y = 10; y <= 19; y += 3)
            p.drawLine(QPointF(7, y), QPointF(18, y));
        // Gives lines at x = 7, 11 and 15; the next step, 19, is past the limit.
        for (int x = 7; x <= 18; x += 4)
            p.drawLine(QPointF(x, 10), QPointF(x, 19));
    } else {
        for (int y = 10; y <= 19; y += 3)
            p.drawLine(QPointF(7, y), QPointF(18, y));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(c.pick(colour));
    // Comes after the lines, because the badge has to cover their left ends.
    p.drawRoundedRect(QRectF(1, 10, 11, 11), 2, 2);
    // The window's own family: another one would be looked up in the font system for one letter.
    p.setFont(arialFont(10, true));
    p.setPen(c.pick(Qt::white));
    p.drawText(QRectF(1, 10, 11, 11), Qt::AlignCenter, letter);
}

// Expects a painter already scaled to the 24 x 24 box. Each case sets its own pen and brush,
// directly or through a helper, so nothing depends on what was drawn before.
void draw(ProgramIcon which, QPainter& p, const Palette& c)
{
    switch (which) {
    case ProgramIcon::Info: {
        p.setPen(Qt::NoPen);
        p.setBrush(c.pick(QColor(30, 90, 200)));
        p.drawEllipse(QRectF(2, 2, 20, 20));
        p.setBrush(c.pick(Qt::white));
        p.drawEllipse(QRectF(10.5, 5.5, 3, 3));
        p.drawRect(QRectF(10.5, 10, 3, 8));
        break;
    }
    case ProgramIcon::OpenFolder:
    case ProgramIcon::OpenFile:
        folder(p, c);
        break;
    case ProgramIcon::Previous:
        arrow(p, c, false);
        break;
    case ProgramIcon::Next:
        arrow(p, c, true);
        break;
    case ProgramIcon::Save: {
        p.setPen(QPen(c.pick(QColor(20, 40, 90)), 1));
        p.setBrush(c.pick(QColor(50, 80, 160)));
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
        p.setBrush(c.pick(QColor(230, 230, 230)));
        p.drawRect(QRectF(7, 3, 10, 7));
        p.setBrush(c.pick(Qt::white));
        p.drawRect(QRectF(6, 13, 12, 8));
        break;
    }
    case ProgramIcon::Word:
        letterOnSheet(p, c, QColor(40, 80, 170), QStringLiteral("W"), false);
        break;
    case ProgramIcon::Spreadsheet:
        letterOnSheet(p, c, QColor(30, 120, 60), QStringLiteral("X"), true);
        break;
    case ProgramIcon::WebPage: {
        p.setPen(QPen(c.pick(QColor(20, 90, 150)), 1.2));
        p.setBrush(c.pick(QColor(120, 190, 240)));
        p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
        // Without a fill the narrow ellipse adds only its outline, which makes the disc look like
        // a globe.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(8, 2.5, 8, 19));
        p.drawLine(QPointF(2.5, 12), QPointF(21.5, 12));
        p.drawLine(QPointF(4.5, 7), QPointF(19.5, 7));
        p.drawLine(QPointF(4.5, 17), QPointF(19.5, 17));
        break;
    }
    case ProgramIcon::Print: {
        p.setPen(QPen(c.pick(QColor(70, 70, 70)), 1));
        p.setBrush(c.pick(Qt::white));
        p.drawRect(QRectF(7, 2, 10, 8));
        p.setBrush(c.pick(QColor(150, 150, 150)));
        p.drawRoundedRect(QRectF(2, 9, 20, 9), 2, 2);
        p.setBrush(c.pick(Qt::white));
        p.drawRect(QRectF(6, 15, 12, 7));
        p.setPen(c.pick(QColor(70, 70, 70)));
        p.drawLine(QPointF(8, 18), QPointF(16, 18));
        break;
    }
    case ProgramIcon::Clear: {
        sheet(p, c);
        p.setPen(QPen(c.pick(QColor(200, 30, 30)), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 10), QPointF(17, 19));
        p.drawLine(QPointF(17, 10), QPointF(8, 19));
        break;
    }
    case ProgramIcon::Monitor: {
        p.setPen(QPen(c.pick(QColor(50, 50, 50)), 1));
        p.setBrush(c.pick(QColor(60, 60, 60)));
        p.drawRoundedRect(QRectF(1.5, 3.5, 21, 14), 1.5, 1.5);
        p.setBrush(c.pick(QColor(90, 160, 230)));
        p.drawRect(QRectF(3.5, 5.5, 17, 10));
        p.setBrush(c.pick(QColor(60, 60, 60)));
        p.drawRect(QRectF(10, 17.5, 4, 3));
        p.drawRect(QRectF(6, 20.5, 12, 1.5));
        break;
    }
    }
}

// Keeps nothing but the picture's enum value and draws afresh on each request.
class ShapeIconEngine : public QIconEngine {
public:
    explicit ShapeIconEngine(ProgramIcon which)
        : m_which(which)
    {
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // Qt lends its own painter here; save and restore undo the scaling, the pens and the
        // render hint for whatever is painted next.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const qreal side = std::min(rect.width(), rect.height());
        // Centres the largest square that fits: in a rectangle of 40 x 24 the side is 24 and the
        // picture moves 8 to the right.
        painter->translate(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2);
        painter->scale(side / 24.0, side / 24.0);
        draw(m_which, *painter, Palette { mode == QIcon::Disabled });
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // A new QPixmap has undefined contents, so it must be cleared before the shapes are
        // painted, or the area around them could show garbage.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
    // QIcon asks for a copy when it needs an engine of its own; the caller owns the result.
    QIconEngine* clone() const override { return new ShapeIconEngine(m_which); }
    QString key() const override { return QStringLiteral("kelvaro-shape"); }

private:
    ProgramIcon m_which;
};

} // namespace

QIcon programIcon(ProgramIcon which)
{
    // The QIcon takes ownership of the engine and deletes it.
    return QIcon(new ShapeIconEngine(which));
}

} // namespace kelvaro
