#pragma once

#include "web/LiveView.h"

#include <QByteArray>

namespace kelvaro {

// A text for HTML content or a quoted attribute: &, <, >, " and ' as character references.
QString htmlEscaped(QStringView text);

// The live page, UTF-8: the view and the rows as they are now, so it reads without scripts, and
// a small script of its own that takes the program's pushes over a WebSocket at "/live" and runs
// the clock between them. No outside fonts, styles or scripts: it works without internet.
// `sinceTakenMs` as in liveMessage.
QByteArray livePage(const LiveView& view, const QVector<QStringList>& rows, qint64 sinceTakenMs);

} // namespace kelvaro
