#!/usr/bin/python3
"""Writes the reference cards DOC11.fodt ... DOC27.fodt (laws, standards and
ministry orders for a pre-school organisation) from their text files.

Each card is cards/docNN.md, in a small Markdown of its own, read here line by
line so that every fault is reported with its file and line. It opens with a
header of "Key: value" lines (a value may go on over lines indented by four
spaces), up to the first blank line:

    Card: 16                       the card's number, as in the file name
    Caption: ЗРК О языках вРК      the button text, repeated in the page footer
    Kind, Title, Requisites        the kind of act, its title (as the register gives it),
                                   its date, number and registration
    Register: Z970000151_          the act's id in ИПС «Әділет»: the card links to its
                                   Russian and Kazakh text; "—" for an act not found there,
                                   and then «Главное» says so (a point naming ИПС «Әділет»
                                   and saying the act «не найден»)
    Checked: 13 декабря 2026 года  the date the sources were looked at
    Evidence: 11 декабря 2025 года the date of the newest dated source the card rests on
                                   (never later than Checked)
    Notice: ...                    optional, boxed at the top: only for an act that was
                                   replaced or no longer applies to a kindergarten

The sections follow, each under "## Heading", in this order:

    ## Главное                     2 to 6 "- " points, each opening with its date or
                                   period in bold (a year in it: **С 1 сентября 2025 года**)
                                   and ending with its source in parentheses
    ## Основные сведения           the facts as a definition list (a label line, then
                                   ":   value"); «Статус» dated by its source
    ## ...                         what the act requires, what to do, checklists
    ## Что сверить перед применением   what no source supports and where to confirm it;
                                   nowhere else does a card hedge
    ## Источники                   a table «Документ | Где найти»; every row links to what
                                   it names, the link's text being its address without
                                   https:// so that it reads on paper

Blocks are separated by blank lines: paragraphs, "- " lists (an item goes on over lines
indented by two spaces), definition lists and pipe tables (the dashes of the separator line
give the columns' relative widths). Inline: **bold**, *italic* and links [text](https://...);
a character that Markdown would read as markup elsewhere is written with a backslash (\\*).
Anything else (other headings, numbered lists, quotes, code, HTML) is refused.

Everything else is done here, alike for every card: the page layout of
law_card_template.fodt, the standing texts of cards/standing-texts.txt (the note,
the hint, the dates line and the closing line), the links to the register, and
Russian typography (no-break spaces that keep a date, a number and its unit, «№ 16»
and «ст. 21» whole and a dash off the start of a line; a range such as «10–12» is
printed with Word's non-breaking hyphen, the one dash Word keeps on one line). A
table is followed by a little space. The sources come before the closing block, which
ends the card: its last two rows keep with the dates and the closing line, so the last
page always holds what is still to be confirmed, never the sources alone. The .fodt
files are kept in the repository; scripts/build-documents runs this script and converts
them to Word.

    /usr/bin/python3 law_cards.py           write the 17 .fodt files next to this script
    /usr/bin/python3 law_cards.py 19 20     the same for the cards named only
"""

import os
import re
import sys
from xml.sax.saxutils import escape, quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))
CARD_NUMBERS = range(11, 28)
TEXT_WIDTH_CM = 17.0
TEMPLATE_PATH = os.path.join(HERE, "law_card_template.fodt")
STANDING_PATH = os.path.join(HERE, "cards", "standing-texts.txt")

MAIN = "Главное"
FACTS = "Основные сведения"
CLOSING = "Что сверить перед применением"
SOURCES = "Источники"
RELATED = "Связанные документы справочника"
SOURCES_HEAD = ["Документ", "Где найти"]
REGISTER_LINK = "https://adilet.zan.kz/%s/docs/%s"
REGISTER_ID = re.compile(r"^[A-Z]\d{9}[\d_]$")
NO_REGISTER = "—"
# How «Главное» says that an act is not in the register.
NOT_IN_REGISTER = re.compile(r"Әділет.*не (найден|обнаружен|идентифицирован)|"
                             r"не (найден|обнаружен|идентифицирован)\w* в ИПС «Әділет»")


class CardError(ValueError):
    """A fault in a card's text file, with where it is."""

    def __init__(self, where, line, message):
        super().__init__("%s:%d: %s" % (where, line, message))


