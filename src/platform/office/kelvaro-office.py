#!/usr/bin/python3
"""Kelvaro's bridge to LibreOffice.

Started by the program for one job: reads a JSON request on stdin, drives
LibreOffice through its UNO interface and writes JSON lines on stdout. The last
line is the reply: {"ok": true, ...} or {"ok": false, "step": <what failed,
German>, "cause": <the cause in plain German, may be empty>, "error": <detail>}.
Lines before it are news the program needs at once: {"started": true,
"officePid": n} as soon as an office of ours is launched, so the program can end
it whatever becomes of this job; {"asking": true} when the office asks the
operator about unsaved work before it ends.

It connects to an office that listens on the program's pipe, else starts one
that listens there. An office it started is ended again as soon as it shows no
window, so no hidden office outlives the work. Documents are opened so that the
office never asks anything: a question it would ask ends the step with its reason.
"""

import html
import json
import os
import subprocess
import sys
import tempfile
import time


class Failure(Exception):
    def __init__(self, step, error, cause=""):
        super().__init__(step)
        self.step = step
        self.error = error
        self.cause = cause


def reply(answer):
    sys.stdout.write(json.dumps(answer) + "\n")
    sys.stdout.flush()


try:
    import uno
    import unohelper
    from com.sun.star.beans import PropertyValue
    from com.sun.star.connection import NoConnectException
    from com.sun.star.task import XInteractionHandler
except ImportError as e:
    reply({"ok": False, "step": "uno", "error": str(e)})
    sys.exit(0)

# How long an office that is starting may take to listen on the pipe.
START_TIMEOUT = 90.0
# A launcher that hands its arguments to an office already running on the same
# profile ends at once; that office then listens on the pipe within this time.
HANDOVER_TIMEOUT = 15.0


class NoQuestions(unohelper.Base, XInteractionHandler):
    """Answers every question of the office with "abort" and keeps what it was
    asked, so a damaged file ends the step with a reason instead of a dialog."""

    def __init__(self):
        self.asked = []

    def handle(self, request):
        what = request.getRequest()
        text = getattr(what, "Message", "") or ""
        name = what.typeName if hasattr(what, "typeName") else type(what).__name__
        code = getattr(what, "Code", None)
        if code is not None:
            name += " " + str(getattr(code, "value", code))
        self.asked.append((text + " (" + name + ")").strip())
        for choice in request.getContinuations():
            if choice.queryInterface(uno.getTypeByName("com.sun.star.task.XInteractionAbort")):
                choice.select()
                return


def props(**values):
    result = []
    for name, value in values.items():
        p = PropertyValue()
        p.Name = name
        p.Value = value
        result.append(p)
    return tuple(result)


def check_pipe_owner(pipe):
    """Refuses a pipe of our name that another user made: whoever listens there would
    receive the protocol and answer in the office's name. LibreOffice keeps its pipes
    as /tmp/OSL_PIPE_<uid>_<name> (or under /var/tmp)."""
    if not hasattr(os, "getuid"):
        return
    for folder in ("/tmp", "/var/tmp"):
        path = os.path.join(folder, "OSL_PIPE_%d_%s" % (os.getuid(), pipe))
        try:
            info = os.lstat(path)
        except OSError:
            continue
        if info.st_uid != os.getuid():
            raise Failure("Verbindung zu LibreOffice",
                          "%s gehört einem anderen Benutzer; bitte entfernen lassen" % path)


def resolve(pipe):
    check_pipe_owner(pipe)
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    return resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)


