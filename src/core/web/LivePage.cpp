/*
 * Renders the live page as one HTML document that already holds the current state, then lets its
 * script keep it up to date. livePage joins the fixed head, the view's texts, the clock, the table
 * and the script; element, attribute and appendHtmlEscaped escape the texts on the way. The script
 * takes its first clock from the data attributes that appendClock writes and later ones from the
 * messages of LiveJson.cpp. The element ids, the data attributes and the message keys therefore
 * form one contract between the C++ code and the script.
 */
#include "web/LivePage.h"

#include "protocol/ResultColumns.h"
#include "protocol/ResultsTable.h"
#include "run/ClockReading.h"
#include "text/HtmlText.h"

#include <algorithm>

namespace kelvaro {

namespace {

// Style and script of the page. The script only ever sets textContent and style values, never
// markup, so no text from the program can become markup on the page.
const char PageHead[] = R"(<!DOCTYPE html>
<html lang="de"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Live-Ergebnisse</title>
<style>
*{box-sizing:border-box}
body{margin:0;font-family:"Liberation Sans",Arial,Helvetica,sans-serif;background:#f4f4f4;color:#111;font-size:16px}
header{background:#123;color:#fff;padding:8px 10px;text-align:center}
h1{margin:0;font-size:1.3em}h2{margin:2px 0 0;font-size:1em;font-weight:normal}
#starter{padding:6px 10px;background:#fff;border-bottom:1px solid #ccc;font-size:1.15em}
#starter span{margin-right:.6em}#starter .k{color:#666;font-size:.8em;margin-right:.2em}
#nr,#team{font-weight:bold}
#clock{font-family:"Liberation Mono","DejaVu Sans Mono",monospace;font-weight:bold;text-align:center;
font-size:min(22vw,26vh);line-height:1.1;padding:4px 0;font-variant-numeric:tabular-nums}
#msg{text-align:center;padding:6px 10px;background:#222;color:#fff;font-size:1.2em;min-height:1.6em}
#off{text-align:center;background:#b00;color:#fff;padding:4px}
.wrap{overflow-x:auto;padding:6px}
table{border-collapse:collapse;width:100%;background:#fff}
th,td{padding:5px 6px;border-bottom:1px solid #ddd;text-align:left;white-space:nowrap}
th{background:#dde;font-size:.9em}
td.n,th.n{text-align:right}
tbody tr:nth-child(even){background:#f6f6fa}
@media (min-width:1000px){body{font-size:24px}#clock{font-size:min(14vw,24vh)}}
</style></head><body>
)";

// live() stores the new clock and notes the time of arrival, and tick() adds the time passed since
// then, so a running clock moves on between messages. tick() asks for the next frame itself while
// the clock runs; live() therefore calls it only for a stopped clock or one that was stopped
// before, as a further call would start a second loop. A closed socket shows the "off" bar and is
// opened again after 2 seconds; opening it hides the bar.
const char PageScript[] = R"(<script>
(function(){
var $=function(i){return document.getElementById(i)};
var c=null,base=0,t0=0,ws=null;
function set(i,t){var e=$(i);if(e.textContent!==t)e.textContent=t}
function shows(s,f){
var d=[Math.trunc(s/100),Math.trunc(s/10)%10,s%10,Math.trunc(f/10),f%10];
for(var i=0;i<5;i++){var v=d[i];set('c'+i,(v>=0&&v<=9)?String(v):'0')}
$('c0').style.color=s>99?c.on:c.dim;$('c1').style.color=s>9?c.on:c.dim;
for(var k=2;k<5;k++)$('c'+k).style.color=c.on;$('cc').style.color=c.on}
function tick(){
if(!c)return;
if(c.run){var e=base+(performance.now()-t0),h=Math.trunc(e/10);
if(c.cd){var v=c.timer*100-h;shows(Math.trunc(v/100),v%100)}else shows(Math.trunc(h/100),h%100);
requestAnimationFrame(tick)}else shows(c.s,c.f)}
function live(m){
set('t1',m.title1);set('t2',m.title2);set('nr',m.nr);set('team',m.team);set('place',m.place);
set('leader',m.leader);set('msg',m.msg);
var was=c&&c.run;c=m.clock;base=c.ms;t0=performance.now();
var k=$('clock');k.style.background=c.bg;k.style.color=c.on;
$('c3').hidden=c.acc<1;$('cc').hidden=c.acc<1;$('c4').hidden=c.acc<2;
if(!c.run||!was)tick()}
function results(m){
var b=$('rows'),f=document.createDocumentFragment();
m.rows.forEach(function(r){var tr=document.createElement('tr');
r.forEach(function(t,i){var td=document.createElement('td');td.textContent=t;if(i>=4)td.className='n';tr.appendChild(td)});
f.appendChild(tr)});
b.replaceChildren(f);$('none').hidden=m.rows.length>0}
function connect(){
ws=new WebSocket((location.protocol==='https:'?'wss://':'ws://')+location.host+'/live');
ws.onopen=function(){$('off').hidden=true};
ws.onmessage=function(e){var m;try{m=JSON.parse(e.data)}catch(x){return}
if(m.t==='live')live(m);else if(m.t==='results')results(m)};
ws.onclose=function(){$('off').hidden=false;ws=null;setTimeout(connect,2000)}}
var i0=$('clock').dataset;
c={run:i0.run==='1',cd:i0.cd==='1',ms:+i0.ms,s:+i0.s,f:+i0.f,timer:+i0.timer,acc:+i0.acc,on:i0.on,dim:i0.dim,bg:i0.bg};
base=c.ms;t0=performance.now();tick();connect();
})();
</script>
)";

// The tag and id go in unescaped and must be plain constants. The text is appended separately and
// not passed to arg(), so a "%1" in it stays as it is. The script finds the element by this id.
void element(QString& out, const char* tag, const char* id, const QString& text)
{
    out += QStringLiteral("<%1 id=\"%2\">").arg(QLatin1String(tag), QLatin1String(id));
    appendHtmlEscaped(out, text);
    out += QStringLiteral("</%1>").arg(QLatin1String(tag));
}

// The value is put in double quotes, which the escaping also replaces, so a quote in the value
// cannot end the attribute.
void attribute(QString& out, const char* name, const QString& value)
{
    out += QLatin1Char(' ') + QLatin1String(name) + QLatin1String("=\"");
    appendHtmlEscaped(out, value);
    out += QLatin1Char('"');
}

// The clock as the public window shows it: five digits, the leading zeros dim, the comma and the
// digits after it as the resolution asks.
void appendClock(QString& out, const LiveClock& c, qint64 sinceTakenMs)
{
    qint32 seconds = c.seconds;
    qint32 fraction = c.fraction;
    // Computed as in liveMessage, so the page's first elapsed time and those of later messages
    // mean the same.
    const qint64 elapsed = c.running ? qint64(c.elapsedMs) + std::max<qint64>(0, sinceTakenMs) : 0;
    if (c.running) {
        const qint64 h = elapsed / 10;
        // Works in hundredths of a second: with a timer of 60 and 12340 ms elapsed, h is 1234, a
        // countdown shows 6000 - 1234 = 4766, and that splits into 47 and 66. Division and
        // remainder round toward zero, as Math.trunc and % do in the script. A stopped clock keeps
        // the seconds and fraction of the view.
        const qint64 shown = c.countdown ? qint64(c.timer) * 100 - h : h;
        seconds = qint32(shown / 100);
        fraction = qint32(shown % 100);
    }
    const DigitValues d = digitValues(seconds, fraction);
    out += QLatin1String("<div id=\"clock\"");
    attribute(out, "style", QStringLiteral("background:%1;color:%2").arg(c.displayColour, c.activeColour));
    // The script compares these flags with '1', so any other text would count as false.
    attribute(out, "data-run", c.running ? QStringLiteral("1") : QStringLiteral("0"));
    attribute(out, "data-cd", c.countdown ? QStringLiteral("1") : QStringLiteral("0"));
    // This is the elapsed time at rendering, not the view's older c.elapsedMs, because the script
    // counts on from the moment it starts.
    attribute(out, "data-ms", QString::number(elapsed));
    // The view's own values go out here, not the ones computed above; the script reads them only
    // while the clock is stopped.
    attribute(out, "data-s", QString::number(c.seconds));
    attribute(out, "data-f", QString::number(c.fraction));
    attribute(out, "data-timer", QString::number(c.timer));
    attribute(out, "data-acc", QString::number(c.acc));
    attribute(out, "data-on", c.activeColour);
    attribute(out, "data-dim", c.passiveColour);
    attribute(out, "data-bg", c.displayColour);
    out += QLatin1Char('>');
    // A hidden digit is still written, since the script looks up c0 to c4 by id on every redraw
    // and shows or hides the last two when the resolution changes. A value outside 0 to 9 becomes
    // 0, as in the script.
    const auto digit = [&](int i, bool lit, bool hidden) {
        const int v = d.digits[i];
        out += QStringLiteral("<span id=\"c%1\"").arg(i);
        if (hidden)
            out += QLatin1String(" hidden");
        attribute(out, "style", QStringLiteral("color:") + (lit ? c.activeColour : c.passiveColour));
        out += QLatin1Char('>') + QString::number(v >= 0 && v <= 9 ? v : 0) + QLatin1String("</span>");
    };
    // 0 shows whole seconds, 1 adds the comma and one digit, 2 adds both digits; values outside
    // are pulled to the nearest of these.
    const int acc = std::clamp(c.acc, 0, 2);
    digit(0, d.hundredsLit, false);
    digit(1, d.tensLit, false);
    digit(2, true, false);
    out += acc < 1 ? QLatin1String("<span id=\"cc\" hidden>,</span>")
                   : QLatin1String("<span id=\"cc\">,</span>");
    digit(3, true, acc < 1);
    digit(4, true, acc < 2);
    out += QLatin1String("</div>\n");
}

} // namespace

QString htmlEscaped(QStringView text)
{
    QString out;
    appendHtmlEscaped(out, text);
    return out;
}

// The rows are written as given, so empty ones have to be dropped beforehand, as liveRows does. A
// negative sinceTakenMs counts as 0.
QByteArray livePage(const LiveView& view, const QVector<QStringList>& rows, qint64 sinceTakenMs)
{
    QString out = QString::fromUtf8(PageHead);
    out += QLatin1String("<header>");
    element(out, "h1", "t1", view.title1);
    element(out, "h2", "t2", view.title2);
    out += QLatin1String("</header>\n<div id=\"starter\"><span class=\"k\">Nr.</span>");
    element(out, "span", "nr", view.number);
    element(out, "span", "team", view.team);
    out += QLatin1String("<span class=\"k\">Ort</span>");
    element(out, "span", "place", view.place);
    out += QLatin1String("<span class=\"k\">Teamer</span>");
    element(out, "span", "leader", view.leader);
    out += QLatin1String("</div>\n");
    appendClock(out, view.clock, sinceTakenMs);
    element(out, "div", "msg", view.message);
    out += QLatin1String("\n<div id=\"off\" hidden>Verbindung unterbrochen – die Seite verbindet sich "
                         "wieder.</div>\n<div class=\"wrap\"><table><thead><tr>");
    const QStringList titles = ResultsTable::columnTitles();
    for (int i = 0; i < titles.size(); ++i) {
        const QString& title = titles[i];
        // Columns from ColumnZPkt on are aligned right, in the header as in the body. The script
        // makes the same split with a literal 4 when it rebuilds the rows, so the two have to be
        // changed together.
        out += i >= ColumnZPkt ? QLatin1String("<th class=\"n\">") : QLatin1String("<th>");
        appendHtmlEscaped(out, title);
        out += QLatin1String("</th>");
    }
    // The script replaces the whole content of this body with each results message; the header row
    // stays as rendered here.
    out += QLatin1String("</tr></thead><tbody id=\"rows\">");
    for (const QStringList& row : rows) {
        out += QLatin1String("<tr>");
        // Runs over the row's own cells, so a row shorter than the titles simply ends early.
        for (int i = 0; i < row.size(); ++i) {
            out += i >= ColumnZPkt ? QLatin1String("<td class=\"n\">") : QLatin1String("<td>");
            appendHtmlEscaped(out, row[i]);
            out += QLatin1String("</td>");
        }
        out += QLatin1String("</tr>");
    }
    out += QLatin1String("</tbody></table>");
    // The notice is written in both cases, because the script only switches its hidden state and
    // needs the element to exist.
    out += rows.isEmpty() ? QLatin1String("<p id=\"none\">Noch keine Ergebnisse.</p>")
                          : QLatin1String("<p id=\"none\" hidden>Noch keine Ergebnisse.</p>");
    out += QLatin1String("</div>\n");
    // The script runs as soon as the browser reads it and looks up the clock at once, so it must
    // come after the elements it uses.
    out += QString::fromUtf8(PageScript);
    out += QLatin1String("</body></html>\n");
    // The bytes must be UTF-8, as the head declares that charset.
    return out.toUtf8();
}

} // namespace kelvaro
