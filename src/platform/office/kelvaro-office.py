#!/usr/bin/python3
"""Kelvaro's bridge to LibreOffice.

Started by the program for one job: reads a JSON request on stdin, drives
LibreOffice through its UNO interface and writes one JSON reply on stdout:
{"ok": true, ...} or {"ok": false, "step": <what failed, German>, "error": <detail>}.

It connects to an office that listens on the program's pipe, else starts one
that listens there. An office it started is ended again as soon as it shows no
window, so no hidden office outlives the work.
"""

import json
import os
import subprocess
import sys
import time


class Failure(Exception):
    def __init__(self, step, error):
        super().__init__(step)
        self.step = step
        self.error = error


def reply(answer):
    sys.stdout.write(json.dumps(answer))
    sys.stdout.flush()


try:
    import uno
    from com.sun.star.beans import PropertyValue
    from com.sun.star.connection import NoConnectException
    from com.sun.star.text.ControlCharacter import PARAGRAPH_BREAK
except ImportError as e:
    reply({"ok": False, "step": "uno", "error": str(e)})
    sys.exit(0)

START_TIMEOUT = 90.0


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
        try:
            process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL, start_new_session=True)
        except OSError as e:
            raise Failure("LibreOffice starten", str(e))
        deadline = time.monotonic() + START_TIMEOUT
        while True:
            try:
                self.context = resolve(pipe)
                break
            except NoConnectException:
                if time.monotonic() > deadline:
                    raise Failure("LibreOffice starten", "keine Antwort nach %d s" % START_TIMEOUT)
                time.sleep(0.2)
        # An office of the user that was already running takes the arguments over and
        # the started launcher ends: that office is not ours to end.
        if process.poll() is None:
            self.started = True
            self.pid = process.pid

    def visible_windows(self):
        frames = self.desktop.getFrames()
        count = 0
        for i in range(frames.getCount()):
            window = frames.getByIndex(i).getContainerWindow()
            if window is not None and window.isVisible():
                count += 1
        return count

    def end_if_hidden(self, owned):
        """Ends the office when it is ours and shows no window; True when ended."""
        if not (owned or self.started) or self.visible_windows() > 0:
            return False
        if self.desktop.getComponents().createEnumeration().hasMoreElements():
            return False
        try:
            self.desktop.terminate()
        except Exception:
            pass  # the bridge goes down with the office
        return True


def file_url(path):
    return uno.systemPathToFileUrl(os.path.abspath(path))


def bring_to_front(document, maximize=False):
    window = document.getCurrentController().getFrame().getContainerWindow()
    window.setVisible(True)
    if maximize and hasattr(window, "IsMaximized"):
        window.IsMaximized = True
    if hasattr(window, "toFront"):
        window.toFront()


def frame_table(table):
    """Thin lines around and between the cells, so the printed table reads as one."""
    from com.sun.star.table import BorderLine2
    line = BorderLine2()
    line.OuterLineWidth = 18  # 1/100 mm, about half a point
    line.LineWidth = 18
    border = table.TableBorder2
    for side in ("TopLine", "BottomLine", "LeftLine", "RightLine", "HorizontalLine", "VerticalLine"):
        setattr(border, side, line)
        setattr(border, "Is" + side + "Valid", True)
    table.TableBorder2 = border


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
        document = office.desktop.loadComponentFromURL(
            file_url(request["template"]), "_blank", 0,
            props(AsTemplate=True, Hidden=not keep_open))
        if document is None:
            raise Failure(step, request["template"])
        if keep_open:
            bring_to_front(document, maximize=True)
        step = "Text einfügen"
        rows = word_table_rows(request["text"], request["columns"])
        text = document.getText()
        cursor = text.createTextCursorByRange(text.getStart())
        # Each cell becomes a paragraph at the start of the document; then the
        # paragraphs, ten to a row, become the table's cells.
        for row in rows:
            for cell in row:
                text.insertString(cursor, cell, False)
                text.insertControlCharacter(cursor, PARAGRAPH_BREAK, False)
        step = "Text in Tabelle umwandeln"
        paragraphs = text.createEnumeration()
        ranges = []
        for row in rows:
            cells = []
            for _ in row:
                paragraph = paragraphs.nextElement()
                cells.append((paragraph.getStart(), paragraph.getEnd()))
            ranges.append(tuple(cells))
        if ranges:
            table = text.convertToTable(tuple(ranges), (), (), ())
            step = "Tabelle einrahmen"
            frame_table(table)
        step = "Dokument speichern"
        document.storeAsURL(file_url(request["file"]),
                            props(FilterName="MS Word 97", Overwrite=True))
        if not keep_open:
            step = "Dokument schließen"
            document.close(True)
    except Exception as e:
        # A document the operator never sees is not left in the office.
        if document is not None and not keep_open:
            try:
                document.close(True)
            except Exception:
                pass
        if isinstance(e, Failure):
            raise
        raise Failure(step, str(e))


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
    try:
        document = office.desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, ())
        bring_to_front(document)
        sheet = document.getSheets().getByIndex(0)
        step = "Zellen schreiben"
        width = 0
        for r, row in enumerate(request["rows"]):
            width = max(width, len(row))
            for c, text in enumerate(row):
                cell = sheet.getCellByPosition(c, r)
                # Numbers become numbers, as the spreadsheet reads typed ones; any other
                # text is stored as text, never read as a formula.
                number = cell_number(text)
                if number is None:
                    cell.setString(text)
                else:
                    cell.setValue(number)
        step = "Spaltenbreiten anpassen"
        columns = sheet.getColumns()
        for c in range(width):
            columns.getByIndex(c).OptimalWidth = True
    except Exception as e:
        raise Failure(step, str(e))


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


def main():
    try:
        request = json.load(sys.stdin)
    except ValueError as e:
        reply({"ok": False, "step": "Auftrag lesen", "error": str(e)})
        return
    job = request.get("job")
    answer = {"ok": True, "started": False, "ended": False}
    office = None
    try:
        office = Office(request, may_start=job != "release")
        answer["started"] = office.started
        answer["officePid"] = office.pid
        if job in JOBS:
            result = JOBS[job](office, request)
            if result:
                answer.update(result)
        elif job != "release":
            raise Failure("Auftrag lesen", "unbekannter Auftrag %r" % job)
    except Failure as e:
        answer.update({"ok": False, "step": e.step, "error": e.error})
    except Exception as e:
        answer.update({"ok": False, "step": "Verbindung zu LibreOffice", "error": str(e)})
    if office is not None and office.context is not None:
        try:
            answer["ended"] = office.end_if_hidden(request.get("owned", False))
        except Exception:
            pass
    reply(answer)


if __name__ == "__main__":
    main()
