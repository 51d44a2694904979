#!/usr/bin/python3
"""Writes Kelvaro's Word template (resources/office/kelvaro.doc) with LibreOffice.

The template is a plain A4 page whose page header holds the program's wordmark
and the heading; the export puts the results table into the body. Run it when
the template's look changes, then commit the new file:

    /usr/bin/python3 tools/office/make-word-template.py resources/office/kelvaro.doc
"""

import os
import subprocess
import sys
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException
from com.sun.star.text.ControlCharacter import PARAGRAPH_BREAK


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def main(target):
    profile = tempfile.mkdtemp(prefix="kelvaro-template-")
    pipe = "kelvaro-template-%d" % os.getpid()
    office = subprocess.Popen(["soffice", "--headless", "--norestore", "--nologo",
                               "--accept=pipe,name=%s;urp;" % pipe,
                               "-env:UserInstallation=" + uno.systemPathToFileUrl(profile)])
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    for _ in range(300):
        try:
            context = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
            break
        except NoConnectException:
            time.sleep(0.2)
    desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
    doc = desktop.loadComponentFromURL("private:factory/swriter", "_blank", 0,
                                       (prop("Hidden", True),))
    style = doc.getStyleFamilies().getByName("PageStyles").getByName("Standard")
    style.Width, style.Height = 21000, 29700  # A4 in 1/100 mm
    style.LeftMargin = style.RightMargin = 2000
    style.TopMargin = style.BottomMargin = 1500
    style.HeaderIsOn = True
    style.HeaderBodyDistance = 600
    header = style.HeaderText
    cursor = header.createTextCursor()
    # The wordmark as the main window shows it: "Kelv" red, "aro" green, Arial bold.
    for text, colour in (("Kelv", 0xFF0000), ("aro", 0x008000)):
        cursor.CharFontName = "Arial"
        cursor.CharWeight = 150.0
        cursor.CharHeight = 20.0
        cursor.CharColor = colour
        header.insertString(cursor, text, False)
    header.insertControlCharacter(cursor, PARAGRAPH_BREAK, False)
    cursor.CharColor = 0x000000
    cursor.CharHeight = 14.0
    header.insertString(cursor, "Ergebnisprotokoll", False)
    body = doc.getText().createTextCursor()
    body.CharFontName = "Arial"
    body.CharHeight = 10.0
    doc.storeToURL(uno.systemPathToFileUrl(os.path.abspath(target)),
                   (prop("FilterName", "MS Word 97"),))
    doc.close(True)
    try:
        desktop.terminate()
    except Exception:
        pass
    office.wait(timeout=30)


if __name__ == "__main__":
    main(sys.argv[1])