# --- typography ----------------------------------------------------------------------

NB = "\u00a0"
# Word 97-2003 breaks a line after any dash, whatever follows it; the one dash it keeps on
# the line with its neighbours is its non-breaking hyphen, U+2011 in LibreOffice.
NB_HYPHEN = "\u2011"
MONTHS = ("января", "февраля", "марта", "апреля", "мая", "июня", "июля", "августа",
          "сентября", "октября", "ноября", "декабря")
# Words and abbreviations that introduce a number: «ст. 21», «пункт 5», «глава 3».
REFERENCE = (r"ст|стст|п|пп|подп|ч|гл|разд|прил|стр|рис|табл|ред|"
             r"[Сс]тать[яиеюйё]\w*|[Сс]татей|[Пп]одпункт\w*|[Пп]ункт\w*|[Гг]лав\w*|[Чч]аст\w*|"
             r"[Пп]риложени\w*|[Рр]аздел\w*|[Пп]араграф\w*|[Тт]аблиц\w*")
# (pattern, replacement): where a line must not break, a space becomes a no-break one and the
# dash of a range of numbers a non-breaking hyphen. Every replacement keeps the text's length,
# so that the emphasis and links stay where they were.
TYPOGRAPHY = [(re.compile(p), r) for p, r in [
    (r"(?<=\d) (?=[а-яё%°])", NB),                     # 15 дней, 2022 года, 21 декабря, 10 %
    (r"(?<=\d) (?=\d{3}\b)", NB),                      # 1 000 тенге
    (r"\b(%s) (?=\d)" % "|".join(MONTHS), r"\1" + NB),  # декабря 2026
    (r"([№§]) ", r"\1" + NB),                           # № 16
    (r"(?<=\d) (?=№)", NB),                             # 05.07.2024 № 115
    (r"\b([А-ЯЁ]{2,}) (?=\d)", r"\1" + NB),             # ТС 021/2011
    (r"\b([А-ЯЁ]{2,}) (?=[А-ЯЁ]{2,}\u00a0\d)", r"\1" + NB),  # ТР ТС 021/2011
    (r"\b(%s)(\.?) (?=\d)" % REFERENCE, r"\1\2" + NB),  # ст. 21, пункт 5
    (r" (?=[—–] )", NB),                                # a dash never starts a line
    (r"(?<![^\s(«„])([вксоуиаВКСОУИА]) ", r"\1" + NB),  # one-letter words stay with the next
    (r"(?<=[\d)])[–—-](?=\d)", NB_HYPHEN),              # 10–12, 2025–2026, 5-1), 10)–12)
    (r"(?<=[^\W\d_])-(?=\d)", NB_HYPHEN),               # ДСМ-302/2020, а-4/194
]]


def typeset(text):
    """The text with its no-break spaces and hyphens; whitespace already single spaces."""
    for pattern, replacement in TYPOGRAPHY:
        text = pattern.sub(replacement, text)
    return text


# --- inline markup ---------------------------------------------------------------------
# A piece of text is parsed into a list of nodes: a string, or (kind, children, href) with
# kind "b" (bold), "i" (italic) or "a" (a link to href).

REFUSED_INLINE = [
    (re.compile(r"`"), "code (`) is not taken"),
    (re.compile(r"!\["), "pictures are not taken"),
    (re.compile(r"<[A-Za-z/!]"), "HTML is not taken"),
    (re.compile(r"~~"), "strike-through is not taken"),
    (re.compile(r"(?<![\w\\/])_[^_\s][^_]*_(?![\w/])"), "write *italic* with asterisks"),
]
URL = re.compile(r"https?://[^\s()<>]+$")


