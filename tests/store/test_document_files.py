#!/usr/bin/python3
"""Checks the format of the 28 embedded documents in store/documents.

Usage: test_document_files.py [documents-folder]   (default: store/documents)

Every DOCn (n = 1..28) must be there once, as an unencrypted OLE2 compound
file of major version 3 with 512-byte sectors and summary information: DOCn.xls
an Excel 97-2003 workbook, DOCn.doc a Word 97-2003 document marked Russian.
Which entries are workbooks is the catalogue's to say; its own test checks the
embedded documents against it. The compound files are read with olefile.

The reference cards DOC11 ... DOC27 are read as their reader sees them: each
identifies its act by number and date without repeating its title and links to
its Russian and Kazakh text in the register (or says in «Главное» that the act is
not there); opens with «Главное», each point dated and with its source; dates its
status by the source it rests on; keeps what is not confirmed to one closing
block; ends with the date the sources were seen and the newer or equal date of
its newest evidence; writes «ребёнок» with ё outside quoted titles; names only
fonts Windows has; and holds no placeholder. Every link a card's text file
gives is a hyperlink in the Word file. Each card's source (sources/DOCnn.fodt)
must be what its text file (sources/cards/docnn.md) gives, so that no edit is
left unbuilt, and the tool that lays the cards out names the file and line of a
fault. The cards are opened again in LibreOffice: their links, bold and italic
survive the conversion to Word 97-2003, the closing block ends the card with its
last rows on the last page, no page holds the sources alone, no page ends with a
heading, and no line ends in a number's neighbour («№», «ст.», «10–»).

The templates (contracts, the commission's regulation, the order, the notices)
are handed over on paper, so what only helps the one filling them in lives in
Word comments, which LibreOffice does not print: the templates are printed to
PDF by LibreOffice (headless, soffice) and read back with pdftotext
(poppler-utils). No printed page carries guidance, no page starts with the
last word or two of a sentence from the page before, none ends with a line that
leads in to what follows («2.1. Работник обязуется:»), and no line of a column ends in a
number's neighbour («№», «159-»).

The templates are bilingual, Kazakh on the left and Russian on the right, clause by clause: each
is opened in LibreOffice and saved as flat OpenDocument, so that its tables and the language of
each paragraph and run are read as an office program reads them. Every numbered clause faces its
translation under the same number, the Kazakh column is marked Kazakh and the Russian one
Russian, and the Kazakh text is written in Kazakh letters only (no Latin or look-alike letter
inside a Kazakh word). Subpoints are numbered 1), 2) ... as the acts of Kazakhstan number them in
both languages: a lettered list а), б), в) runs in the Russian alphabet, which the Kazakh one is not.
"""
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
from urllib.parse import unquote

import olefile

HERE = os.path.dirname(os.path.abspath(__file__))
DOCUMENTS = os.path.join(HERE, "..", "..", "store", "documents")


OLE_SIGNATURE = bytes.fromhex("D0CF11E0A1B11AE1")
BIFF_BOF = 0x0809
BIFF8 = 0x0600
WORKBOOK_GLOBALS = 0x0005
WORD_IDENT = 0xA5EC
RUSSIAN = 0x0419
KAZAKH = 0x043F  # the Kazakh column of the bilingual templates
# Character sprms whose operand is a language id (sprmCRgLid0_80, sprmCRgLid0).
LANGUAGE_SPRMS = (0x486D, 0x4873)
# Offsets in the Word file information block.
FIB_FLAGS = 0x0A  # fEncrypted is bit 8, fWhichTblStm bit 9
FIB_STSHF = 0x9A + 2 * 4  # FibRgFcLcb97: fcStshfOrig, lcbStshfOrig, fcStshf, lcbStshf
FIB_CLX = 0x9A + 33 * 8  # FibRgFcLcb97: fcClx, lcbClx (the piece table)
FIB_CCP = 0x4C  # FibRgLw97: ccpText, ccpFtn, ccpHdd, ccpMcr, ccpAtn (lengths of the text parts)

CARDS = range(11, 28)
MONTHS = "(января|февраля|марта|апреля|мая|июня|июля|августа|сентября|октября|ноября|декабря)"
ACT_DATE = re.compile(r"\b\d{1,2}\s" + MONTHS + r"\s\d{4}\s?(года|г\.)")
ACT_NUMBER = re.compile(r"№\s?\S*\d")
DAY_DATE = re.compile(ACT_DATE.pattern + r"|\b\d{2}\.\d{2}\.\d{4}\b")
# Words that say what could not be confirmed: they belong in the closing block only.
HEDGES = re.compile(r"не удал|сохранённ\w* коп|доступн\w* коп|не сверен|не сверено|"
                    r"не подтвержд|не установлен|не найден|не прочитан|прочитать не|"
                    r"проверить не|просмотренн|из увиденных|по сообщени", re.IGNORECASE)
CLOSING = "Что сверить перед применением"
PLACEHOLDERS = re.compile(r"уточните|не указан|TODO|XXX|…|\.\.\.|___", re.IGNORECASE)

TEMPLATES = (3, 6, 7, 8, 28)
# Guidance speaks to the one filling in ("сверьте", "укажите"); the printed text speaks to the
# parties. Form captions such as "(нужное подчеркнуть)" are part of the printed form.
GUIDANCE_WORDS = re.compile(r"\b(сверьте|укажите|используйте|применяйте|заполните|впишите|удалите|"
                            r"памятка|примечани[а-я]* на полях|\w+(?:ңыз|ңіз))\b", re.IGNORECASE)