class Office:
    def __init__(self, request, may_start):
        self.request = request
        self.started = False
        self.pid = request.get("officePid", 0)
        self.context = None
        pipe = request["pipe"]
        try:
            self.context = resolve(pipe)
        except NoConnectException:
            if not may_start:
                return
            self.start(pipe)
        self.desktop = self.context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", self.context)

    def start(self, pipe):
        soffice = self.request["soffice"]
        args = [soffice, "--accept=pipe,name=%s;urp;" % pipe, "--norestore", "--nologo",
                "--nodefault", "--nolockcheck"]
        args.append("--headless" if self.request.get("headless") else "--invisible")
        if self.request.get("profile"):
            args.append("-env:UserInstallation=" + self.request["profile"])
        # The launcher's complaints go to a file: the office outlives this helper and
        # must not write into a pipe that nobody reads any more.
        errors = tempfile.TemporaryFile()
        try:
            process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=errors, start_new_session=True)
        except OSError as e:
            raise Failure("LibreOffice starten", str(e), "LibreOffice ließ sich nicht starten.")
        # The program learns the office at once, so it can end it even when this job dies.
        reply({"started": True, "officePid": process.pid})
        deadline = time.monotonic() + START_TIMEOUT
        while True:
            try:
                self.context = resolve(pipe)
                break
            except NoConnectException:
                code = process.poll()
                if code is not None and code != 0:
                    errors.seek(0)
                    detail = errors.read().decode(errors="replace").strip()[-400:]
                    raise Failure("LibreOffice starten",
                                  "%s endete mit Ausgang %d. %s" % (soffice, code, detail),
                                  "LibreOffice hat sich gleich beim Start wieder beendet.")
                if code == 0:
                    # Handed over to an office already running: it gets a short while.
                    deadline = min(deadline, time.monotonic() + HANDOVER_TIMEOUT)
                if time.monotonic() > deadline:
                    raise Failure("LibreOffice starten", "keine Antwort nach %d s" % START_TIMEOUT,
                                  "LibreOffice startet nicht.")
                time.sleep(0.1)
        # An office of the user that was already running takes the arguments over and
        # the started launcher ends: that office is not ours to end.
        if process.poll() is None:
            self.started = True
            self.pid = process.pid
        else:
            reply({"started": False})

    def visible_windows(self):
        frames = self.desktop.getFrames()
        count = 0
        for i in range(frames.getCount()):
            window = frames.getByIndex(i).getContainerWindow()
            if window is not None and window.isVisible():
                count += 1
        return count

    def documents(self):
        """The office's documents, each with whether the operator sees it."""
        result = []
        components = self.desktop.getComponents().createEnumeration()
        while components.hasMoreElements():
            component = components.nextElement()
            shown = False
            try:
                window = component.getCurrentController().getFrame().getContainerWindow()
                shown = window is not None and window.isVisible()
            except Exception:
                pass
            result.append((component, shown))
        return result

    def terminate(self):
        try:
            self.desktop.terminate()
        except Exception:
            pass  # the bridge goes down with the office

    def end_if_hidden(self, owned):
        """Ends the office when it is ours and shows no window; True when ended. A
        document nobody sees is what a failed or abandoned job left: it is closed."""
        if not (owned or self.started):
            return False
        documents = self.documents()
        if any(shown for _, shown in documents) or self.visible_windows() > 0:
            return False
        for document, _ in documents:
            close_quietly(document)
        self.terminate()
        return True

    def end(self, owned):
        """Ends the office of ours as the program ends. Hidden documents and shown ones
        without changes are closed; a shown document the operator changed is left to
        the office, which asks about it before it ends."""
        if not (owned or self.started):
            return False
        keep = False
        for document, shown in self.documents():
            if shown and hasattr(document, "isModified") and document.isModified():
                keep = True
            else:
                close_quietly(document)
        if keep:
            reply({"asking": True})
        self.terminate()
        return True


def close_quietly(document):
    try:
        document.close(True)
    except Exception:
        pass


def file_url(path):
    return uno.systemPathToFileUrl(os.path.abspath(path))


def show(document, maximize=False):
    """Shows the document's window without raising it: the keyboard stays with the
    operator's window."""
    window = document.getCurrentController().getFrame().getContainerWindow()
    window.setVisible(True)
    if maximize and hasattr(window, "IsMaximized"):
        window.IsMaximized = True


def load(office, url, step, what, **values):
    """Opens a document so that the office asks nothing; a question it would have
    asked, or a document that does not open, ends the step naming the file."""
    questions = NoQuestions()
    try:
        document = office.desktop.loadComponentFromURL(
            url, "_blank", 0, props(InteractionHandler=questions, **values))
    except Exception as e:
        questions.asked.append(str(e))
        document = None
    if document is None:
        reason = "; ".join(a for a in questions.asked if a) or "LibreOffice öffnet sie nicht"
        raise Failure(step, what + ": " + reason,
                      "%s lässt sich nicht öffnen; sie ist beschädigt oder kein Dokument, "
                      "das LibreOffice lesen kann." % what)
    return document


def html_table(rows):
    """The rows as one HTML table with thin lines around and between the cells, for the
    word processor to read in one go (far faster than filling cell by cell)."""
    parts = ['<html><head><meta charset="utf-8"></head><body>'
             '<table width="100%" border="1" cellspacing="0" cellpadding="2">']
    for row in rows:
        parts.append("<tr>" + "".join("<td>" + html.escape(cell, quote=False) + "</td>"
                                      for cell in row) + "</tr>\n")
    parts.append("</table></body></html>")
    return "".join(parts)


def reads_otherwise(cell):
    """Whether HTML reading would change the cell: it folds runs of white space and drops
    white space at the ends."""
    return cell != cell.strip() or "  " in cell \
        or any(ord(c) < 32 or c in "\u00a0\u2028\u2029" for c in cell)


