#!/usr/bin/python3
"""Writes the reference cards DOC11.fodt ... DOC27.fodt (laws, standards and
ministry orders for a pre-school organisation) from their text files.

Each card is cards/docNN.md: Markdown with pipe tables and definition lists,
read with python3-markdown. A header of "Key: value" lines (a value may go on
over lines indented by four spaces) gives what the page head needs:

    Card: 16                       the card's number, as in the file name
    Caption: ЗРК О языках вРК      the button text, repeated in the page footer
    Kind, Title, Requisites        the kind of act, its title, its date, number and registration
    Checked: 12 декабря 2026 года  the date the sources were read, printed under them
    Notice: ...                    optional: shown highlighted at the top

The card follows: "## Основные сведения" with the facts as a definition list
(label, then ":   value"; the status as "Статус" — "по данным <source> на <date
seen>"), then headings, paragraphs, "- " lists, **bold** and pipe tables, then
the closing block "## Что сверить перед применением" (everything not confirmed,
once, and where to confirm it; nowhere else does a card hedge), and last
"## Источники" with a two-column table. The dashes of a table's separator line
give the relative widths of its columns.

Everything else is done here, alike for every card: the page layout of
law_card_template.fodt, the standing note and closing lines, and Russian
typography (no-break spaces that keep a date, a number and its unit, «№ 16»
and «ст. 21» whole and a dash off the start of a line). The .fodt files are
kept in the repository; scripts/build-documents runs this script and converts
them to Word.

    /usr/bin/python3 law_cards.py           write the 17 .fodt files next to this script
    /usr/bin/python3 law_cards.py 19 20     the same for the cards named only
"""

import os
import re
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

import markdown

HERE = os.path.dirname(os.path.abspath(__file__))
CARD_NUMBERS = range(11, 28)
TEXT_WIDTH_CM = 17.0
TEMPLATE_PATH = os.path.join(HERE, "law_card_template.fodt")

NB = "\u00a0"
FACTS = "Основные сведения"
SOURCES = "Источники"
RELATED = "Связанные документы справочника"
NOTE_TITLE = "Справочное изложение, а не официальный текст"
NOTE_TEXT = (
    "Карточка своими словами излагает главное из акта для руководителя и бухгалтера. "
    "Она не заменяет официальный текст: действующая редакция — в Эталонном контрольном "
    "банке нормативных правовых актов Республики Казахстан и в ИПС «Әділет» (adilet.zan.kz).")

# --- typography ----------------------------------------------------------------------

MONTHS = "января|февраля|марта|апреля|мая|июня|июля|августа|сентября|октября|ноября|декабря"
# Words and abbreviations that introduce a number: «ст. 21», «пункт 5», «глава 3».
REFERENCE = (r"ст|стст|п|пп|подп|ч|гл|разд|прил|стр|рис|табл|"
             r"[Сс]тать[яиеюйё]\w*|[Сс]татей|[Пп]одпункт\w*|[Пп]ункт\w*|[Гг]лав\w*|[Чч]аст\w*|"
             r"[Пп]риложени\w*|[Рр]аздел\w*|[Пп]араграф\w*|[Тт]аблиц\w*")
# (pattern, replacement): where a line must not break, the space becomes a no-break one.
TYPOGRAPHY = [(re.compile(p), r) for p, r in [
    (r"(?<=\d) (?=[а-яё%°])", NB),                     # 15 дней, 2022 года, 21 декабря, 10 %
    (r"(?<=\d) (?=\d{3}\b)", NB),                      # 1 000 тенге
    (r"\b(%s) (?=\d)" % MONTHS, r"\1" + NB),            # декабря 2026
    (r"([№§]) ", r"\1" + NB),                           # № 16
    (r"(?<=\d) (?=№)", NB),                             # 05.07.2024 № 115
    (r"\b([А-ЯЁ]{2,}) (?=\d)", r"\1" + NB),             # ТС 021/2011
    (r"\b([А-ЯЁ]{2,}) (?=[А-ЯЁ]{2,}\u00a0\d)", r"\1" + NB),  # ТР ТС 021/2011
    (r"\b(%s)(\.?) (?=\d)" % REFERENCE, r"\1\2" + NB),  # ст. 21, пункт 5
    (r" (?=[—–] )", NB),                                # a dash never starts a line
    (r"(?<![^\s(«„])([вксоуиаВКСОУИА]) ", r"\1" + NB),  # one-letter words stay with the next
]]


def typeset(text):
    text = re.sub(r"[ \t\r\n]+", " ", text)
    for pattern, replacement in TYPOGRAPHY:
        text = pattern.sub(replacement, text)
    return text


