/*
 * Answers the live page's requests: handleRequest() sends the page, its JSON data or an error, and
 * decides which WebSocket upgrades go ahead. Returning true means the request has been dealt with
 * here; after false Qt calls missingHandler(). Page and data come from the two Content callbacks,
 * called afresh for a request that needs them.
 */
#include "web/LiveHttpServer.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>

namespace kelvaro {

namespace {

using Status = QHttpServerResponder::StatusCode;

// The page's own style and script are inline; everything else it needs comes from this server.
const QByteArray Policy = QByteArrayLiteral("default-src 'none'; style-src 'unsafe-inline'; "
                                            "script-src 'unsafe-inline'; connect-src 'self'; "
                                            "img-src 'self'; base-uri 'none'; form-action 'none'");

void answer(QHttpServerResponder& responder, const QByteArray& body, const QByteArray& type, Status status)
{
    // no-store keeps a browser from showing an old ranking out of its cache, and nosniff makes it
    // keep to the type given here.
    responder.write(body,
        { { QByteArrayLiteral("Content-Type"), type }, { QByteArrayLiteral("Cache-Control"), "no-store" },
            { QByteArrayLiteral("X-Content-Type-Options"), "nosniff" },
            { QByteArrayLiteral("Referrer-Policy"), "no-referrer" },
            { QByteArrayLiteral("Content-Security-Policy"), Policy } },
        status);
}

void answerText(QHttpServerResponder& responder, const char* text, Status status)
{
    answer(responder, QByteArray(text), QByteArrayLiteral("text/plain; charset=utf-8"), status);
}

} // namespace

LiveHttpServer::LiveHttpServer(Content content, QObject* parent)
    : QAbstractHttpServer(parent)
    , m_content(std::move(content))
{
}

bool LiveHttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    // HEAD is refused as well. HTTP asks a 405 answer to name the permitted methods in Allow.
    if (request.method() != QHttpServerRequest::Method::Get) {
        responder.write(QByteArrayLiteral("Nur GET.\n"),
            { { QByteArrayLiteral("Content-Type"), QByteArrayLiteral("text/plain; charset=utf-8") },
                { QByteArrayLiteral("Allow"), QByteArrayLiteral("GET") } },
            Status::MethodNotAllowed);
        return true;
    }
    // The path leaves out the query, so /data.json?x=1 still matches /data.json below.
    const QString path = request.url().path();
    // The pages' WebSocket: Qt's HTTP server makes the upgrade of a request taken here without
    // an answer; one not taken (any other path) gets "404" from missingHandler and no upgrade.
    if (request.value(QByteArrayLiteral("Upgrade")).compare("websocket", Qt::CaseInsensitive) == 0)
        return path == QLatin1String("/live");
    if (path == QLatin1String("/"))
        answer(responder, m_content.page(), QByteArrayLiteral("text/html; charset=utf-8"), Status::Ok);
    else if (path == QLatin1String("/data.json"))
        answer(responder, m_content.data(), QByteArrayLiteral("application/json"), Status::Ok);
    else
        answerText(responder, "Nicht gefunden.\n", Status::NotFound);
    return true;
}

// Reached by an upgrade request for a path other than /live, which handleRequest() declines
// without having written anything, so the answer has to be sent here.
void LiveHttpServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    answerText(responder, "Nicht gefunden.\n", Status::NotFound);
}

} // namespace kelvaro