def parse_inline(text, where, line):
    for pattern, message in REFUSED_INLINE:
        if pattern.search(text):
            raise CardError(where, line, "%s: %r" % (message, text[:60]))
    stack = [("", [])]  # the open spans, each (kind, children)
    plain = []
    i = 0

    def flush():
        if plain:
            stack[-1][1].append("".join(plain))
            plain.clear()

    def toggle(kind):
        """Opens a span of kind, or closes it if it is the one open."""
        flush()
        if stack[-1][0] != kind:
            if any(k == kind for k, _ in stack):
                raise CardError(where, line, "%s closes inside another span: %r"
                                % (MARKS[kind], text[:60]))
            stack.append((kind, []))
        else:
            _, children = stack.pop()
            stack[-1][1].append((kind, children, None))

    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text) and text[i + 1] in ESCAPED:
            plain.append(text[i + 1])
            i += 2
        elif text.startswith("**", i):
            toggle("b")
            i += 2
        elif c == "*":
            toggle("i")
            i += 1
        elif c == "[":
            if any(k == "a" for k, _ in stack):
                raise CardError(where, line, "a link inside a link: %r" % text[:60])
            flush()
            stack.append(("a", []))
            i += 1
        elif c == "]":
            end = text.find(")", i)
            if stack[-1][0] != "a" or not text.startswith("](", i) or end < 0:
                raise CardError(where, line, "a link is written [text](https://...): %r"
                                % text[max(0, i - 40):i + 20])
            href = text[i + 2:end]
            if not URL.match(href):
                raise CardError(where, line, "a link's address starts with https:// and holds "
                                             "no space: %r" % href)
            flush()
            _, children = stack.pop()
            stack[-1][1].append(("a", children, href))
            i = end + 1
        else:
            plain.append(c)
            i += 1
    flush()
    if len(stack) > 1:
        raise CardError(where, line, "%s is not closed: %r" % (MARKS[stack[-1][0]], text[:60]))
    root = stack[0][1]
    if re.search(r"https?://", text_of(root)):
        raise CardError(where, line, "an address outside a link: write [text](https://...)")
    return root


ESCAPED = "\\*[]()|_#`-"
MARKS = {"b": "**", "i": "*", "a": "[link]"}


def walk(nodes):
    """Every node and string of a tree, depth first; links give their text, not the address."""
    for node in nodes:
        yield node
        if not isinstance(node, str):
            yield from walk(node[1])


def text_of(nodes):
    return "".join(n for n in walk(nodes) if isinstance(n, str))


def links_of(nodes):
    return [(text_of(n[1]), n[2]) for n in walk(nodes) if not isinstance(n, str) and n[0] == "a"]


# Markers that stand for the start and end of a span while the text is typeset.
OPEN = {"b": "\x01", "i": "\x03", "a": "\x05"}
CLOSE = {"b": "\x02", "i": "\x04", "a": "\x06"}
RAW_ON, RAW_OFF = "\x07", "\x08"  # around a link's address, which is not typeset


def odf(nodes):
    """The nodes as the content of an OpenDocument paragraph, typeset; a link that reads as its
    address is left as written, so that it can be typed in again."""
    hrefs = []

    def marked(nodes):
        out = []
        for node in nodes:
            if isinstance(node, str):
                out.append(node)
            else:
                kind, children, href = node
                inner = marked(children)
                if href:
                    hrefs.append(href)
                    if text_of(children) == re.sub(r"^https?://", "", href):
                        inner = RAW_ON + inner + RAW_OFF
                out.append(OPEN[kind] + inner + CLOSE[kind])
        return "".join(out)

    text = re.sub(r"[ \t\r\n]+", " ", marked(nodes)).strip()
    # The text is typeset without the markers, which then go back where they were.
    before, raw, start = {}, set(), None
    for index, m in enumerate(re.finditer("[\x01-\x08]", text)):
        position = m.start() - index
        if m.group() == RAW_ON:
            start = position
        elif m.group() == RAW_OFF:
            raw.update(range(start, position))
        else:
            before.setdefault(position, []).append(m.group())
    written = re.sub("[\x01-\x08]", "", text)
    plain = "".join(written[i] if i in raw else ch for i, ch in enumerate(typeset(written)))
    hrefs = iter(hrefs)
    return "".join("".join(tag(mark, hrefs) for mark in before.get(i, ())) + escape(ch)
                   for i, ch in enumerate(plain + "\0"))[:-1]


def tag(mark, hrefs):
    if mark == OPEN["a"]:
        return '<text:a xlink:type="simple" xlink:href=%s>' % quoteattr(next(hrefs))
    return TAGS[mark]


TAGS = {OPEN["b"]: '<text:span text:style-name="Strong">',
        OPEN["i"]: '<text:span text:style-name="Emphasis">',
        CLOSE["b"]: "</text:span>", CLOSE["i"]: "</text:span>", CLOSE["a"]: "</text:a>"}