# One piece of each template's guidance: it must be in the template's comments, not on its pages.
GUIDANCE = {
    3: "заключают с работниками, которые непосредственно обслуживают",
    6: "согласительная комиссия не рассматривает: их разрешает суд",
    7: "смена материально ответственного лица",
    8: "составляется акт об отказе",
    28: "Пропуски Исполнитель заполняет",
}
# A page that starts with the tail of a sentence from the page before: one or two words that
# end it ("пункта 2.1.") or end a clause.
STRANDED = re.compile(r"^\S+( \S+)?[.;,:)]$")
# A column's line that ends in a number's neighbour: «№» parted from its number, «159-» from
# «бабы», «414-» from «V» (a lone «№» is a table's heading).
NUMBER_PARTED = re.compile(r"\S\s+№$|\d[-\u2011]$")
# A page number in the footer («– 2 –»), not part of the text.
PAGE_NUMBER = re.compile(r"^[–-]\s*\d+\s*[–-]$")


def style_languages(stylesheet):
    """The language ids that a Word style sheet gives its styles (the operands of the language
    sprms)."""
    return {struct.unpack_from("<H", stylesheet, m.end())[0]
            for sprm in LANGUAGE_SPRMS
            for m in re.finditer(re.escape(struct.pack("<H", sprm)), stylesheet)
            if m.end() + 2 <= len(stylesheet)}


# The Kazakh alphabet (Cyrillic). A Kazakh word holds these letters only; a Latin "i", "ə", "ö",
# "h" or a letter of another Cyrillic alphabet ("ӧ", "ҡ", "ї") in its place is a typing fault
# that Word and a printer show as a different glyph or font.
KAZAKH_LETTERS = set("аәбвгғдеёжзийкқлмнңоөпрстуұүфхһцчшщъыіьэюя")
KAZAKH_ONLY = set("әғқңөұүһі")  # letters of Kazakh that Russian lacks
ROMAN = re.compile(r"[IVXLCDM]+")  # act numbers such as № 234-III
CLAUSE = re.compile(r"\s*(\d+(?:\.\d+)*\.?|[а-я]\))\s")
LETTERED = re.compile(r"\s*[^\W\d_]\)\s")  # а) ... : a subpoint marked with a letter


def foreign_letters(text):
    """The words of a Kazakh text that hold a letter outside the Kazakh alphabet (a Latin word
    is allowed only as a Roman numeral)."""
    bad = []
    for word in re.findall(r"[^\W\d_]+", text):
        if word.isascii():
            if not ROMAN.fullmatch(word):
                bad.append(word)
        elif not set(word.lower()) <= KAZAKH_LETTERS:
            bad.append(word)
    return bad


def clause_number(text):
    match = CLAUSE.match(text + " ")
    return match and match.group(1)


ODF = {"office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
       "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
       "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
       "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
       "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"}


def q(name):
    prefix, local = name.split(":")
    return "{%s}%s" % (ODF[prefix], local)


class OfficeText:
    """A Word document as LibreOffice reads it (saved as flat OpenDocument): its paragraphs and
    runs with the language each resolves to through its styles, and its tables."""

    def __init__(self, fodt):
        self.root = ET.parse(fodt).getroot()
        self.styles = {}
        for style in self.root.iter(q("style:style")):
            props = style.find(q("style:text-properties"))
            self.styles[(style.get(q("style:family")), style.get(q("style:name")))] = (
                style.get(q("style:parent-style-name")),
                props is not None and props.get(q("fo:language")))
        self.body = self.root.find(q("office:body")).find(q("office:text"))

    def language(self, family, name):
        while name:
            parent, language = self.styles.get((family, name), (None, None))
            if language:
                return language
            name = parent
        return None

    def runs(self, element, language=None):
        """(language, text) of each piece of text under element, comments left out."""
        tag = element.tag
        if tag == q("office:annotation"):
            return
        if tag == q("text:p") or tag == q("text:h"):
            language = self.language("paragraph", element.get(q("text:style-name"))) or language
        elif tag == q("text:span"):
            language = self.language("text", element.get(q("text:style-name"))) or language
        if element.text:
            yield language, element.text
        for child in element:
            yield from self.runs(child, language)
            if child.tail:
                yield language, child.tail

    def paragraphs(self):
        """The text of each paragraph of the document, comments left out."""
        notes = {id(p) for note in self.body.iter(q("office:annotation"))
                 for p in note.iter(q("text:p"))}
        for p in self.body.iter(q("text:p")):
            if id(p) not in notes:
                yield "".join(t for _, t in self.runs(p))

    def rows(self):
        """The cells of each table row, each as its list of (language, text) runs."""
        for row in self.body.iter(q("table:table-row")):
            yield [list(self.runs(cell)) for cell in row.findall(q("table:table-cell"))]


