#include "MonitorLayout.h"

#include <cmath>

namespace kelvaro {

int roundHalfEven(double value)
{
    return int(std::nearbyint(value)); // the default rounding mode: to nearest, ties to even
}

MonitorBands monitorBands(const QSize& client, const QSize& mainClockPanel)
{
    MonitorBands bands;
    const int H = mainClockPanel.height();
    const int W = mainClockPanel.width();
    if (H <= 0)
        return bands;
    const double sy = double(client.height()) / H;
    bands.bandHeight = roundHalfEven(H * sy / 12);
    bands.fontPoints = bands.bandHeight * 6 / 10;
    bands.clockAreaHeight = client.height() - 6 * bands.bandHeight;
    bands.scale = double(bands.clockAreaHeight) / H;
    const int width = bands.clockAreaHeight * W / H;
    bands.clockPanel = QRect((client.width() - width) / 2, 0, width, bands.clockAreaHeight);
    return bands;
}

QRect scaleRect(const QRect& source, double sx, double sy)
{
    const int left = roundHalfEven(source.left() * sx);
    const int top = roundHalfEven(source.top() * sy);
    const int right = roundHalfEven((source.left() + source.width()) * sx);
    const int bottom = roundHalfEven((source.top() + source.height()) * sy);
    return QRect(left, top, right - left, bottom - top);
}

int monitorForPlacement(int monitorCount, int monitorSetting, bool tvMode)
{
    if (monitorCount <= 0)
        return -1;
    const int chosen = monitorSetting > 0 && monitorSetting < monitorCount ? monitorSetting : 0;
    if (chosen > 0)
        return chosen;
    return tvMode ? 0 : -1;
}

} // namespace kelvaro