# --- reading a card --------------------------------------------------------------------

HEADER_KEYS = ("card", "caption", "kind", "title", "requisites", "register", "checked",
               "evidence", "notice")
OPTIONAL_KEYS = {"notice"}
PLAIN_KEYS = {"card", "caption", "kind", "title", "register", "checked", "evidence"}
HEADER_LINE = re.compile(r"^([A-Za-z][A-Za-z ]*):\s*(.*)$")
DATE = re.compile(r"^(\d{1,2}) (%s) (\d{4}) года$" % "|".join(MONTHS))
SEPARATOR = re.compile(r"^\|?(\s*:?-+:?\s*\|)+\s*(:?-+:?)?\s*$")
# Block openings that Markdown knows and a card does not take.
REFUSED_BLOCKS = [
    (re.compile(r"^#(?!# )"), "only ## headings are taken"),
    (re.compile(r"^\d+[.)]\s"), "a line that starts with a number and a full stop reads as a "
                                "numbered list, which a card does not take: rewrap the line"),
    (re.compile(r"^[*+]\s"), "a list item starts with \"- \""),
    (re.compile(r"^>"), "quotes are not taken"),
    (re.compile(r"^(```|~~~|    |\t)"), "code blocks are not taken (nor an indented paragraph)"),
    (re.compile(r"^(-{3,}|\*{3,}|_{3,}|={3,})\s*$"), "rules and underlined headings are not taken"),
    (re.compile(r"^<"), "HTML is not taken"),
]


def read_header(lines, where, keys, optional=()):
    """The "Key: value" lines up to the first blank line, as {key: (value, line)}, and the
    number of lines they take."""
    header, key, count = {}, None, 0
    for count, line in enumerate(lines, 1):
        if not line.strip():
            break
        if line.startswith("# "):  # a comment
            continue
        match = HEADER_LINE.match(line)
        if line.startswith("    ") and key:
            value, first = header[key]
            header[key] = (value + " " + line.strip(), first)
        elif match and match.group(1).lower() in keys:
            key = match.group(1).lower()
            if key in header:
                raise CardError(where, count, "%s given twice" % match.group(1))
            header[key] = (match.group(2).strip(), count)
        else:
            raise CardError(where, count, "a header line is \"Key: value\" with a key of %s, "
                            "or goes on over a line indented by four spaces"
                            % ", ".join(k.capitalize() for k in keys))
    else:
        count += 1
    missing = [k.capitalize() for k in keys if k not in header and k not in optional]
    if missing:
        raise CardError(where, 1, "header keys missing: %s" % ", ".join(missing))
    return header, count


def cells(row):
    """The cells of a pipe-table row; a backslash keeps a | in a cell."""
    row = row.strip()
    row = row[1:] if row.startswith("|") else row
    row = row[:-1] if row.endswith("|") and not row.endswith("\\|") else row
    return [c.strip().replace("\\|", "|") for c in re.split(r"(?<!\\)\|", row)]


class Block:
    """A block of the body: kind "h2", "p", "ul", "dl" or "table", the line it starts on,
    and its content (parsed inline markup)."""

    def __init__(self, kind, line, content, **extra):
        self.kind, self.line, self.content = kind, line, content
        self.__dict__.update(extra)

    def texts(self):
        """Each piece of inline markup in the block."""
        if self.kind in ("h2", "p"):
            return [self.content]
        if self.kind == "ul":
            return [nodes for _, nodes in self.content]
        if self.kind == "dl":
            return [nodes for _, label, value in self.content for nodes in (label, value)]
        return [nodes for _, row in self.content for nodes in row]


def card_texts(header, sections):
    """Each piece of inline markup a card prints, the header's first."""
    yield from (header[key] for key in ("requisites", "notice") if key in header)
    for _, _, blocks in sections:
        for block in blocks:
            yield from block.texts()