# --- reading a card ------------------------------------------------------------------

HEADER_KEYS = {"card", "caption", "kind", "title", "requisites", "checked", "notice"}
SEPARATOR = re.compile(r"^\|?(\s*:?-+:?\s*\|)+\s*:?-*:?\s*$")
NUMBERED = re.compile(r"^\s*\d+\.\s")  # numbered lists are not used
BOLD = re.compile(r"\*\*(.+?)\*\*")  # in the header, which Markdown does not read
STRONG_ON, STRONG_OFF = "\x01", "\x02"


def card_path(n):
    return os.path.join(HERE, "cards", "doc%d.md" % n)


def read_card(n):
    """The card's header (dict) and its body as a list of HTML elements."""
    with open(card_path(n), encoding="utf-8") as f:
        source = f.read()
    md = markdown.Markdown(extensions=["meta", "tables", "def_list"])
    html = md.convert(source)
    where = "cards/doc%d.md" % n
    for number, line in enumerate(source.splitlines(), 1):
        if NUMBERED.match(line):
            raise ValueError("%s:%d: Markdown reads a line that starts with a number and a full "
                             "stop as a numbered list; rewrap the line" % (where, number))
    header = {k: BOLD.sub(STRONG_ON + r"\1" + STRONG_OFF, " ".join(v))
              for k, v in md.Meta.items()}
    missing = HEADER_KEYS - {"notice"} - set(header)
    if missing or set(header) - HEADER_KEYS:
        raise ValueError("%s: header keys missing %s or unknown %s"
                         % (where, sorted(missing), sorted(set(header) - HEADER_KEYS)))
    if header["card"] != str(n):
        raise ValueError("%s holds card %s" % (where, header["card"]))
    body = list(ET.fromstring("<body>%s</body>" % html))
    widths = [[len(c.strip().strip(":")) for c in line.strip().strip("|").split("|")]
              for line in source.splitlines() if SEPARATOR.match(line)]
    return header, body, widths


def plain(element):
    """The text of an element with its <strong> parts marked, other markup refused."""
    out = [element.text or ""]
    for child in element:
        if child.tag == "strong" and len(child) == 0:
            out.append(STRONG_ON + (child.text or "") + STRONG_OFF)
        elif child.tag == "p":  # a list item or definition split by a blank line
            out.append(" " + plain(child))
        else:
            raise ValueError("unexpected <%s> in %r" % (child.tag, element.text))
        out.append(child.tail or "")
    return "".join(out).strip()


# --- writing OpenDocument --------------------------------------------------------------

def inline(text):
    """Typesets and escapes text and turns the marked bold parts into spans."""
    return (escape(typeset(text))
            .replace(STRONG_ON, '<text:span text:style-name="Strong">')
            .replace(STRONG_OFF, "</text:span>"))


def para(style, text):
    return '<text:p text:style-name="%s">%s</text:p>' % (style, inline(text))


def cell(style, content):
    return ('<table:table-cell table:style-name="%s" office:value-type="string">%s'
            '</table:table-cell>' % (style, content))


def bullet_list(ul):
    items = "".join('<text:list-item>%s</text:list-item>' % para("List_Item", plain(li))
                    for li in ul)
    return '<text:list text:style-name="Bullets">%s</text:list>' % items


def facts_table(dl):
    labels = [plain(e) for e in dl if e.tag == "dt"]
    values = [plain(e) for e in dl if e.tag == "dd"]
    if len(labels) != len(values) or len(labels) + len(values) != len(dl):
        raise ValueError("every fact needs one label and one value")
    rows = "".join(
        '<table:table-row table:style-name="Row">%s%s</table:table-row>'
        % (cell("Facts.Label", para("Table_Label", label)),
           cell("Facts.Value", para("Table_Text", value)))
        for label, value in zip(labels, values))
    return ('<table:table table:name="Сведения" table:style-name="Facts">'
            '<table:table-column table:style-name="Facts.A"/>'
            '<table:table-column table:style-name="Facts.B"/>' + rows + '</table:table>')


