#!/usr/bin/python3
"""Writes the reference cards DOC11.fodt ... DOC27.fodt (laws, standards and
ministry orders for a pre-school organisation) from one shared template.

Each card's text is a module of its own, cards/docNN.py, defining CARD; the
texts several cards share are in cards/common.py. The .fodt files are kept in
the repository; running this script overwrites them with what the cards say.

    /usr/bin/python3 law_cards.py            write the 17 .fodt files next to this script
    /usr/bin/python3 law_cards.py --doc      also convert them to Word 97-2003 (.doc) into
                                             store/documents and set the Word language id
                                             to Russian (LibreOffice always writes English
                                             US, 0x0409, into the FIB); needs olefile
    /usr/bin/python3 law_cards.py [--doc] 19 20   the same for the cards named only

A card (dict) has: n, caption (the button text), kind, title, requisites,
optionally notice (shown highlighted at the top: the act was replaced or could
not be identified), facts [(label, value)], body (elements below), sources
[(what, register id or address)] and checked (the date the card was checked).
Body elements:
    ("h", heading) ("p", text) ("ul", [items]) ("check", [(what, where)])
    ("table", [header cells], [[cells], ...]) or with [relative column widths]
Text markup: **bold** inside any string.
"""

import importlib
import os
import re
import struct
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
OUT_DOC = os.path.dirname(HERE)
CARD_NUMBERS = range(11, 28)
TEXT_WIDTH_CM = 17.0

sys.path.insert(0, HERE)
from cards.common import NB, NOTE_TEXT, NOTE_TITLE, RELATED  # noqa: E402


def load_cards(numbers=CARD_NUMBERS):
    cards = []
    for n in numbers:
        card = importlib.import_module("cards.doc%d" % n).CARD
        if card["n"] != n:
            raise ValueError("cards/doc%d.py holds card %d" % (n, card["n"]))
        cards.append(card)
    return cards


BOLD = re.compile(r"\*\*(.+?)\*\*")


# A date or a number stays whole on its line: "21 декабря 2020 года", "№ 16", "15 дней".
KEEP_TOGETHER = re.compile(r"(?<=\d) (?=[а-яё%])|(?<=№) ")


def inline(text):
    """Escapes text, keeps dates and numbers whole and turns **bold** into a span."""
    text = KEEP_TOGETHER.sub(NB, text)
    out = []
    pos = 0
    for m in BOLD.finditer(text):
        out.append(escape(text[pos:m.start()]))
        out.append('<text:span text:style-name="Strong">%s</text:span>' % escape(m.group(1)))
        pos = m.end()
    out.append(escape(text[pos:]))
    return "".join(out)


def para(style, text):
    return '<text:p text:style-name="%s">%s</text:p>' % (style, inline(text))


def cell(style, content):
    return ('<table:table-cell table:style-name="%s" office:value-type="string">%s'
            '</table:table-cell>' % (style, content))


def bullet_list(items):
    rows = "".join(
        '<text:list-item>%s</text:list-item>' % para("List_Item", it) for it in items)
    return '<text:list text:style-name="Bullets">%s</text:list>' % rows


def facts_table(facts):
    rows = "".join(
        '<table:table-row>%s%s</table:table-row>'
        % (cell("Facts.Label", para("Table_Label", label)),
           cell("Facts.Value", para("Table_Text", value))) for label, value in facts)
    return (
        '<table:table table:name="Сведения" table:style-name="Facts">'
        '<table:table-column table:style-name="Facts.A"/>'
        '<table:table-column table:style-name="Facts.B"/>' + rows + '</table:table>')


def check_table(rows, name, heads=("Что проверить", "Где и как")):
    head = ('<table:table-header-rows><table:table-row>%s%s</table:table-row>'
            '</table:table-header-rows>'
            % tuple(cell("Check.Head", para("Table_Head", h)) for h in heads))
    body = "".join(
        '<table:table-row>%s%s</table:table-row>'
        % (cell("Check.Cell", para("Table_Text", a)), cell("Check.Cell", para("Table_Text", b)))
        for a, b in rows)
    return (
        '<table:table table:name="%s" table:style-name="Check">'
        '<table:table-column table:style-name="Check.A"/>'
        '<table:table-column table:style-name="Check.B"/>' % name
        + head + body + '</table:table>')


class Grids:
    """Tables of any number of columns; each gets its own column styles."""

    def __init__(self):
        self.styles = []
        self.count = 0

    def table(self, card, heads, rows, widths=None):
        self.count += 1
        name = "Grid%d" % self.count
        widths = widths or [1] * len(heads)
        if len(widths) != len(heads) or any(len(r) != len(heads) for r in rows):
            raise ValueError("card %d: a table's rows and widths must have %d cells"
                             % (card["n"], len(heads)))
        columns = []
        for i, w in enumerate(widths):
            style = "%s.C%d" % (name, i + 1)
            cm = TEXT_WIDTH_CM * w / sum(widths)
            self.styles.append(
                '<style:style style:name="%s" style:family="table-column">'
                '<style:table-column-properties style:column-width="%.2fcm"/></style:style>'
                % (style, cm))
            columns.append('<table:table-column table:style-name="%s"/>' % style)
        head = ('<table:table-header-rows><table:table-row>%s</table:table-row>'
                '</table:table-header-rows>'
                % "".join(cell("Check.Head", para("Table_Head", h)) for h in heads))
        body = "".join(
            '<table:table-row>%s</table:table-row>'
            % "".join(cell("Check.Cell", para("Table_Text", str(c))) for c in r) for r in rows)
        return ('<table:table table:name="%s" table:style-name="Grid">' % name
                + "".join(columns) + head + body + '</table:table>')