def read_blocks(lines, first, where):
    """The body's blocks; lines[0] is line number first of the file."""
    blocks = []
    i, n = 0, len(lines)

    def number(index):
        return first + index

    def inline(text, index):
        return parse_inline(text, where, number(index))

    def paragraph_lines(start, indent):
        """Lines from start that go on with an indent of at least indent spaces."""
        end = start + 1
        while end < n and lines[end].strip() and lines[end].startswith(" " * indent):
            end += 1
        return end

    while i < n:
        line = lines[i]
        if not line.strip():
            i += 1
            continue
        if line.startswith("## "):
            blocks.append(Block("h2", number(i), inline(line[3:].strip(), i)))
            i += 1
            continue
        for pattern, message in REFUSED_BLOCKS:
            if pattern.match(line):
                raise CardError(where, number(i), message)
        if line.startswith("|"):
            start = i
            while i < n and lines[i].startswith("|"):
                i += 1
            if i < n and lines[i].strip():
                raise CardError(where, number(i), "a table ends with a blank line")
            rows = [cells(r) for r in lines[start:i]]
            if len(rows) < 3 or not SEPARATOR.match(lines[start + 1]):
                raise CardError(where, number(start), "a table is a head row, a separator line "
                                "(|---|---|) and at least one row")
            widths = [len(c.strip(":")) for c in rows[1]]
            for index in [start] + list(range(start + 2, i)):
                count = len(rows[index - start])
                if count != len(widths):
                    raise CardError(where, number(index), "this row has %d cells, the table %d "
                                    "(a stray or missing |?)" % (count, len(widths)))
            body = [(number(index), [inline(c, index) for c in rows[index - start]])
                    for index in [start] + list(range(start + 2, i))]
            blocks.append(Block("table", number(start), body, widths=widths))
            continue
        if line.startswith("- "):
            items = []
            while i < n and lines[i].strip():
                if not lines[i].startswith("- "):
                    raise CardError(where, number(i), "a list item goes on over lines indented "
                                                      "by two spaces")
                end = paragraph_lines(i, 2)
                text = " ".join(l.strip() for l in lines[i:end])[2:]
                items.append((number(i), inline(text, i)))
                i = end
            blocks.append(Block("ul", items[0][0], items))
            continue
        if i + 1 < n and lines[i + 1].startswith(":"):
            if not lines[i + 1].startswith(":   "):
                raise CardError(where, number(i + 1), "a definition is written \":   value\"")
            end = paragraph_lines(i + 1, 4)
            value = " ".join(l.strip() for l in lines[i + 1:end])[1:].strip()
            entry = (number(i), inline(line.strip(), i), inline(value, i + 1))
            if blocks and blocks[-1].kind == "dl" and blocks[-1].end == i - 1:
                blocks[-1].content.append(entry)
            else:
                blocks.append(Block("dl", number(i), [entry]))
            if end < n and lines[end].strip():
                raise CardError(where, number(end), "a definition ends with a blank line")
            blocks[-1].end = end
            i = end
            continue
        start = i
        while i < n and lines[i].strip():
            if i > start and re.match(r"^(## |- |\||:)", lines[i]):
                raise CardError(where, number(i), "put a blank line before this line")
            i += 1
        blocks.append(Block("p", number(start),
                            inline(" ".join(l.strip() for l in lines[start:i]), start)))
    return blocks


def parse_date(text, where, line, key):
    match = DATE.match(text)
    if not match:
        raise CardError(where, line, "%s is a date such as «13 декабря 2026 года»: %r"
                        % (key, text))
    return int(match.group(3)), MONTHS.index(match.group(2)) + 1, int(match.group(1))


def read_card_text(source, where, number=None):
    """The card's header ({key: value}, values of markup keys parsed) and its sections
    [(heading, line, [blocks])], checked against the card format."""
    lines = source.splitlines()
    raw, used = read_header(lines, where, HEADER_KEYS, OPTIONAL_KEYS)
    header = {}
    for key, (value, line) in raw.items():
        if key in PLAIN_KEYS:
            if re.search(r"[*\[\]`<]", value):
                raise CardError(where, line, "%s takes no markup" % key.capitalize())
            header[key] = value
        else:
            header[key] = parse_inline(value, where, line)
    if number is not None and header["card"] != str(number):
        raise CardError(where, raw["card"][1], "this file holds card %s" % header["card"])
    if header["register"] != NO_REGISTER and not REGISTER_ID.match(header["register"]):
        raise CardError(where, raw["register"][1], "Register is the act's id in ИПС «Әділет» "
                        "(such as V2200029031 or Z070000306_) or «—»")
    checked = parse_date(header["checked"], where, raw["checked"][1], "Checked")
    evidence = parse_date(header["evidence"], where, raw["evidence"][1], "Evidence")
    if evidence > checked:
        raise CardError(where, raw["evidence"][1], "Evidence is later than Checked")

    sections = []
    for block in read_blocks(lines[used:], used + 1, where):
        if block.kind == "h2":
            sections.append((text_of(block.content), block.line, []))
        elif not sections:
            raise CardError(where, block.line, "the text starts under a ## heading")
        else:
            sections[-1][2].append(block)
    check_sections(sections, header, where, len(lines))
    return header, sections