class Tables:
    """Tables of any number of columns; each gets its own column styles."""

    def __init__(self, widths):
        self.widths = iter(widths)
        self.styles = []
        self.count = 0

    def table(self, element, style="Grid", foot=""):
        """A table; foot, if given, is a last row of one cell across all columns."""
        self.count += 1
        name = "Table%d" % self.count
        rows = [[plain(c) for c in tr] for tr in element.iter("tr")]
        widths = next(self.widths)
        if any(len(r) != len(widths) for r in rows):
            raise ValueError("table %d: every row must have %d cells" % (self.count, len(widths)))
        columns = []
        for i, w in enumerate(widths):
            column = "%s.C%d" % (name, i + 1)
            self.styles.append(
                '<style:style style:name="%s" style:family="table-column">'
                '<style:table-column-properties style:column-width="%.2fcm"/></style:style>'
                % (column, TEXT_WIDTH_CM * w / sum(widths)))
            columns.append('<table:table-column table:style-name="%s"/>' % column)
        head = ('<table:table-header-rows><table:table-row table:style-name="Row">%s</table:table-row>'
                '</table:table-header-rows>'
                % "".join(cell("Check.Head", para("Table_Head", c)) for c in rows[0]))
        body = "".join(
            '<table:table-row table:style-name="Row">%s</table:table-row>'
            % "".join(cell("Check.Cell", para("Table_Text", c)) for c in r) for r in rows[1:])
        if foot:
            body += ('<table:table-row table:style-name="Row"><table:table-cell table:style-name='
                     '"Sources.Foot" table:number-columns-spanned="%d" office:value-type="string">'
                     '%s</table:table-cell>%s</table:table-row>'
                     % (len(widths), foot, "<table:covered-table-cell/>" * (len(widths) - 1)))
        return ('<table:table table:name="%s" table:style-name="%s">' % (name, style)
                + "".join(columns) + head + body + '</table:table>')


def boxed(name, style, title, text):
    return (
        '<table:table table:name="%s" table:style-name="%s">'
        '<table:table-column table:style-name="Note.A"/>'
        '<table:table-row table:style-name="Row">%s</table:table-row></table:table>'
        % (name, style, cell(style + ".Cell", para("Note_Title", title) + para("Note_Text", text))))


def render_body(header, body, tables):
    parts = [
        para("Overline", "Справочник «Орвинта» · НПА для дошкольной организации"),
        para("Doc_Kind", header["kind"]),
        para("Doc_Title", header["title"]),
        para("Doc_Requisites", header["requisites"]),
    ]
    if header.get("notice"):
        parts.append(boxed("Внимание", "Notice", "Обратите внимание", header["notice"]))
    parts.append(boxed("Примечание", "Note", NOTE_TITLE, NOTE_TEXT))
    headings = []
    for element in body:
        if element.tag == "h2":
            headings.append(plain(element))
            parts.append(para("Heading_20_2", headings[-1]))
            if headings[-1] == RELATED:
                parts.append(para("Hint", "Названия даны так, как они написаны на кнопках "
                                          "программы (вкладки «Орвинта» и «НПА для ДО»)."))
        elif element.tag == "dl":
            parts.append(facts_table(element))
        elif element.tag == "p":
            parts.append(para("Text_20_body", plain(element)))
        elif element.tag == "ul":
            parts.append(bullet_list(element))
        elif element.tag == "table" and headings[-1] == SOURCES:
            # The sources and the date checked end the card as one table that does not break
            # and keeps with the closing line, so that the last page never holds a line or two.
            foot = para("Hint", "Сведения сверены с перечисленными источниками %s. Где "
                                "источник — не официальный текст, это указано в карточке."
                                % header["checked"])
            parts.append(tables.table(element, "Sources", foot))
        elif element.tag == "table":
            parts.append(tables.table(element))
        else:
            raise ValueError("unexpected <%s>" % element.tag)
    if not headings or headings[0] != FACTS or headings[-1] != SOURCES:
        raise ValueError("a card opens with «%s» and ends with «%s»" % (FACTS, SOURCES))
    parts.append(para("End_Note", "Карточка справочника «Орвинта». Сверяйте сведения с "
                                  "официальным текстом акта в ИПС «Әділет»."))
    return "\n".join(parts)


def render(n):
    header, body, widths = read_card(n)
    tables = Tables(widths)
    try:
        text = render_body(header, body, tables)
    except ValueError as e:
        raise ValueError("cards/doc%d.md: %s" % (n, e)) from None
    with open(TEMPLATE_PATH, encoding="utf-8") as f:
        template = f.read()
    return (template
            .replace("@TITLE@", escape(header["title"]))
            .replace("@SUBJECT@", escape(header["kind"]))
            .replace("@CAPTION@", escape(header["caption"]))
            .replace("@TABLE_STYLES@", "\n".join(tables.styles))
            .replace("@BODY@", text))


def main(argv):
    chosen = [int(a) for a in argv] or list(CARD_NUMBERS)
    for n in chosen:
        with open(os.path.join(HERE, "DOC%d.fodt" % n), "w", encoding="utf-8") as f:
            f.write(render(n))
    print("%d cards written" % len(chosen))


if __name__ == "__main__":
    main(sys.argv[1:])