def boxed(name, style, title, text):
    return (
        '<table:table table:name="%s" table:style-name="%s">'
        '<table:table-column table:style-name="Note.A"/>'
        '<table:table-row>%s</table:table-row></table:table>'
        % (name, style, cell(style + ".Cell", para("Note_Title", title) + para("Note_Text", text))))


def render_body(card, grids):
    parts = [
        para("Overline", "Справочник «Орвинта» · НПА для дошкольной организации"),
        para("Doc_Kind", card["kind"]),
        para("Doc_Title", card["title"]),
        para("Doc_Requisites", card["requisites"]),
    ]
    if card.get("notice"):
        parts.append(boxed("Внимание", "Notice", "Обратите внимание", card["notice"]))
    parts += [
        boxed("Примечание", "Note", NOTE_TITLE, NOTE_TEXT),
        para("Heading_20_2", "Основные сведения"),
        facts_table(card["facts"]),
    ]
    checks = 0
    for element in card["body"]:
        kind, value = element[0], element[1]
        if kind == "h":
            parts.append(para("Heading_20_2", value))
            if value == RELATED:
                parts.append(para("Hint", "Названия даны так, как они написаны на кнопках "
                                          "программы (вкладки «Орвинта» и «НПА для ДО»)."))
        elif kind == "p":
            parts.append(para("Text_20_body", value))
        elif kind == "ul":
            parts.append(bullet_list(value))
        elif kind == "check":
            checks += 1
            parts.append(check_table(value, "Проверка%d" % checks))
        elif kind == "table":
            parts.append(grids.table(card, value, element[2], *element[3:]))
        else:
            raise ValueError("unknown element %r in card %d" % (kind, card["n"]))
    if card.get("sources"):
        parts.append(para("Heading_20_2", "Источники"))
        parts.append(check_table(card["sources"], "Источники", ("Документ", "Где найти")))
        parts.append(para("Hint", "Сведения сверены с перечисленными источниками %s. Где "
                                  "источник — не официальный текст, это указано в карточке."
                                  % card["checked"]))
    parts.append(para("End_Note", "Карточка справочника «Орвинта». Сверяйте сведения с "
                                  "официальным текстом акта в ИПС «Әділет»."))
    return "\n".join(parts)


TEMPLATE_PATH = os.path.join(HERE, "law_card_template.fodt")


def render(card):
    with open(TEMPLATE_PATH, encoding="utf-8") as f:
        template = f.read()
    grids = Grids()
    body = render_body(card, grids)
    return (template
            .replace("@TITLE@", escape(card["title"]))
            .replace("@SUBJECT@", escape(card["kind"]))
            .replace("@CAPTION@", escape(card.get("short", card["caption"])))
            .replace("@TABLE_STYLES@", "\n".join(grids.styles))
            .replace("@BODY@", body))


# --- Word conversion ----------------------------------------------------------------

LID_RUSSIAN = 0x0419


def set_word_language(path):
    """Sets lid and lidFE of the Word FIB to Russian, in place (same stream size)."""
    import olefile
    ole = olefile.OleFileIO(path, write_mode=True)
    data = bytearray(ole.openstream("WordDocument").read())
    if struct.unpack_from("<H", data, 0)[0] != 0xA5EC:
        raise RuntimeError("%s: not a Word FIB" % path)
    struct.pack_into("<H", data, 6, LID_RUSSIAN)      # FibBase.lid
    struct.pack_into("<H", data, 0x22 + 13 * 2, LID_RUSSIAN)  # FibRgW97.lidFE
    ole.write_stream("WordDocument", bytes(data))
    ole.close()


def convert(paths):
    with tempfile.TemporaryDirectory() as profile:
        subprocess.run(
            ["soffice", "-env:UserInstallation=file://" + profile, "--headless",
             "--infilter=OpenDocument Text Flat XML",
             "--convert-to", "doc:MS Word 97", "--outdir", OUT_DOC] + paths,
            check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for p in paths:
        doc = os.path.join(OUT_DOC, os.path.splitext(os.path.basename(p))[0] + ".doc")
        set_word_language(doc)


def main(argv):
    to_doc = "--doc" in argv
    chosen = [int(a) for a in argv if a != "--doc"] or list(CARD_NUMBERS)
    written = []
    for card in load_cards(chosen):
        path = os.path.join(HERE, "DOC%d.fodt" % card["n"])
        with open(path, "w", encoding="utf-8") as f:
            f.write(render(card))
        written.append(path)
    if to_doc:
        convert(written)
    print("%d cards written%s" % (len(written), " and converted" if to_doc else ""))


if __name__ == "__main__":
    main(sys.argv[1:])