def check_sections(sections, header, where, last_line):
    names = [name for name, _, _ in sections]
    line_of = {name: line for name, line, _ in reversed(sections)}
    for name in (MAIN, FACTS, CLOSING, SOURCES):
        if names.count(name) > 1:
            raise CardError(where, [l for n, l, _ in sections if n == name][1],
                            "«%s» given twice" % name)
    if names[:1] != [MAIN]:
        raise CardError(where, sections[0][1] if sections else last_line,
                        "a card opens with «## %s»" % MAIN)
    if names[1:2] != [FACTS]:
        raise CardError(where, sections[1][1] if len(sections) > 1 else last_line,
                        "«## %s» follows «%s»" % (FACTS, MAIN))
    if CLOSING not in names:
        raise CardError(where, sections[-1][1] if sections else last_line,
                        "no closing block «## %s» after «%s»" % (CLOSING, SOURCES))
    if names[-2:] != [SOURCES, CLOSING]:
        raise CardError(where, sections[-1][1], "a card ends with «## %s» and «## %s»"
                        % (SOURCES, CLOSING))
    for name, line, blocks in sections:
        if not blocks:
            raise CardError(where, line, "«%s» is empty" % name)
    check_main(sections[0], header, where)
    check_sources(sections[-2], where)


DATED = re.compile(r"\b(19|20)\d\d\b")


def check_main(section, header, where):
    _, line, blocks = section
    if len(blocks) != 1 or blocks[0].kind != "ul" or not 2 <= len(blocks[0].content) <= 6:
        raise CardError(where, line, "«%s» is one list of 2 to 6 \"- \" points" % MAIN)
    for number, nodes in blocks[0].content:
        lead = nodes[0] if nodes else ""
        if isinstance(lead, str) or lead[0] != "b" or not DATED.search(text_of(lead[1])):
            raise CardError(where, number, "a point of «%s» opens with its date or period in "
                            "bold, a year in it: **С 1 сентября 2025 года**" % MAIN)
        if not re.search(r"\([^()]+\)[.;]?$", text_of(nodes).strip()):
            raise CardError(where, number, "a point of «%s» ends with its source in "
                            "parentheses: (ИПС «Әділет», ст. 16 Закона, ред. на 01.01.2026)"
                            % MAIN)
    if header["register"] == NO_REGISTER and not any(
            NOT_IN_REGISTER.search(text_of(nodes)) for _, nodes in blocks[0].content):
        raise CardError(where, line, "with «Register: —», «%s» says that the act is not found "
                        "in ИПС «Әділет»" % MAIN)


def check_sources(section, where):
    _, line, blocks = section
    if len(blocks) != 1 or blocks[0].kind != "table":
        raise CardError(where, line, "«%s» is one table" % SOURCES)
    (head_line, head), *rows = blocks[0].content
    if [text_of(c) for c in head] != SOURCES_HEAD:
        raise CardError(where, head_line, "the sources table's head is «%s»"
                        % " | ".join(SOURCES_HEAD))
    for number, (_, found) in rows:
        links = links_of(found)
        if not links:
            raise CardError(where, number, "each source links to what it names")
        for text, href in links:
            if text != re.sub(r"^https?://", "", href):
                raise CardError(where, number, "a source's link reads as its address without "
                                "https://: [%s](%s)" % (re.sub(r"^https?://", "", href), href))


def read_card(n):
    path = card_path(n)
    with open(path, encoding="utf-8") as f:
        return read_card_text(f.read(), os.path.relpath(path, HERE), n)


def card_path(n):
    return os.path.join(HERE, "cards", "doc%d.md" % n)


def standing_texts():
    """The texts every card carries, from cards/standing-texts.txt."""
    with open(STANDING_PATH, encoding="utf-8") as f:
        lines = f.read().splitlines()
    header, _ = read_header(lines, os.path.relpath(STANDING_PATH, HERE), STANDING_KEYS)
    return {key: value for key, (value, _) in header.items()}