def word_table_rows(text, columns):
    """The text's lines split at TAB into rows of `columns` cells, as a
    conversion of tab-separated text into a table of that many columns does."""
    lines = text.split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    rows = []
    for line in lines:
        fields = line.split("\t")
        for at in range(0, len(fields), columns):
            row = fields[at:at + columns]
            rows.append(row + [""] * (columns - len(row)))
    return rows


def word_export(office, request):
    keep_open = request["mode"] == 0
    step = "Vorlage öffnen"
    document = None
    try:
        # Opened as a template: a new untitled document, the template file stays as it is.
        document = load(office, file_url(request["template"]), step,
                        "Die Word-Vorlage " + request["template"],
                        AsTemplate=True, Hidden=not keep_open)
        # A damaged file that the office read as something else (plain text) is no template.
        read_as = dict((p.Name, p.Value) for p in document.getArgs()).get("FilterName", "")
        if not read_as.startswith(("MS Word", "Rich Text", "writer", "MS WinWord", "Office Open XML Text")):
            raise Failure(step, "Die Word-Vorlage %s: gelesen als %r" % (request["template"], read_as),
                          "Die Word-Vorlage %s lässt sich nicht öffnen; sie ist beschädigt oder kein "
                          "Dokument, das LibreOffice lesen kann." % request["template"])
        document.lockControllers()
        if keep_open:
            show(document, maximize=True)
        step = "Tabelle einfügen"
        rows = word_table_rows(request["text"], request["columns"])
        if rows:
            # The whole table read in at the start of the document in one call; the few
            # cells whose white space HTML reading would fold are set as they are.
            before = set(document.getTextTables().getElementNames())
            with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".html") as table_file:
                table_file.write(html_table(rows))
                table_file.flush()
                text = document.getText()
                cursor = text.createTextCursorByRange(text.getStart())
                cursor.insertDocumentFromURL(file_url(table_file.name),
                                             props(FilterName="HTML (StarWriter)"))
            tables = document.getTextTables()
            added = [name for name in tables.getElementNames() if name not in before]
            if len(added) != 1:
                raise Failure(step, "die Tabelle fehlt im Dokument")
            table = tables.getByName(added[0])
            for r, row in enumerate(rows):
                for c, cell in enumerate(row):
                    if reads_otherwise(cell):
                        table.getCellByPosition(c, r).setString(cell)
            # The header row repeats on every page of a long protocol.
            table.RepeatHeadline = True
            table.HeaderRowCount = 1
        document.unlockControllers()
        step = "Dokument speichern"
        store(document, request["file"])
        if not keep_open:
            step = "Dokument schließen"
            document.close(True)
    except Exception as e:
        # A document that failed is not left in the office, shown or not.
        if document is not None:
            close_quietly(document)
        if isinstance(e, Failure):
            raise
        raise Failure(step, str(e), plain_cause(step, e, request["file"]))


def store(document, path):
    document.storeAsURL(file_url(path), props(FilterName="MS Word 97", Overwrite=True))


def plain_cause(step, error, path=""):
    """What a technical failure means, in the operator's words; empty when unknown."""
    detail = str(error) + " " + type(error).__name__
    if step == "Dokument speichern":
        if "AlreadyExists" in detail or "Locked" in detail or "Lock" in detail:
            return ("Die Datei %s ist gerade in einem Programm geöffnet oder gesperrt; "
                    "bitte dort schließen oder einen anderen Namen wählen." % path)
        if "AccessDenied" in detail or "Access denied" in detail or "NoPermission" in detail:
            return "In %s darf nicht geschrieben werden (fehlende Schreibrechte)." % path
        if "NotExists" in detail or "CantCreate" in detail or "NoFile" in detail:
            return "%s lässt sich nicht anlegen; gibt es den Ordner?" % path
        if "OutOfSpace" in detail or "No space" in detail:
            return "Auf dem Datenträger ist kein Platz mehr für %s." % path
        return "Das Dokument %s ließ sich nicht speichern." % path
    if "DisposedException" in detail or "RuntimeException" in detail and "Binary URP" in detail:
        return "Die Verbindung zu LibreOffice ist abgerissen; LibreOffice wurde wohl beendet."
    return ""


def cell_number(text):
    """The number a plain decimal text stands for, else None: digits with at most
    one point and an optional sign, nothing around them."""
    body = text[1:] if text[:1] in ("-", "+") else text
    if not body or body.count(".") > 1:
        return None
    if not all(c.isdigit() and c.isascii() or c == "." for c in body) or body == ".":
        return None
    return float(text)