def converted(paths, kind, work):
    """Each document converted by LibreOffice (headless, with a profile of its own in work) to
    kind ("fodt", "pdf") in work: the path each conversion has, whether LibreOffice made it or
    not."""
    subprocess.run(["soffice", "-env:UserInstallation=file://%s/profile" % work, "--headless",
                    "--norestore", "--convert-to", kind, "--outdir", work] + list(paths),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
    return {path: os.path.join(work, os.path.splitext(os.path.basename(path))[0] + "." + kind)
            for path in paths}


def office_texts(paths):
    """Each Word document opened and saved as flat OpenDocument by LibreOffice."""
    texts = {}
    with tempfile.TemporaryDirectory() as work:
        for path, fodt in converted(paths, "fodt", work).items():
            if not os.path.exists(fodt):
                raise RuntimeError("LibreOffice did not open %s" % path)
            texts[path] = OfficeText(fodt)
    return texts


def word_text(ole):
    """The main text of a Word 97-2003 document, from its piece table."""
    word = ole.openstream("WordDocument").read()
    table = ole.openstream("1Table").read()
    fc, lcb = struct.unpack_from("<II", word, FIB_CLX)
    clx = table[fc:fc + lcb]
    pos = 0
    while clx[pos] == 0x01:  # Prc: formatting, skipped
        pos += 3 + struct.unpack_from("<H", clx, pos + 1)[0]
    if clx[pos] != 0x02:
        raise ValueError("no piece table")
    size = struct.unpack_from("<I", clx, pos + 1)[0]
    plc = clx[pos + 5:pos + 5 + size]
    count = (size - 4) // 12
    cps = struct.unpack_from("<%dI" % (count + 1), plc, 0)
    text = []
    for i in range(count):
        fc_piece = struct.unpack_from("<I", plc, 4 * (count + 1) + 8 * i + 2)[0]
        chars = cps[i + 1] - cps[i]
        if fc_piece & 0x40000000:
            start = (fc_piece & 0x3FFFFFFF) // 2
            text.append(word[start:start + chars].decode("cp1252"))
        else:
            text.append(word[fc_piece:fc_piece + 2 * chars].decode("utf-16-le"))
    return "".join(text).replace("\r", "\n").replace("\x07", "\n")


def word_parts(ole):
    """What a Word document prints (main text, footnotes, headers and footers) and the text
    of its comments, which it does not print."""
    text = word_text(ole)
    fib = ole.openstream("WordDocument").read(FIB_CCP + 20)
    ccp_text, ccp_ftn, ccp_hdd, ccp_mcr, ccp_atn = struct.unpack_from("<5I", fib, FIB_CCP)
    printed = ccp_text + ccp_ftn + ccp_hdd
    comments = text[printed + ccp_mcr:printed + ccp_mcr + ccp_atn]
    return text[:printed], comments


def flat(text):
    return " ".join(text.split())


def around(pattern, text):
    """The first match of pattern in text with some context, for a failure message."""
    match = pattern.search(text)
    return match and text[max(0, match.start() - 60):match.end() + 60]


def printed_pages(paths):
    """Each document printed by LibreOffice to PDF with its default settings, as a list of the
    pages' text (pdftotext)."""
    pages = {}
    with tempfile.TemporaryDirectory() as work:
        for path, pdf in converted(paths, "pdf", work).items():
            if not os.path.exists(pdf):
                raise RuntimeError("LibreOffice did not print %s" % path)
            text = subprocess.run(["pdftotext", "-layout", pdf, "-"], check=True,
                                  capture_output=True, text=True).stdout
            pages[path] = [page for page in text.split("\f") if page.strip()]
    return pages


class DocumentFiles(unittest.TestCase):
    folder = DOCUMENTS

    def open(self, n, ext):
        path = os.path.join(self.folder, "DOC%d%s" % (n, ext))
        self.assertTrue(os.path.isfile(path), "%s is missing" % path)
        return path, olefile.OleFileIO(path)

    def test_every_document_has_its_format(self):
        for n in range(1, 29):
            with self.subTest(document="DOC%d" % n):
                there = [ext for ext in (".xls", ".doc")
                         if os.path.exists(os.path.join(self.folder, "DOC%d%s" % (n, ext)))]
                self.assertEqual(len(there), 1, "DOC%d.xls or DOC%d.doc, once: %s" % (n, n, there))
                ext = there[0]
                path, ole = self.open(n, ext)
                with ole:
                    self.check_compound_file(path, ole)
                    if ext == ".xls":
                        self.check_workbook(ole)
                    else:
                        self.check_word_document(ole)

    def check_compound_file(self, path, ole):
        with open(path, "rb") as f:
            self.assertEqual(f.read(8), OLE_SIGNATURE)
        self.assertEqual(ole.dll_version, 3, "major version")
        self.assertEqual(ole.sector_size, 512)
        self.assertEqual(os.path.getsize(path) % 512, 0, "size is not a whole number of sectors")
        self.assertTrue(ole.exists("\x05SummaryInformation"), "no summary information")
        self.assertIsNotNone(ole.get_metadata().title, "summary information without a title")
        self.assertFalse(ole.exists("EncryptionInfo") or ole.exists("EncryptedPackage"), "encrypted")

    def check_workbook(self, ole):
        self.assertTrue(ole.exists("Workbook"), "no Workbook stream")
        record, size, version, kind = struct.unpack("<HHHH", ole.openstream("Workbook").read(8))
        self.assertEqual((record, version, kind), (BIFF_BOF, BIFF8, WORKBOOK_GLOBALS))
        self.assertGreaterEqual(size, 16, "BIFF8 BOF record too short")
        # A FILEPASS record right after BOF would mean the workbook is encrypted.
        rest = ole.openstream("Workbook").read(4 + size + 2)
        self.assertNotEqual(struct.unpack_from("<H", rest, 4 + size)[0], 0x002F, "workbook is encrypted")

    def check_word_document(self, ole):
        for stream in ("WordDocument", "1Table"):
            self.assertTrue(ole.exists(stream), "no %s stream" % stream)
        fib = ole.openstream("WordDocument").read(0x200)
        ident, _, _, lid = struct.unpack_from("<HHHH", fib, 0)
        flags = struct.unpack_from("<H", fib, FIB_FLAGS)[0]
        self.assertEqual(ident, WORD_IDENT)
        self.assertEqual(lid, RUSSIAN, "file information block language is not Russian")
        self.assertFalse(flags & 0x0100, "document is encrypted")
        self.assertTrue(flags & 0x0200, "tables are not kept in 1Table")
        # The default character properties in the style sheet carry the
        # language that spell-checking uses: it must be Russian as well.
        fc, lcb = struct.unpack_from("<II", fib, FIB_STSHF)
        stylesheet = ole.openstream("1Table").read()[fc:fc + lcb]
        self.assertTrue(lcb > 0 and len(stylesheet) == lcb, "no style sheet")
        languages = style_languages(stylesheet)
        self.assertIn(RUSSIAN, languages, "style sheet is not marked Russian")
        self.assertLessEqual(languages, {RUSSIAN, KAZAKH},
                             "style sheet marks languages other than Russian and Kazakh: %s"
                             % sorted(hex(lid) for lid in languages))

    def test_every_reference_card_identifies_its_act_and_cites_its_sources(self):
        for n in CARDS:
            with self.subTest(document="DOC%d" % n):
                path, ole = self.open(n, ".doc")
                with ole:
                    text = word_text(ole)
                heading = text.split("Основные сведения")[0]
                self.assertTrue("Основные сведения" in text, "no facts table")
                self.assertTrue(ACT_NUMBER.search(heading), "no number of the act")
                self.assertTrue(ACT_DATE.search(heading), "no date of the act")
                placeholder = PLACEHOLDERS.search(text)
                self.assertIsNone(placeholder, "placeholder %r" % (placeholder and
                                                                  text[placeholder.start() - 40:
                                                                       placeholder.end() + 40]))
                self.assertTrue("Источники" in text, "no sources")

    def test_templates_keep_their_guidance_in_comments(self):
        for n in TEMPLATES:
            with self.subTest(document="DOC%d" % n):
                path, ole = self.open(n, ".doc")
                with ole:
                    printed, comments = word_parts(ole)
                self.assertIn(GUIDANCE[n], flat(comments), "guidance is not in the comments")
                self.assertNotIn(GUIDANCE[n], flat(printed), "guidance is in the printed text")
                self.assertFalse(GUIDANCE_WORDS.search(printed),
                                 "guidance in the printed text: %r" % around(GUIDANCE_WORDS, printed))

    def test_a_number_parted_from_its_neighbour_is_found(self):
        cases = [("Республикасының 2015 жылғы 23 қарашадағы №", True),
                 ("№", False),                                # a table's heading
                 ("орган болып табылады (Еңбек кодексінің 159-", True),
                 ("орган болып табылады (Еңбек кодексінің 159\u2011", True),
                 ("159\u2011бабы).", False),
                 ("№\u00a0414\u2011V Еңбек кодексіне сәйкес", False),
                 ("учебно-", False)]                          # a word's own hyphen
        for text, parted in cases:
            with self.subTest(text=text):
                self.assertEqual(bool(NUMBER_PARTED.search(text)), parted)

    def test_templates_print_without_guidance_or_stranded_words(self):
        paths = [os.path.join(self.folder, "DOC%d.doc" % n) for n in TEMPLATES]
        printed = printed_pages(paths)
        for n, path in zip(TEMPLATES, paths):
            with olefile.OleFileIO(path) as ole:
                _, comments = word_parts(ole)
            notes = [flat(note)[:50] for note in comments.split("\n") if len(flat(note)) > 20]
            pages = printed[path]
            for number, page in enumerate(pages, 1):
                with self.subTest(document="DOC%d" % n, page=number):
                    text = flat(page)
                    self.assertFalse(GUIDANCE_WORDS.search(text),
                                     "guidance printed: %r" % around(GUIDANCE_WORDS, text))
                    for note in notes:
                        self.assertNotIn(note, text, "a comment printed")
                    lines = [line.strip() for line in page.splitlines()
                             if line.strip() and not PAGE_NUMBER.match(line.strip())]
                    if number > 1:
                        self.assertFalse(STRANDED.match(lines[0]), "page starts with %r" % lines[0])
                    parted = [column for line in lines for column in re.split(r"\s{2,}", line)
                              if NUMBER_PARTED.search(column)]
                    self.assertEqual(parted, [], "a line ends in a number's neighbour")
                    # A line that leads in to a list or a table («2.1. Работник обязуется:»)
                    # is kept with what it introduces.
                    if number < len(pages):
                        self.assertFalse(lines[-1].endswith(":"), "page ends with %r" % lines[-1])



class BilingualTemplates(unittest.TestCase):
    """The templates in Kazakh and Russian, as LibreOffice reads them."""

    folder = DOCUMENTS

    @classmethod
    def setUpClass(cls):
        cls.paths = {n: os.path.join(cls.folder, "DOC%d.doc" % n) for n in TEMPLATES}
        cls.texts = office_texts(list(cls.paths.values()))

    def test_foreign_letters_are_found_in_kazakh_words(self):
        cases = [("Қазақстан Республикасының Еңбек кодексі", []),
                 ("№ 234-III Заңы, 414-V", []),
                 ("Kазақстан", ["Kазақстан"]),        # Latin K
                 ("бiлiм", ["бiлiм"]),                # Latin i for і
                 ("əлеуметтік", ["əлеуметтік"]),      # Latin schwa for ә
                 ("өнiм hәм", ["өнiм", "hәм"]),       # Latin i and h
                 ("ӧнім", ["ӧнім"]),                  # Cyrillic o with diaeresis for ө
                 ("шарт contract", ["contract"])]
        for text, bad in cases:
            with self.subTest(text=text):
                self.assertEqual(foreign_letters(text), bad)

    def test_each_clause_faces_its_translation_under_its_number(self):
        for n, path in self.paths.items():
            with self.subTest(document="DOC%d" % n):
                facing = 0
                for cells in self.texts[path].rows():
                    if len(cells) != 2:
                        continue
                    (left, right) = ("".join(t for _, t in cell).strip() for cell in cells)
                    numbers = clause_number(left), clause_number(right)
                    if not any(numbers):
                        continue
                    self.assertEqual({lang for lang, t in cells[0] if t.strip()}, {"kk"},
                                     "clause %r: the left column is not Kazakh" % left[:60])
                    self.assertEqual({lang for lang, t in cells[1] if t.strip()}, {"ru"},
                                     "clause %r: the right column is not Russian" % right[:60])
                    self.assertEqual(numbers[0], numbers[1],
                                     "%r faces %r" % (left[:40], right[:40]))
                    facing += 1
                self.assertTrue(facing, "no numbered clause faces its Kazakh translation")

    def test_kazakh_is_marked_kazakh_and_written_in_kazakh_letters(self):
        for n, path in self.paths.items():
            with self.subTest(document="DOC%d" % n):
                runs = list(self.texts[path].runs(self.texts[path].body))
                kazakh = " ".join(t for lang, t in runs if lang == "kk")
                self.assertTrue(kazakh.strip(), "no text is marked Kazakh")
                self.assertEqual(foreign_letters(kazakh), [])
                for lang, t in runs:
                    if t.strip():
                        self.assertIn(lang, ("ru", "kk"), "%r is marked %s" % (t[:60], lang))
                    if lang == "ru":
                        self.assertFalse(set(t.lower()) & KAZAKH_ONLY,
                                         "Kazakh text marked Russian: %r" % t[:60])

    def test_subpoints_are_numbered_as_the_acts_number_them(self):
        for n, path in self.paths.items():
            with self.subTest(document="DOC%d" % n):
                lettered = [p[:50] for p in self.texts[path].paragraphs() if LETTERED.match(p)]
                self.assertEqual(lettered, [], "subpoints lettered instead of numbered 1), 2) ...")


class ReferenceCards(unittest.TestCase):
    """The reference cards as a reader and an editor meet them."""

    folder = DOCUMENTS

    @classmethod
    def tool(cls):
        sys.path.insert(0, os.path.join(cls.folder, "sources"))
        import law_cards
        return law_cards

    def card_texts(self):
        """Each card's number, its text as Word reads it and its header as the tool does."""
        law_cards = self.tool()
        for n in CARDS:
            with olefile.OleFileIO(os.path.join(self.folder, "DOC%d.doc" % n)) as ole:
                text = word_text(ole).replace("\u00a0", " ")
            yield n, text, law_cards.read_card(n)[0]

    def test_no_card_repeats_its_title(self):
        for n, text, _ in self.card_texts():
            with self.subTest(document="DOC%d" % n):
                kind, title, requisites = [line.strip() for line in text.split("\n")][1:4]
                self.assertNotIn(kind.lower(), title.lower(), "the title repeats the kind of act")
                date = ACT_DATE.search(requisites)
                self.assertTrue(date, "no date in the requisites %r" % requisites)
                self.assertNotIn(date.group(0), title, "the title repeats the date")

    def test_every_card_links_to_its_act_in_the_register(self):
        law_cards = self.tool()
        for n, text, header in self.card_texts():
            with self.subTest(document="DOC%d" % n):
                links = hyperlinks(text)
                if header["register"] == law_cards.NO_REGISTER:
                    self.assertRegex(section(text, MAIN), law_cards.NOT_IN_REGISTER,
                                     "«Главное» does not say that the act is not in the register")
                    continue
                for language in ("rus", "kaz"):
                    self.assertIn("https://adilet.zan.kz/%s/docs/%s" % (language,
                                                                        header["register"]),
                                  links)

    def test_every_link_of_a_card_is_a_hyperlink_in_word(self):
        law_cards = self.tool()
        for n, text, _ in self.card_texts():
            with self.subTest(document="DOC%d" % n):
                header, sections = law_cards.read_card(n)
                written = {unquote(href) for nodes in law_cards.card_texts(header, sections)
                           for _, href in law_cards.links_of(nodes)}
                self.assertTrue(written, "the card links to nothing")
                self.assertEqual(written - set(hyperlinks(text)), set(), "links lost")

    def test_main_points_come_first_each_dated_and_with_its_source(self):
        for n, text, _ in self.card_texts():
            with self.subTest(document="DOC%d" % n):
                headings = [line for line in text.split("\n") if line in HEADINGS]
                self.assertEqual(headings[:2], [MAIN, "Основные сведения"])
                points = [line for line in section(text, MAIN).split("\n") if line.strip()]
                self.assertTrue(2 <= len(points) <= 6, "%d points" % len(points))
                for point in points:
                    self.assertRegex(point[:50], r"\b(19|20)\d\d\b", "a point without its date")
                    self.assertRegex(point, r"\([^()]+\)[.;]?$", "a point without its source")

    def test_the_closing_line_gives_when_sources_were_seen_and_the_newest_evidence(self):
        for n, text, _ in self.card_texts():
            with self.subTest(document="DOC%d" % n):
                self.assertFalse(re.search(r"[Сс]ведения\s+сверены", text),
                                 "the card claims everything was checked that day")
                dates = re.search(r"просмотрены (?P<checked>%s)[^\n]*сведения[^\n]* от "
                                  r"(?P<evidence>%s)" % (WORD_DATE.pattern, WORD_DATE.pattern),
                                  section(text, CLOSING))
                self.assertTrue(dates, "no dates line at the end of the card")
                self.assertLessEqual(day(dates.group("evidence")), day(dates.group("checked")),
                                     "the evidence is dated after the sources were seen")

    def test_every_status_names_its_source_and_date(self):
        for n, text, _ in self.card_texts():
            with self.subTest(document="DOC%d" % n):
                lines = [line.strip() for line in text.split("\n")]
                self.assertTrue("Статус" in lines, "no status in the facts table")
                status = lines[lines.index("Статус") + 1]
                self.assertRegex(status, r"по данным .+ на (%s)" % DAY_DATE.pattern)

    def test_what_is_not_confirmed_is_said_once_at_the_end(self):
        law_cards = self.tool()
        for n, text, header in self.card_texts():
            with self.subTest(document="DOC%d" % n):
                lines = [line.strip() for line in text.split("\n")]
                self.assertEqual(lines.count(CLOSING), 1, "one closing block")
                self.assertEqual(lines.count("Источники"), 1, "one list of sources")
                start = text.index("\n%s\n" % CLOSING)
                self.assertLess(text.index("\nИсточники\n"), start,
                                "the closing block ends the card, after the sources")
                self.assertTrue(HEDGES.search(text[start:]), "the closing block is empty")
                if header["register"] == law_cards.NO_REGISTER:
                    # «Главное» says once that the act is not in the register: a fact, not a hedge.
                    text = re.sub(r"[^\n]*(%s)[^\n]*" % law_cards.NOT_IN_REGISTER.pattern, "",
                                  text, count=1)
                    start = text.index("\n%s\n" % CLOSING)
                for part in (text[:start],):
                    hedge = HEDGES.search(part)
                    self.assertIsNone(hedge, "%r outside the closing block" % (
                        hedge and part[max(0, hedge.start() - 60):hedge.end() + 40]))

    def test_our_sentences_write_the_child_with_yo(self):
        for n, text, header in self.card_texts():
            with self.subTest(document="DOC%d" % n):
                # The act's title and the button's caption are quoted as they are.
                for name in (header["title"], header["caption"]):
                    text = text.replace(name, "")
                for match in re.finditer(r"\b[Рр]ебен(ок|ка|ку|ком|ке)\b", text):
                    quoted = text.count("«", 0, match.start()) > text.count("»", 0, match.start())
                    self.assertTrue(quoted, "«ребенок» outside a quoted title: %r"
                                    % text[max(0, match.start() - 50):match.end() + 20])

    def test_cards_name_only_fonts_windows_has(self):
        for n in CARDS:
            with self.subTest(document="DOC%d" % n):
                with olefile.OleFileIO(os.path.join(self.folder, "DOC%d.doc" % n)) as ole:
                    named = style_fonts(ole)
                self.assertIn("Arial", named)
                self.assertLessEqual(named, {"Arial", "Times New Roman", "Symbol"})

    def test_every_card_source_is_built_from_its_text_file(self):
        law_cards = self.tool()
        sources = os.path.join(self.folder, "sources")
        for n in CARDS:
            with self.subTest(document="DOC%d" % n):
                with open(os.path.join(sources, "DOC%d.fodt" % n), encoding="utf-8") as f:
                    self.assertEqual(f.read(), law_cards.render(n),
                                     "DOC%d.fodt is not what cards/doc%d.md gives: run "
                                     "scripts/build-documents" % (n, n))

    def test_the_tool_names_the_file_and_line_of_a_fault(self):
        law_cards = self.tool()
        law_cards.render_text(FIXTURE, "fixture.md")  # the fixture itself is a card
        for name, old, new, line, message in TOOL_ERRORS:
            with self.subTest(fault=name):
                self.assertIn(old, FIXTURE)
                with self.assertRaises(law_cards.CardError) as raised:
                    law_cards.render_text(FIXTURE.replace(old, new, 1), "fixture.md")
                self.assertRegex(str(raised.exception), r"^fixture\.md:%d: .*%s" % (line, message))


class PrintedCards(unittest.TestCase):
    """The built cards opened again in LibreOffice, as the proofs are made: what survived the
    conversion to Word 97-2003 and how the pages break."""

    folder = DOCUMENTS

    @classmethod
    def setUpClass(cls):
        cls.tool = ReferenceCards.tool.__func__(cls)
        cls.work = tempfile.TemporaryDirectory()
        docs = [os.path.join(cls.folder, "DOC%d.doc" % n) for n in CARDS]
        for kind in ("pdf", "fodt"):
            converted(docs, kind, cls.work.name)

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def reopened(self, n, ext):
        path = os.path.join(self.work.name, "DOC%d.%s" % (n, ext))
        self.assertTrue(os.path.exists(path), "LibreOffice did not open DOC%d.doc" % n)
        return path

    def test_links_bold_and_italic_survive_in_word(self):
        law_cards = self.tool
        for n in CARDS:
            with self.subTest(document="DOC%d" % n):
                header, sections = law_cards.read_card(n)
                paragraphs = runs(self.reopened(n, "fodt"))
                found = {"b": " | ".join(plain(t) for p in paragraphs for t, b, _, _ in p if b),
                         "i": " | ".join(plain(t) for p in paragraphs for t, _, i, _ in p if i)}
                links = set()
                for p in paragraphs:
                    for href in {h for _, _, _, h in p if h}:
                        links.add((plain("".join(t for t, _, _, h in p if h == href)),
                                   unquote(href)))
                for nodes in law_cards.card_texts(header, sections):
                    for node in law_cards.walk(nodes):
                        if isinstance(node, str):
                            continue
                        kind, children, href = node
                        text = plain(law_cards.text_of(children))
                        if kind == "a":
                            self.assertIn((text, unquote(href)), links)
                        else:
                            self.assertIn(text, found[kind], "lost %s" % kind)
                main = section_paragraphs(paragraphs, MAIN)
                for point in main:
                    lead = next(t for t, *_ in point if t.strip())
                    self.assertTrue(point[0][1] and re.search(r"\b(19|20)\d\d\b", lead),
                                    "a point of «Главное» does not open with its date in bold")

    def test_pages_break_well(self):
        for n in CARDS:
            with self.subTest(document="DOC%d" % n):
                text = subprocess.run(["pdftotext", self.reopened(n, "pdf"), "-"], check=True,
                                      capture_output=True, text=True).stdout
                pages = [[line.strip() for line in page.split("\n") if line.strip()]
                         for page in text.split("\f") if page.strip()]
                # The closing block ends the card, its last rows on the last page with the dates:
                # no page holds the sources alone, whether they run on over a page or not.
                _, sections = self.tool.read_card(n)
                last = plain(" ".join(pages[-1]))
                for _, cells in sections[-1][2][-1].content[1:][-2:]:
                    row = " ".join(plain(self.tool.text_of(cells[0])).split()[:4])
                    self.assertIn(row, last, "the closing block's last rows are not on the last page")
                first = next(i for i, page in enumerate(pages) if "Источники" in page)
                closing = next(i for i, page in enumerate(pages) if CLOSING in page)
                self.assertLessEqual(closing - first, 1, "a page holds nothing but sources")
                headings = {name for name, _, _ in sections}
                for number, page in enumerate(pages, 1):
                    body = [line for line in page if not FOOTER.match(line)]
                    self.assertNotIn(body[-1], headings, "page %d ends with a heading" % number)
                    for line in page:
                        self.assertNotRegex(line, SPLIT, "a number split from its neighbour")


# The cards' sections and how a card's text is read.
MAIN = "Главное"
HEADINGS = {MAIN, "Основные сведения", CLOSING, "Источники"}
WORD_DATE = re.compile(r"\d{1,2} " + MONTHS + r" \d{4} года")
# The page footer's two lines, as pdftotext gives them.
FOOTER = re.compile(r"^(Справочник «Орвинта» · .*|Стр\. \d+ из \d+)$")
# A line that ends where a number and its neighbour must stay together.
SPLIT = re.compile(r"(№|§|\d[‑–—-]|\b(ст|п|пп|подп|ч|гл)\.)$")


def section(text, heading):
    """The text of a card's section, from its heading to the next of the four fixed ones."""
    lines = text.split("\n")
    start = lines.index(heading) + 1
    end = next((i for i in range(start, len(lines)) if lines[i] in HEADINGS), len(lines))
    return "\n".join(lines[start:end])


def hyperlinks(text):
    """The addresses of the HYPERLINK fields in a Word document's text, %-escapes decoded as
    LibreOffice writes them."""
    return [unquote(url) for url in re.findall(r'\x13\s*HYPERLINK\s+"([^"]+)"', text)]


def day(date):
    number, month, year = date.split()[:3]
    return int(year), MONTHS.strip("()").split("|").index(month), int(number)


def style_fonts(ole):
    """The fonts that the styles of a Word 97-2003 document name (sprmCRgFtc0, 1 and 2 and
    sprmCFtcBi in each style's character properties), by name from its font table."""
    word = ole.openstream("WordDocument").read()
    table = ole.openstream("1Table").read()
    fc, lcb = struct.unpack_from("<II", word, FIB_FONTS)
    fonts, pos = [], 4
    for _ in range(struct.unpack_from("<H", table, fc)[0]):
        size = table[fc + pos]
        fonts.append(table[fc + pos + 40:fc + pos + 1 + size].decode("utf-16-le").split("\0")[0])
        pos += 1 + size
    fc, lcb = struct.unpack_from("<II", word, FIB_STSHF)
    sheet = table[fc:fc + lcb]
    count, base = struct.unpack_from("<HH", sheet, 2)
    pos, named = 2 + struct.unpack_from("<H", sheet, 0)[0], set()
    for _ in range(count):
        size = struct.unpack_from("<H", sheet, pos)[0]
        style = sheet[pos + 2:pos + 2 + size]
        pos += 2 + size
        if size:
            name_length = struct.unpack_from("<H", style, base)[0]
            properties = style[base + 4 + 2 * name_length:]
            for sprm in (0x4A4F, 0x4A50, 0x4A51, 0x4A5E):
                for match in re.finditer(re.escape(struct.pack("<H", sprm)), properties):
                    named.add(fonts[struct.unpack_from("<H", properties, match.end())[0]])
    return named


FIB_FONTS = 0x9A + 15 * 8  # FibRgFcLcb97: fcSttbfFfn, lcbSttbfFfn (the font table)

TEXT_NS = "{urn:oasis:names:tc:opendocument:xmlns:text:1.0}"
STYLE_NS = "{urn:oasis:names:tc:opendocument:xmlns:style:1.0}"
FO_NS = "{urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0}"
XLINK_NS = "{http://www.w3.org/1999/xlink}"


def runs(path):
    """The paragraphs of an OpenDocument file, each a list of runs (text, bold, italic,
    link address or None); bold and italic as the runs' character styles give them."""
    root = ET.parse(path).getroot()
    styles = {}
    for style in root.iter(STYLE_NS + "style"):
        properties = style.find(STYLE_NS + "text-properties")
        get = properties.get if properties is not None else (lambda name: None)
        styles[style.get(STYLE_NS + "name")] = (style.get(STYLE_NS + "parent-style-name"),
                                               get(FO_NS + "font-weight"),
                                               get(FO_NS + "font-style"))

    def look(name, index):
        while name in styles:
            if styles[name][index]:
                return styles[name][index]
            name = styles[name][0]
        return None

    def walk(element, bold, italic, href, out):
        if element.text:
            out.append((element.text, bold, italic, href))
        for child in element:
            b, i, h = bold, italic, href
            if child.tag == TEXT_NS + "span":
                name = child.get(TEXT_NS + "style-name")
                b = look(name, 1) == "bold" if look(name, 1) else bold
                i = look(name, 2) == "italic" if look(name, 2) else italic
            elif child.tag == TEXT_NS + "a":
                h = child.get(XLINK_NS + "href")
            walk(child, b, i, h, out)
            if child.tail:
                out.append((child.tail, bold, italic, href))
        return out

    return [walk(p, False, False, None, []) for p in root.iter() if p.tag in (
        TEXT_NS + "p", TEXT_NS + "h")]


def section_paragraphs(paragraphs, heading):
    texts = ["".join(t for t, *_ in p).strip() for p in paragraphs]
    start = texts.index(heading) + 1
    end = next(i for i in range(start, len(texts)) if texts[i] in HEADINGS)
    return [p for p, t in zip(paragraphs[start:end], texts[start:end]) if t]


def plain(text):
    """Text as typeset for print, compared as written: no-break spaces plain, and the dash of a
    range of numbers a hyphen."""
    text = re.sub(r"(?<=[\d)])[‑–—](?=\d)", "-", text.replace("\u00a0", " "))
    return " ".join(text.split())


# A card that the tool takes, and the faults it must name: (fault, text replaced, replacement,
# line named, what the message says).
FIXTURE = """Card: 11
Caption: Проба
Kind: Приказ
Title: О пробе
Requisites: от 1 января 2024 года № 1
Register: V2400000001
Checked: 13 декабря 2026 года
Evidence: 1 января 2025 года

## Главное

- **С 1 января 2024 года** действует проба (ИПС «Әділет», п. 1, ред. на 01.01.2025).
- **С 1 января 2025 года** проба изменена (по данным egov.kz на 01.01.2025).

## Основные сведения

Статус
:   действует — по данным ИПС «Әділет» на 1 января 2025 года

## Источники

| Документ | Где найти |
|---|---|
| Приказ | [adilet.zan.kz/rus/docs/V2400000001](https://adilet.zan.kz/rus/docs/V2400000001) |

## Что сверить перед применением

| Что сверить | Где сверить |
|---|---|
| Изменения после 1 января 2025 года | ИПС «Әділет» |
"""
TOOL_ERRORS = [
    ("stray |", "| ИПС «Әділет» |", "| ИПС | «Әділет» |", 30, "3 cells"),
    ("no closing block", "## Что сверить перед применением", "## Что ещё", 26, "closing block"),
    ("«Главное» not first", "## Главное", "## Кратко", 10, "opens with «## Главное»"),
    ("a point without a date", "**С 1 января 2024 года**", "**Всегда**", 12, "date"),
    ("a point without a source", "(по данным egov.kz на 01.01.2025).", "по данным egov.kz.", 13,
     "source"),
    ("a heading of a level not taken", "## Основные", "### Основные", 15, "## headings"),
    ("HTML", "изменена", "<b>изменена</b>", 13, "HTML"),
    ("an unclosed emphasis", "**С 1 января 2025 года**", "**С 1 января 2025 года", 13,
     "not closed"),
    ("an unknown header key", "Evidence:", "Evidense:", 8, "Key: value"),
    ("evidence after the check", "Evidence: 1 января 2025", "Evidence: 1 января 2027", 8,
     "later"),
    ("a source without its link", "[adilet.zan.kz/rus/docs/V2400000001]"
     "(https://adilet.zan.kz/rus/docs/V2400000001)", "ИПС «Әділет»", 24, "links"),
    ("no register without saying so", "Register: V2400000001", "Register: —", 10,
     "not found"),
]


if __name__ == "__main__":
    if len(sys.argv) > 1:
        folder = sys.argv.pop(1)
        for case in (DocumentFiles, ReferenceCards, PrintedCards, BilingualTemplates):
            case.folder = folder
    unittest.main()