STANDING_KEYS = ("overline", "links", "notice title", "note title", "note", "related hint",
                 "dates", "end")


# --- writing OpenDocument --------------------------------------------------------------

def para(style, nodes):
    if isinstance(nodes, str):
        nodes = [nodes]
    return '<text:p text:style-name="%s">%s</text:p>' % (style, odf(nodes))


def cell(style, content):
    return ('<table:table-cell table:style-name="%s" office:value-type="string">%s'
            '</table:table-cell>' % (style, content))


def bullet_list(items, style="List_Item"):
    return ('<text:list text:style-name="Bullets">%s</text:list>'
            % "".join('<text:list-item>%s</text:list-item>' % para(style, nodes)
                      for _, nodes in items))


def kept_rows(count):
    """The rows of a table of count rows that keep with the next one (Word and LibreOffice both
    keep a row whose paragraphs keep with the next): the first with the second and the last but
    one with the last, so that no page ends with a table's first row alone, nor starts with its
    last row alone."""
    return {0, count - 2} if count > 1 else set()


def facts_table(entries):
    keep = kept_rows(len(entries))
    rows = "".join(
        '<table:table-row table:style-name="Row">%s%s</table:table-row>'
        % (cell("Facts.Label", para("Table_Label_Keep" if i in keep else "Table_Label", label)),
           cell("Facts.Value", para("Table_Text_Keep" if i in keep else "Table_Text", value)))
        for i, (_, label, value) in enumerate(entries))
    return ('<table:table table:name="Сведения" table:style-name="Facts">'
            '<table:table-column table:style-name="Facts.A"/>'
            '<table:table-column table:style-name="Facts.B"/>' + rows + '</table:table>')


class Tables:
    """Tables of any number of columns; each gets its own column styles."""

    def __init__(self):
        self.styles = []
        self.count = 0

    def table(self, block, style="Grid", foot="", kept=0):
        """A table; foot, if given, is a last row of one cell across all columns; the last kept
        rows keep with what follows them (Word and LibreOffice both keep a row whose
        paragraphs keep with the next), the last of them with the paragraph after the table."""
        self.count += 1
        name = "Table%d" % self.count
        widths = block.widths
        columns = []
        for i, w in enumerate(widths):
            column = "%s.C%d" % (name, i + 1)
            self.styles.append(
                '<style:style style:name="%s" style:family="table-column">'
                '<style:table-column-properties style:column-width="%.2fcm"/></style:style>'
                % (column, TEXT_WIDTH_CM * w / sum(widths)))
            columns.append('<table:table-column table:style-name="%s"/>' % column)
        (_, head), *rows = block.content
        head = ('<table:table-header-rows><table:table-row table:style-name="Row">%s'
                '</table:table-row></table:table-header-rows>'
                % "".join(cell("Check.Head", para("Table_Head", c)) for c in head))
        # The sources are set a little smaller and tighter: they are looked up, not read.
        cell_style, text = ("Sources.Cell", "Source_Text") if style == "Sources" else (
            "Check.Cell", "Table_Text")
        # The heading keeps with the first row (its paragraph style); the sources, looked up
        # rather than read, may break anywhere after it.
        keep = set(range(len(rows) - kept, len(rows)))
        if style != "Sources":
            keep |= kept_rows(len(rows))
        body = "".join(
            '<table:table-row table:style-name="Row">%s</table:table-row>'
            % "".join(cell(cell_style, para("Table_Text_Keep" if i in keep else text, c))
                      for c in r)
            for i, (_, r) in enumerate(rows))
        if foot:
            body += ('<table:table-row table:style-name="Row"><table:table-cell table:style-name='
                     '"Sources.Foot" table:number-columns-spanned="%d" office:value-type="string">'
                     '%s</table:table-cell>%s</table:table-row>'
                     % (len(widths), foot, "<table:covered-table-cell/>" * (len(widths) - 1)))
        return ('<table:table table:name="%s" table:style-name="%s">' % (name, style)
                + "".join(columns) + head + body + '</table:table>')