def sheet_export(office, request):
    step = "neue Tabelle anlegen"
    document = None
    try:
        document = load(office, "private:factory/scalc", step, "Eine neue Tabelle")
        document.lockControllers()
        show(document)
        sheet = document.getSheets().getByIndex(0)
        step = "Zellen schreiben"
        rows = request["rows"]
        width = max((len(row) for row in rows), default=0)
        if width:
            # Numbers become numbers, as the spreadsheet reads typed ones; any other
            # text is stored as text, never read as a formula. All cells in one call.
            data = []
            for row in rows:
                cells = [cell if (number := cell_number(cell)) is None else number for cell in row]
                data.append(tuple(cells + [""] * (width - len(cells))))
            area = sheet.getCellRangeByPosition(0, 0, width - 1, len(rows) - 1)
            area.setDataArray(tuple(data))
            step = "Spaltenbreiten anpassen"
            area.getColumns().OptimalWidth = True
        document.unlockControllers()
        # The sheet holds what the program holds: closing it untouched asks nothing, and
        # the program ends it quietly; the operator's own changes are asked about.
        document.setModified(False)
    except Exception as e:
        if document is not None:
            close_quietly(document)
        if isinstance(e, Failure):
            raise
        raise Failure(step, str(e), plain_cause(step, e))


def open_document(office, url):
    components = office.desktop.getComponents().createEnumeration()
    while components.hasMoreElements():
        component = components.nextElement()
        if hasattr(component, "getURL") and component.getURL() == url:
            return component
    return None


def read_word(office, request):
    """The cells of the tables of a saved document: the open one if the office shows it
    (closed afterwards when asked to), else a hidden copy."""
    url = file_url(request["file"])
    document = open_document(office, url)
    close = request.get("close", False) or document is None
    if document is None:
        document = office.desktop.loadComponentFromURL(
            url, "_blank", 0, props(Hidden=True, ReadOnly=True))
    try:
        tables = []
        all_tables = document.getTextTables()
        for i in range(all_tables.getCount()):
            table = all_tables.getByIndex(i)
            rows = []
            for r in range(table.getRows().getCount()):
                row = []
                for c in range(table.getColumns().getCount()):
                    cell = table.getCellByPosition(c, r)
                    row.append(cell.getString() if cell is not None else None)
                rows.append(row)
            tables.append(rows)
        return {"tables": tables}
    finally:
        if close:
            document.close(True)


def read_sheet(office, request):
    """The cells of the first sheet of the newest unsaved spreadsheet."""
    components = office.desktop.getComponents().createEnumeration()
    found = None
    while components.hasMoreElements():
        component = components.nextElement()
        if component.supportsService("com.sun.star.sheet.SpreadsheetDocument") \
                and not component.hasLocation():
            found = component
    if found is None:
        raise Failure("Tabelle lesen", "keine ungespeicherte Tabelle offen")
    sheet = found.getSheets().getByIndex(0)
    cursor = sheet.createCursor()
    cursor.gotoEndOfUsedArea(False)
    address = cursor.getRangeAddress()
    rows = []
    for r in range(address.EndRow + 1):
        row = []
        for c in range(address.EndColumn + 1):
            cell = sheet.getCellByPosition(c, r)
            if cell.getType().value == "VALUE":
                row.append(repr(cell.getValue()).removesuffix(".0"))
            else:
                row.append(cell.getString())
        rows.append(row)
    visible = found.getCurrentController().getFrame().getContainerWindow().isVisible()
    if request.get("close"):
        found.close(True)
    return {"rows": rows, "visible": visible}


JOBS = {"word": word_export, "sheet": sheet_export, "readWord": read_word, "readSheet": read_sheet}
# Jobs about an office of ours that never start one.
OFFICE_ONLY = ("release", "end")


def main():
    try:
        # UTF-8 from the program, whatever the system's code page (Windows reads its own).
        request = json.loads(sys.stdin.buffer.read().decode("utf-8"))
    except ValueError as e:
        reply({"ok": False, "step": "Auftrag lesen", "error": str(e)})
        return
    job = request.get("job")
    answer = {"ok": True, "started": False, "ended": False}
    office = None
    try:
        office = Office(request, may_start=job not in OFFICE_ONLY)
        answer["started"] = office.started
        answer["officePid"] = office.pid
        if job in JOBS:
            result = JOBS[job](office, request)
            if result:
                answer.update(result)
        elif job not in OFFICE_ONLY:
            raise Failure("Auftrag lesen", "unbekannter Auftrag %r" % job)
    except Failure as e:
        answer.update({"ok": False, "step": e.step, "error": e.error, "cause": e.cause})
    except Exception as e:
        answer.update({"ok": False, "step": "Verbindung zu LibreOffice", "error": str(e),
                       "cause": plain_cause("", e)})
    if office is not None and office.context is not None:
        try:
            if job == "end":
                answer["ended"] = office.end(request.get("owned", False))
            else:
                answer["ended"] = office.end_if_hidden(request.get("owned", False))
        except Exception:
            pass
    reply(answer)


if __name__ == "__main__":
    main()
