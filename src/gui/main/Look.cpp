#include "main/Look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QWidget>

namespace kelvaro {

namespace {

// The first of the families that is installed, looked up once per list: a family that is not
// installed ("Arial" on Linux) would send every font of the window through the font system's
// substitution rules, which costs much of the start-up. None installed: the list as it is.
// The installed families are compared by name: asking the font database whether it has a
// family runs those substitution rules once more for every name asked.
QStringList installedFirst(const QStringList& families)
{
    static QHash<QString, QStringList> resolved;
    const QString key = families.join(QLatin1Char('|'));
    const auto found = resolved.constFind(key);
    if (found != resolved.cend())
        return *found;
    static const QStringList installed = QFontDatabase::families();
    QStringList result = families;
    for (const QString& family : families) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            result = { family };
            break;
        }
    }
    resolved.insert(key, result);
    return result;
}

QFont font(const QStringList& families, int pixelSize, bool bold)
{
    QFont f;
    f.setFamilies(installedFirst(families));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

} // namespace

QFont arialFont(int pixelSize, bool bold)
{
    return font({ QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Helvetica") },
        pixelSize, bold);
}

QFont timesFont(int pixelSize, bool bold)
{
    return font(
        { QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"), QStringLiteral("Times") },
        pixelSize, bold);
}

QFont sansSerifFont(int pixelSize, bool bold)
{
    return font(
        { QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial") },
        pixelSize, bold);
}

QColor buttonFace()
{
    return QApplication::palette().color(QPalette::Button);
}

QColor buttonShadow()
{
    return QColor(0xA0, 0xA0, 0xA0);
}

void setBackground(QWidget* widget, const QColor& colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, colour);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    p.setColor(QPalette::ButtonText, colour);
    widget->setPalette(p);
}

} // namespace kelvaro
