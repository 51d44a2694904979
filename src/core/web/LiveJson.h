#pragma once

#include "web/LiveView.h"

#include <QByteArray>

namespace kelvaro {

// The live page's messages, compact JSON in UTF-8, each with its kind in "t".
// "live": the view; a running clock's elapsed time is `sinceTakenMs` on from the view's.
QByteArray liveMessage(const LiveView& view, qint64 sinceTakenMs);
// "results": the column titles and the rows.
QByteArray resultsMessage(const QVector<QStringList>& rows);

} // namespace kelvaro