def boxed(name, style, title, nodes):
    return (
        '<table:table table:name="%s" table:style-name="%s">'
        '<table:table-column table:style-name="Note.A"/>'
        '<table:table-row table:style-name="Row">%s</table:table-row></table:table>'
        % (name, style, cell(style + ".Cell", para("Note_Title", title)
                             + para("Note_Text", nodes))))


def link(href):
    return ("a", [re.sub(r"^https?://", "", href)], href)


def filled(text, **values):
    """A standing text with its {name} fields filled in by nodes."""
    out = []
    for i, piece in enumerate(re.split(r"\{(\w+)\}", text)):
        out.extend([piece] if i % 2 == 0 else values[piece])
    return out


def render_body(header, sections, tables, texts):
    parts = [
        para("Overline", texts["overline"]),
        para("Doc_Kind", header["kind"]),
        para("Doc_Title", header["title"]),
    ]
    if header["register"] == NO_REGISTER:
        parts.append(para("Doc_Requisites_Last", header["requisites"]))
    else:
        parts.append(para("Doc_Requisites", header["requisites"]))
        parts.append(para("Doc_Links", filled(
            texts["links"],
            rus=[link(REGISTER_LINK % ("rus", header["register"]))],
            kaz=[link(REGISTER_LINK % ("kaz", header["register"]))])))
    if header.get("notice"):
        parts.append(boxed("Внимание", "Notice", texts["notice title"], header["notice"]))
        parts.append('<text:p text:style-name="After_Table"/>')  # two tables would merge
    parts.append(boxed("Примечание", "Note", texts["note title"], texts["note"]))
    dates = filled(texts["dates"], checked=[header["checked"]], evidence=[header["evidence"]])
    for name, _, blocks in sections:
        parts.append(para("Heading_20_2", name))
        if name == RELATED:
            parts.append(para("Hint", texts["related hint"]))
        for number, block in enumerate(blocks):
            if number and blocks[number - 1].kind in ("table", "dl"):
                # Word has no space after a table; an empty small paragraph gives it.
                parts.append('<text:p text:style-name="After_Table"/>')
            if block.kind == "dl":
                parts.append(facts_table(block.content))
            elif block.kind == "p":
                # A paragraph just before a table leads in to it and keeps with it.
                lead_in = number + 1 < len(blocks) and blocks[number + 1].kind == "table"
                parts.append(para("Text_Lead_In" if lead_in else "Text_20_body", block.content))
            elif block.kind == "ul":
                parts.append(bullet_list(block.content, "Main_Item" if name == MAIN
                                         else "List_Item"))
            elif name == SOURCES:
                parts.append(tables.table(block, "Sources"))
            else:
                parts.append(tables.table(block))
    # The dates the sources were looked at and the closing line end the card, keeping the
    # closing block's last rows with them: the last page is never the sources alone.
    closing = sections[-1][2]
    if closing[-1].kind == "table":
        parts[-1] = tables.table(closing[-1], foot=para("Hint", dates)
                                 + para("End_Note", texts["end"]), kept=2)
    else:
        parts += [para("Hint", dates), para("End_Note", texts["end"])]
    return "\n".join(parts)


def render_text(source, where, number=None):
    """The .fodt of a card given as text."""
    header, sections = read_card_text(source, where, number)
    tables = Tables()
    text = render_body(header, sections, tables, standing_texts())
    with open(TEMPLATE_PATH, encoding="utf-8") as f:
        template = f.read()
    return (template
            .replace("@TITLE@", escape(header["title"]))
            .replace("@SUBJECT@", escape(header["kind"]))
            .replace("@CAPTION@", escape(header["caption"]))
            .replace("@TABLE_STYLES@", "\n".join(tables.styles))
            .replace("@BODY@", text))


def render(n):
    path = card_path(n)
    with open(path, encoding="utf-8") as f:
        return render_text(f.read(), os.path.relpath(path, HERE), n)


def main(argv):
    chosen = [int(a) for a in argv] or list(CARD_NUMBERS)
    try:
        written = {n: render(n) for n in chosen}
    except CardError as e:
        sys.exit("law_cards.py: %s" % e)
    for n, text in written.items():
        with open(os.path.join(HERE, "DOC%d.fodt" % n), "w", encoding="utf-8") as f:
            f.write(text)
    print("%d cards written" % len(chosen))


if __name__ == "__main__":
    main(sys.argv[1:])
